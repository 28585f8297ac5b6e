#include "SearchOpeners.h"

#include "modMain.h"

namespace search {

void RegisterOpeners()
{
}

} // namespace search
