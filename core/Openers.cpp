// The table of window openers: the main window opens the dialogs that lie above it through it.

#include "modMain.h"

#include <map>

namespace modMain {

namespace {
std::map<Form, Opener>& openers()
{
    static std::map<Form, Opener> table;
    return table;
}
} // namespace

void RegisterOpener(Form form, Opener opener)
{
    if (opener)
        openers()[form] = std::move(opener);
    else
        openers().erase(form);
}

bool HasOpener(Form form)
{
    return openers().count(form) != 0;
}

bool Open(Form form, int option)
{
    const auto it = openers().find(form);
    if (it == openers().end())
        return false;
    // A copy: the opener may register openers itself.
    const Opener opener = it->second;
    opener(option);
    return true;
}

} // namespace modMain
