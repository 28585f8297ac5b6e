#include "OptionsOpeners.h"

#include "frmOptions.h"
#include "modMain.h"

namespace options {

void RegisterOpeners()
{
    modMain::RegisterOpener(modMain::Form::Options, [](int) { frmOptions::Open(); });
}

} // namespace options
