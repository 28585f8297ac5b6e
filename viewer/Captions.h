#pragma once

#include <QString>

namespace viewer {

// A caption as a screen reader or a tool tip gives it: without its mnemonic marks ("&&" is a
// literal ampersand).
inline QString WithoutMnemonic(QString caption)
{
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(u'&');
    caption.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return caption;
}

} // namespace viewer
