#include "SearchOpeners.h"

#include "frmGoTo.h"
#include "frmHolyTextFind.h"
#include "frmIndex.h"
#include "frmNoteSearch.h"
#include "frmQuery.h"
#include "frmSearchAll.h"
#include "modMain.h"

namespace search {

void RegisterOpeners()
{
    modMain::RegisterOpener(modMain::Form::Query, [](int) { frmQuery::Open(); });
    modMain::RegisterOpener(modMain::Form::HolyTextFind, [](int option) { frmHolyTextFind::Open(option); });
    modMain::RegisterOpener(modMain::Form::Index, [](int) { frmIndex::Open(); });
    modMain::RegisterOpener(modMain::Form::NoteSearch, [](int) { frmNoteSearch::Open(); });
    modMain::RegisterOpener(modMain::Form::SearchAll, [](int) { frmSearchAll::Open(); });
    modMain::RegisterOpener(modMain::Form::GoTo, [](int) { frmGoTo::Open(); });
}

} // namespace search
