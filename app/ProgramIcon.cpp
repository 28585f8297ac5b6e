/*
 * Gathers one compiled-in PNG per listed size into one icon; 16 loads
 * :/icons/16x16/apps/osearch.png, so each size needs its picture.
 */
#include "ProgramIcon.h"

using namespace Qt::StringLiterals;

namespace app {

QList<int> programIconSizes()
{
    return {16, 32, 48, 64, 128, 256};
}

QIcon programIcon()
{
    QIcon icon;
    for (int size : programIconSizes())
        icon.addFile(u":/icons/%1x%1/apps/osearch.png"_s.arg(size), QSize(size, size));
    return icon;
}

} // namespace app
