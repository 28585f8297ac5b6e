#pragma once
// The program in the reader's language: Qt's own texts (buttons, file and print dialogs) from
// Qt's translations, and the program's from its own, for the locale the desktop sets (LANGUAGE,
// LC_ALL, LC_MESSAGES, LANG). English, the program's own language, needs none.

#include <QLocale>
#include <QString>

namespace platform::Translations {

// The folder of the program's translations: share/osearch/translations beside its bin folder.
QString folder();

// Installs both translators on the application for locale; the names of the files it loaded.
QStringList install(const QLocale& locale = QLocale::system(), const QString& ownFolder = folder());

} // namespace platform::Translations
