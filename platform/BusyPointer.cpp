/*
 * Keeps at most one wait cursor on Qt's override stack, so one call with false ends repeated
 * requests.
 */
#include "BusyPointer.h"

#include <QApplication>

namespace platform {

void SetBusyPointer(bool busy)
{
    static bool pushed = false;
    if (busy && !pushed) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        pushed = true;
    } else if (!busy && pushed) {
        QApplication::restoreOverrideCursor();
        pushed = false;
    }
}

} // namespace platform
