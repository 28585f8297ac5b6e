// SPDX-License-Identifier: GPL-2.0-or-later
// osearch-search: the library's queries, verses, passages and notes on the terminal.

#include "SearchCommand.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("osearch-search"));
    QCoreApplication::setApplicationVersion(QStringLiteral(OSEARCH_VERSION));
    modMain::InitCatalogue();
    return cli::Run(QCoreApplication::arguments(), stdout, stderr, ::isatty(STDOUT_FILENO) == 1);
}
