#pragma once

#include <string>

namespace modemsim {

// Radio access technology, numbered as the <AcT> field of the registration and operator commands.
enum class AccessTech { Gsm = 0, Utran = 2 };

// One cell network the card can see: an operator on one access technology.
struct Operator {
    std::string longName;
    std::string shortName;
    std::string numeric;
    AccessTech tech = AccessTech::Gsm;
    bool forbidden = false;
};

} // namespace modemsim
