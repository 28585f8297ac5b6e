// SPDX-License-Identifier: GPL-2.0-or-later
// The table of window openers: the main window opens the dialogs that lie above it through it.

#include "modMain.h"

namespace modMain {

void State::registerOpener(Form form, Opener opener)
{
    m_openers[std::size_t(form)] = std::move(opener);
}

bool State::hasOpener(Form form) const
{
    return bool(m_openers[std::size_t(form)]);
}

bool State::open(Form form, int option) const
{
    // A copy: the opener may register openers itself.
    const Opener opener = m_openers[std::size_t(form)];
    if (!opener)
        return false;
    opener(option);
    return true;
}

} // namespace modMain
