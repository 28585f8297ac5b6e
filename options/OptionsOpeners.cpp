#include "OptionsOpeners.h"

#include "frmOptions.h"
#include "frmQuran.h"
#include "frmVerse.h"
#include "modMain.h"

namespace options {

void RegisterOpeners()
{
    modMain::RegisterOpener(modMain::Form::Options, [](int) { frmOptions::Open(); });
    modMain::RegisterOpener(modMain::Form::Verse, [](int) { frmVerse::Open(); });
    modMain::RegisterOpener(modMain::Form::Quran, [](int) { frmQuran::Open(); });
}

} // namespace options
