#pragma once

#include <QAction>
#include <QList>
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

// The letter a caption's "&" marks, in upper case; none when it has none.
inline QChar MnemonicOf(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] == u'&') {
            ++i;
            continue;
        }
        return caption[i + 1].toUpper();
    }
    return {};
}

// Alt and a menu's letter opens that menu at the first press only while nothing else on the
// window has the letter: a caption that shares one with a menu title shows no letter.
inline QString KeepingMenuLetters(const QString& caption, const QList<QAction*>& menus)
{
    const QChar letter = MnemonicOf(caption);
    if (letter.isNull())
        return caption;
    for (const QAction* menu : menus)
        if (MnemonicOf(menu->text()) == letter)
            return WithoutMnemonic(caption);
    return caption;
}

} // namespace viewer
