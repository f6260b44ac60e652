#pragma once

#include <cstdint>

struct FieldLimits;
class TBL_base;

// The flat functions through which windows reach the stores of TBL_base; each forwards to
// the member's operation of the same name and returns its result unchanged.

// Field limits (TBLSet).
void GetFieldLimits(TBL_base* base, std::uint8_t storage, std::uint8_t encoding,
                    FieldLimits** out);
int RefreshFieldSizes(TBL_base* base);
