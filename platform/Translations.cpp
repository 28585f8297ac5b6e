/*
 * Finds the translation files and installs them on the running application, which must already
 * exist: folder starts from its directory, and install makes it the parent of each translator.
 */
#include "Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace platform::Translations {

QString folder()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + u"/../share/osearch/translations"_s);
}

QStringList install(const QLocale& locale, const QString& ownFolder)
{
    QStringList loaded;
    const auto add = [&](const QString& name, const QString& where) {
        auto* t = new QTranslator(QCoreApplication::instance());
        if (t->load(locale, name, u"_"_s, where) && QCoreApplication::installTranslator(t)) {
            loaded << t->filePath();
        } else {
            // A missing translation is no error: its translator is deleted and the returned list
            // omits it.
            delete t;
        }
    };
    add(u"qtbase"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    add(u"osearch"_s, ownFolder);
    return loaded;
}

} // namespace platform::Translations
