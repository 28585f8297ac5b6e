#include "OptionsOpeners.h"

#include "modMain.h"

namespace options {

void RegisterOpeners()
{
}

} // namespace options
