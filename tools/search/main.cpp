// SPDX-License-Identifier: GPL-2.0-or-later
// osearch-search: the library's queries, verses, passages and notes on the terminal.

#include "SearchCommand.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <malloc.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    // The collections are searched on threads at once: each thread's heap grown in large steps,
    // not a page at a time, each step of which held up the others' first touches of memory.
    mallopt(M_TOP_PAD, 32 << 20);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("osearch-search"));
    QCoreApplication::setApplicationVersion(QStringLiteral(OSEARCH_VERSION));
    modMain::InitCatalogue();
    return cli::Run(QCoreApplication::arguments(), stdout, stderr, ::isatty(STDOUT_FILENO) == 1);
}
