#include "EnglishCounts.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace modMain {

void InstallEnglishCounts()
{
    // Held by the application it was installed in; a later application object gets its own.
    static QPointer<QTranslator> installed;
    if (installed || !QCoreApplication::instance())
        return;
    auto* t = new QTranslator(QCoreApplication::instance());
    if (t->load(u":/osearch/i18n/osearch_en.qm"_s) && QCoreApplication::installTranslator(t))
        installed = t;
    else
        delete t;
}

} // namespace modMain
