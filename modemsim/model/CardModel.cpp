/*
 * Keeps the model's parts in step with each other: the radio mode switches the network's radio,
 * SIM status drives the network's SIM-ready flag and clears initialisation, and a power cycle
 * resets radio, calls and SIM in that order.
 */
#include "modemsim/model/CardModel.h"

#include <utility>

namespace modemsim {

CardModel::CardModel(std::string pin, std::string puk) : m_sim(std::move(pin), std::move(puk))
{
    simChanged();
}

void CardModel::setRadioMode(RadioMode mode)
{
    m_radioMode = mode;
    m_network.setRadioOn(mode == RadioMode::Full);
}

void CardModel::setSmsCentre(std::string number, int type)
{
    m_smsCentre = std::move(number);
    m_smsCentreType = type;
}

void CardModel::simChanged()
{
    m_network.setSimReady(m_sim.status() == SimStatus::Ready);
    if (m_sim.status() != SimStatus::Ready)
        m_simInitialised = false;
}

void CardModel::finishSimInit()
{
    m_simInitialised = m_sim.status() == SimStatus::Ready;
}

void CardModel::powerCycle()
{
    setRadioMode(RadioMode::Full);
    m_calls.hangUpAll();
    m_sim.powerOn();
    m_simInitialised = false;
    simChanged();
}

} // namespace modemsim
