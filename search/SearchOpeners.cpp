/*
 * Ties form identifiers to callbacks that call each dialog's static Open, so code holding only
 * modMain::State can open a dialog without including its header.
 */
#include "SearchOpeners.h"

#include "frmFoundVerses.h"
#include "frmGoTo.h"
#include "frmHolyTextFind.h"
#include "frmIndex.h"
#include "frmNoteSearch.h"
#include "frmQuery.h"
#include "frmSearchAll.h"
#include "modMain.h"

namespace search {

// The callbacks capture state by reference, so it must outlive any call made through them.
void RegisterOpeners(modMain::State& state)
{
    state.registerOpener(modMain::Form::Query, [&state](int) { frmQuery::Open(state); });
    // Only this form receives the caller's option; the other callbacks ignore their int.
    state.registerOpener(modMain::Form::HolyTextFind,
                         [&state](int option) { frmHolyTextFind::Open(state, option); });
    state.registerOpener(modMain::Form::Index, [&state](int) { frmIndex::Open(state); });
    state.registerOpener(modMain::Form::NoteSearch, [&state](int) { frmNoteSearch::Open(state); });
    state.registerOpener(modMain::Form::SearchAll, [&state](int) { frmSearchAll::Open(state); });
    state.registerOpener(modMain::Form::GoTo, [&state](int) { frmGoTo::Open(state); });
    // A repeated call reuses the existing window and lists afresh; the pointer Open returns is
    // dropped.
    state.registerOpener(modMain::Form::FoundVerses, [&state](int) { frmFoundVerses::Open(state); });
}

} // namespace search
