/*
 * Hooks the options dialog and the Bible and Qur'an reference lookups up to modMain: each opener
 * ignores its int argument and keeps state by reference.
 */
#include "OptionsOpeners.h"

#include "frmOptions.h"
#include "frmQuran.h"
#include "frmVerse.h"
#include "modMain.h"

namespace options {

void RegisterOpeners(modMain::State& state)
{
    state.registerOpener(modMain::Form::Options, [&state](int) { frmOptions::Open(state); });
    state.registerOpener(modMain::Form::Verse, [&state](int) { frmVerse::Open(state); });
    state.registerOpener(modMain::Form::Quran, [&state](int) { frmQuran::Open(state); });
}

} // namespace options
