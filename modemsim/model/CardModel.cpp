#include "modemsim/model/CardModel.h"

#include <utility>

namespace modemsim {

CardModel::CardModel()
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
}

} // namespace modemsim
