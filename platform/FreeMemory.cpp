#include "FreeMemory.h"

#include <QCoreApplication>
#include <QTimer>
#include <malloc.h>

namespace platform {

void giveBackFreedMemory()
{
    // Not under AddressSanitizer: its own heap is in use, and trimming the C library's unused one
    // from a thread leaves that heap's count of threads wrong, which the C library asserts on when
    // the thread ends.
#if !defined(__SANITIZE_ADDRESS__)
    malloc_trim(0);
#endif
}

void giveBackFreedMemoryLater()
{
    if (QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(), [] { giveBackFreedMemory(); });
    else
        giveBackFreedMemory();
}

} // namespace platform
