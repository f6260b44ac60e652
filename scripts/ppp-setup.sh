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
echo "Done. Each user who dials needs the groups dip (to run pppd) and dialout (for the modem):"
echo "  adduser <user> dip && adduser <user> dialout   (then log in again)"
