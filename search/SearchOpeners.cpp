/*
 * Binds the identifiers of the search dialogs in modMain to lambdas that open them, so that a
 * caller needs only the identifier.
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

void RegisterOpeners(modMain::State& state)
{
    // The lambdas keep a reference to state, so it must outlive the last call of an opener.
    modMain::RegisterOpener(modMain::Form::Query, [&state](int) { frmQuery::Open(state); });
    // The find dialog alone gets the option; the others drop it.
    modMain::RegisterOpener(modMain::Form::HolyTextFind,
                            [&state](int option) { frmHolyTextFind::Open(state, option); });
    modMain::RegisterOpener(modMain::Form::Index, [&state](int) { frmIndex::Open(state); });
    modMain::RegisterOpener(modMain::Form::NoteSearch, [&state](int) { frmNoteSearch::Open(state); });
    modMain::RegisterOpener(modMain::Form::SearchAll, [&state](int) { frmSearchAll::Open(state); });
    modMain::RegisterOpener(modMain::Form::GoTo, [&state](int) { frmGoTo::Open(state); });
    modMain::RegisterOpener(modMain::Form::FoundVerses, [&state](int) { frmFoundVerses::Open(state); });
}

} // namespace search
