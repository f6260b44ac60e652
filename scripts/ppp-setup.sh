#!/bin/sh
# One-time dial-up set-up, run as root: lets the users of group dip dial with ModemDesk.
# pppd refuses some options to a user who is not root (noauth among them); a peer file
# under /etc/ppp/peers may give them. ModemDesk starts
#   pppd call modemdesk file ~/.local/share/ModemDesk/ppp/options
# and everything of the connection itself stays in that per-user file (mode 0600).
set -eu
install -d -m 0755 /etc/ppp/peers
cat > /etc/ppp/peers/modemdesk <<'PEER'
# ModemDesk: the options only root may give. The connection's own options come from the
# user's file named after "file" on pppd's command line.
noauth
PEER
chmod 0644 /etc/ppp/peers/modemdesk

# A profile with its own DNS servers names them in ipparam ("modemdesk dns <address>...").
# pppd has written the network's servers to /etc/ppp/resolv.conf by then (usepeerdns); this
# hook puts the profile's in their place before the distribution's usepeerdns hook, which
# sorts after it, hands the file to the resolver. systemd-resolved is told directly.
install -d -m 0755 /etc/ppp/ip-up.d
cat > /etc/ppp/ip-up.d/0000modemdesk-dns <<'HOOK'
#!/bin/sh
case "$PPP_IPPARAM" in
"modemdesk dns "*) ;;
*) exit 0 ;;
esac
servers=""
for address in ${PPP_IPPARAM#modemdesk dns }; do
    case "$address" in
    *[!0-9.]* | "") exit 0 ;;
    esac
    servers="$servers $address"
done
[ -n "$servers" ] || exit 0
umask 022
for address in $servers; do echo "nameserver $address"; done > /etc/ppp/resolv.conf
if command -v resolvectl > /dev/null 2>&1; then
    # shellcheck disable=SC2086
    resolvectl dns "$PPP_IFACE" $servers || true
fi
HOOK
chmod 0755 /etc/ppp/ip-up.d/0000modemdesk-dns
echo "Done. Each user who dials needs the groups dip (to run pppd) and dialout (for the modem):"
echo "  adduser <user> dip && adduser <user> dialout   (then log in again)"
