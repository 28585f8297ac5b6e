#include "TestSupport.h"
#include "Translations.h"
#include "frmMain.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

// The reader started under a German desktop: the program's additions and Qt's own buttons speak
// German, the program's own texts stay as they are where nobody translated them.
class TestTranslations : public QObject
{
    Q_OBJECT
private slots:
    void germanDesktop();
};

void TestTranslations::germanDesktop()
{
    QCOMPARE(QLocale::system().language(), QLocale::German);
    const QStringList loaded =
        platform::Translations::install(QLocale::system(), QStringLiteral(OSEARCH_TRANSLATIONS_DIR));
    QCOMPARE(loaded.size(), 2); // Qt's and the program's

    testsupport::Library lib;
    QVERIFY(lib.isValid());
    lib.makeStore(0, testsupport::standardPages(0));
    auto w = lib.openWindow();
    QCOMPARE(viewer::controls(*w).mnuBack()->text(), u"&Zurück"_s);
    QCOMPARE(viewer::controls(*w).mnuAddBookmark()->text(), u"Lesezeichen &hinzufügen"_s);
    QCOMPARE(viewer::controls(*w).mnuGoTo()->text(), u"&Gehe zu Stelle\u2026"_s);
    // A window of the additions, its buttons and its help line
    viewer::controls(*w).mnuOrganizeBookmarks()->trigger();
    QWidget* bookmarks = nullptr;
    QTRY_VERIFY((bookmarks = testsupport::shownWindow(u"frmBookmarks"_s)) != nullptr);
    QCOMPARE(bookmarks->windowTitle(), u"Lesezeichen"_s);
    QCOMPARE(bookmarks->findChild<QPushButton*>(u"cmdBookmarks_0"_s)->text(), u"&\u00d6ffnen"_s);
    QCOMPARE(bookmarks->findChild<QPushButton*>(u"cmdBookmarks_3"_s)->accessibleName(), u"Schlie\u00dfen"_s);
    bookmarks->close();

    QDialogButtonBox box(QDialogButtonBox::Cancel);
    QCOMPARE(box.button(QDialogButtonBox::Cancel)->text().remove(u'&'), u"Abbrechen"_s);
}

int main(int argc, char** argv)
{
    // A German desktop, whatever the machine's own locale.
    qputenv("LANG", "de_DE.UTF-8");
    qputenv("LANGUAGE", "de");
    qputenv("LC_ALL", "de_DE.UTF-8");
    qputenv("LC_MESSAGES", "de_DE.UTF-8");
    QApplication app(argc, argv);
    TestTranslations test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_translations.moc"
