#include "SearchOpeners.h"

#include "frmQuery.h"
#include "modMain.h"

namespace search {

void RegisterOpeners()
{
    modMain::RegisterOpener(modMain::Form::Query, [](int) { frmQuery::Open(); });
}

} // namespace search
