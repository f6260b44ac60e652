/*
 * Derives registration from the inputs on every query instead of storing it. baseStatus combines
 * radio, SIM, selection mode and condition, and csStatus and psStatus then hide a registration
 * that the service domain does not cover. In automatic mode the operator is recomputed from the
 * list each time. Manual mode keeps its own copy of the chosen operator. The selection calls
 * change only the mode and that copy.
 */
#include "modemsim/model/NetworkState.h"

namespace modemsim {

NetworkState::NetworkState() = default;

AccessTech NetworkState::preferredTech() const
{
    // Any preference other than kPrefer2G, including kAutomatic and kPrefer3G, yields 3G.
    return m_autoPreference == kPrefer2G ? AccessTech::Gsm : AccessTech::Utran;
}

const Operator* NetworkState::findOperator(const std::string& numeric,
                                           std::optional<AccessTech> tech) const
{
    const Operator* found = nullptr;
    for (const Operator& op : m_operators) {
        if (op.numeric != numeric || (tech && op.tech != *tech))
            continue;
        // Without a technology asked for, the 3G entry wins.
        if (!found || op.tech == AccessTech::Utran)
            found = &op;
    }
    // Null when no entry matches numeric, and tech when tech is given.
    return found;
}

// The first usable operator (the home one at home, another when roaming), on the preferred
// technology when it offers that.
const Operator* NetworkState::automaticChoice() const
{
    const Operator* choice = nullptr;
    for (const Operator& op : m_operators) {
        const bool home = op.numeric == m_homeNumeric;
        // The Home condition admits only operators with the home numeric, Roaming admits only the
        // others, and forbidden entries are never chosen.
        if (op.forbidden || home != (m_condition == NetworkCondition::Home))
            continue;
        // Once a first operator is taken, only entries with the same numeric are considered, so
        // the choice stays with the first eligible operator in list order and only picks between
        // its technologies. Example: list A/2G, A/3G, B/3G gives A/2G under kPrefer2G and A/3G
        // under kAutomatic.
        if (choice && choice->numeric != op.numeric)
            continue;
        if (!choice || op.tech == preferredTech())
            choice = &op;
    }
    return choice;
}

void NetworkState::selectAutomatic()
{
    m_mode = SelectionMode::Automatic;
    m_manualChoice.reset();
}

void NetworkState::deregister()
{
    m_mode = SelectionMode::Deregistered;
    m_manualChoice.reset();
}

RegisterResult NetworkState::selectManual(const std::string& numeric, std::optional<AccessTech> tech)
{
    // Checked before the lookup, so an unknown numeric in these states reports NoService rather
    // than NotFound.
    if (!m_radioOn || !m_simReady || m_condition == NetworkCondition::Searching
        || m_condition == NetworkCondition::NoNetwork || m_condition == NetworkCondition::Limited)
        return RegisterResult::NoService;
    const Operator* op = findOperator(numeric, tech);
    if (!op)
        return RegisterResult::NotFound;
    // A Denied condition refuses even an allowed operator; on any refusal the previous mode and
    // choice are kept.
    if (op->forbidden || m_condition == NetworkCondition::Denied)
        return RegisterResult::Forbidden;
    m_mode = SelectionMode::Manual;
    // A copy, so a later setOperators leaves the manual choice intact.
    m_manualChoice = *op;
    return RegisterResult::Ok;
}

const Operator* NetworkState::currentOperator() const
{
    if (!m_radioOn || !m_simReady)
        return nullptr;
    if (m_mode == SelectionMode::Manual) {
        const bool reachable = m_condition == NetworkCondition::Home
            || m_condition == NetworkCondition::Roaming;
        // Manual mode never falls back to the automatic choice; outside Home and Roaming it yields
        // no operator.
        return reachable && m_manualChoice ? &*m_manualChoice : nullptr;
    }
    if (m_mode == SelectionMode::Automatic
        && (m_condition == NetworkCondition::Home || m_condition == NetworkCondition::Roaming))
        return automaticChoice();
    return nullptr;
}

RegStatus NetworkState::baseStatus() const
{
    if (!m_radioOn || !m_simReady || m_mode == SelectionMode::Deregistered)
        return RegStatus::NotRegistered;
    switch (m_condition) {
    case NetworkCondition::Home:
    case NetworkCondition::Roaming: {
        const Operator* op = currentOperator();
        // Automatic mode with no eligible operator, for example when all are forbidden, reports
        // Searching.
        if (!op)
            return RegStatus::Searching;
        return op->numeric == m_homeNumeric ? RegStatus::Home : RegStatus::Roaming;
    }
    case NetworkCondition::Searching: return RegStatus::Searching;
    case NetworkCondition::Denied:
    case NetworkCondition::Limited: return RegStatus::Denied;
    case NetworkCondition::NoNetwork: return RegStatus::NotRegistered;
    }
    // Reached only for a condition value outside the enumerators.
    return RegStatus::Unknown;
}

static bool isRegistered(RegStatus s)
{
    return s == RegStatus::Home || s == RegStatus::Roaming;
}

RegStatus NetworkState::csStatus() const
{
    const RegStatus s = baseStatus();
    // Only a registered status is masked; Searching, Denied and NotRegistered pass through to both
    // domains.
    return isRegistered(s) && m_domain == ServiceDomain::PsOnly ? RegStatus::NotRegistered : s;
}

RegStatus NetworkState::psStatus() const
{
    const RegStatus s = baseStatus();
    return isRegistered(s) && m_domain == ServiceDomain::CsOnly ? RegStatus::NotRegistered : s;
}

bool NetworkState::registered() const
{
    return isRegistered(baseStatus());
}

std::vector<std::pair<Operator, OperatorState>> NetworkState::searchResults() const
{
    std::vector<std::pair<Operator, OperatorState>> results;
    if (!m_radioOn || m_condition == NetworkCondition::NoNetwork
        || m_condition == NetworkCondition::Searching)
        return results;
    // The SIM state is not checked for the search itself: without a ready SIM the list is still
    // returned, only with no Current entry. A forbidden entry is reported Forbidden even when it
    // matches the current operator.
    const Operator* current = registered() ? currentOperator() : nullptr;
    for (const Operator& op : m_operators) {
        OperatorState state = OperatorState::Available;
        if (op.forbidden)
            state = OperatorState::Forbidden;
        else if (current && current->numeric == op.numeric && current->tech == op.tech)
            state = OperatorState::Current;
        results.emplace_back(op, state);
    }
    return results;
}

int NetworkState::rssi() const
{
    if (!m_radioOn || m_condition == NetworkCondition::NoNetwork)
        return 99;
    return m_rssi;
}

} // namespace modemsim
