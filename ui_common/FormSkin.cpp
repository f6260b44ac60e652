#include "ui_common/FormSkin.h"

void ApplyFormSkin(const std::vector<SkinBinding>&, const std::vector<SkinBinding>&)
{
}
