/*
 * Checks the program's texts in German and in English under a locale that main() forces to German.
 * The data-driven tests switch the program's catalogue on and off through german() and compare
 * both languages within one row, while germanDesktop() goes through
 * platform::Translations::install as a start-up would. Qt Test runs the slots in the order they
 * are declared, and that order matters here. There is no init() or cleanup(), so each test builds
 * and takes down what it needs.
 */
#include "DataControlBar.h"
#include "FoundVerses.h"
#include "OptionsOpeners.h"
#include "OptionsPreview.h"
#include "ReferenceReader.h"
#include "RichTextView.h"
#include "SearchOpeners.h"
#include "TestSupport.h"
#include "Translations.h"
#include "frmMain.h"
#include "modMain.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

// The reader started under a German desktop: the program's additions and Qt's own buttons speak
// German, the program's own texts stay as they are where nobody translated them.
class TestTranslations : public QObject
{
    Q_OBJECT
private slots:
    // These two install the program's German themselves and take it away again; germanDesktop,
    // last, installs it for good.
    void dialogTexts_data();
    void dialogTexts();
    void countsAndColours_data();
    void countsAndColours();
    // Has to stay the last slot: the translators it installs are not the one german() removes, so
    // a row run after it would still find German in its English half.
    void germanDesktop();

private:
    // The program's German, installed for one half of a row and taken away for the other.
    bool german(bool on);
    // A member, because an installed translator must stay alive while texts are looked up, and so
    // that the catalogue is read from disk only once.
    QTranslator m_german;
};

bool TestTranslations::german(bool on)
{
    // The catalogue is loaded on the first call, while the translator is still empty; later calls
    // reuse it.
    if (m_german.isEmpty() && !m_german.load(u"osearch_de"_s, QStringLiteral(OSEARCH_TRANSLATIONS_DIR)))
        return false;
    // Removing a translator that is not installed returns false, so calls have to come in pairs,
    // on and then off.
    return on ? QCoreApplication::installTranslator(&m_german)
              : QCoreApplication::removeTranslator(&m_german);
}

// A few texts of each window under the German translation, and the same texts in English, as the
// source says them, without it.
void TestTranslations::dialogTexts_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control"); // empty: the window itself
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QString>("inGerman");
    QTest::addColumn<QString>("inEnglish");
    // Takes plain literals and widens them here, which keeps the table readable. The property is
    // kept as bytes because QObject::property() wants a char pointer.
    const auto row = [](const char* name, const char* window, const char* control, const char* property,
                        const QString& de, const QString& en) {
        QTest::newRow(name) << QString::fromLatin1(window) << QString::fromLatin1(control)
                            << QByteArray(property) << de << en;
    };
    row("Find: title", "frmHolyTextFind", "", "windowTitle", u"Suchen"_s, u"Find"_s);
    row("Find: Find Next", "frmHolyTextFind", "cmdHolyTextFind_3", "text", u"&Weitersuchen"_s,
        u"Find &Next"_s);
    // Some rows read accessibleName instead of the visible text, so what a screen reader says is
    // translated too.
    row("Find: option", "frmHolyTextFind", "optFind_1", "accessibleName",
        u"Text auf irgendeiner Seite suchen."_s, u"Search for text on any one page."_s);
    row("Search All: title", "frmSearchAll", "", "windowTitle", u"Alle Sammlungen durchsuchen"_s,
        u"Search All Collections"_s);
    row("Search All: results label", "frmSearchAll", "lblResults", "text",
        u"Ge&fundene Seiten in jeder Sammlung"_s, u"&Found pages in each collection"_s);
    row("Search All: whole words", "frmSearchAll", "chkWholeWord", "accessibleName",
        u"Nur ganze Wörter ('peace' findet dann nicht 'peaceful')"_s,
        u"Whole words only ('peace' will not then find 'peaceful')"_s);
    row("Go To: label", "frmGoTo", "lblGoTo", "text", u"&Stelle:"_s, u"&Reference:"_s);
    row("Go To: Go", "frmGoTo", "cmdGoTo_0", "text", u"&Gehe zu"_s, u"&Go"_s);
    row("Found Verses: title", "frmFoundVerses", "", "windowTitle", u"Gefundene Verse"_s, u"Found Verses"_s);
    // The test runs no query before opening the window, so the label is expected to hold its text
    // for an empty result.
    row("Found Verses: counts", "frmFoundVerses", "lblCounts", "text",
        u"Keine gefundenen Seiten: führen Sie zuerst eine Abfrage aus."_s,
        u"No found pages: run a query first."_s);
    // The mnemonic belongs to the translation and is compared with it: each language marks a
    // letter of its own wording.
    row("Query: Clear Form", "frmQuery", "cmdQuery_1", "text", u"Formular &leeren"_s, u"C&lear Form"_s);
    row("Query: author frame", "frmQuery", "famAuthor", "title", u"Zu durchsuchender Autor"_s,
        u"Author to Search"_s);
    row("Note search: title", "frmNoteSearch", "", "windowTitle", u"Notizen durchsuchen"_s,
        u"Search Notes"_s);
    row("Note search: every collection", "frmNoteSearch", "chkEveryCollection", "text",
        u"in &jeder Sammlung"_s, u"in &every collection"_s);
    row("Options: title", "frmOptions", "", "windowTitle", u"Optionen"_s, u"Options"_s);
    row("Options: copy with reference", "frmOptions", "chkCopyReference", "text",
        u"Mit &Stellenangabe kopieren"_s, u"Copy with &reference"_s);
    row("Qur'an lookup: title", "frmQuran", "", "windowTitle", u"Besondere Qur'án-Suche"_s,
        u"Special Qur'án Search"_s);
    row("Bible lookup: title", "frmVerse", "", "windowTitle", u"Buch, Kapitel und Vers suchen"_s,
        u"Find Book, Chapter and Verse"_s);
    row("Index: title", "frmIndex", "", "windowTitle", u"Verzeichnis der gefundenen Einträge"_s,
        u"Index of Found Items"_s);
    row("Working: title", "frmWorking", "", "windowTitle", u"In Arbeit..."_s, u"Working..."_s);
}

void TestTranslations::dialogTexts()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QByteArray, property);
    QFETCH(QString, inGerman);
    QFETCH(QString, inEnglish);
    // German comes first, so that a row that passes ends with the translator removed and the next
    // one can install it again.
    for (const bool inGermanNow : {true, false}) {
        QVERIFY(german(inGermanNow));
        // Each language in windows of its own: a window shown once keeps the texts it was made with.
        auto lib = std::make_unique<testsupport::Library>();
        QVERIFY(lib->isValid());
        search::RegisterOpeners(lib->state());
        options::RegisterOpeners(lib->state());
        lib->makeStore(0, testsupport::standardPages(0));
        lib->makeStore(modMain::BibleCollection, {{1, u"--Genesis 1:1 In the beginning"_s, QVariant()}});
        lib->makeStore(modMain::QuranCollection, {{1, u"1:1. In the name of God"_s, QVariant()}});
        auto w = lib->openWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QVERIFY(testsupport::openAsUser(*w, *lib, window));
        QWidget* shown = nullptr;
        QTRY_VERIFY((shown = testsupport::shownWindow(window)) != nullptr);
        // Looked up as a plain QObject because the rows name buttons, labels, frames and check
        // boxes alike.
        const QObject* o = control.isEmpty() ? shown : shown->findChild<QObject*>(control);
        QVERIFY2(o, qPrintable(control));
        // Reading by property name serves each kind of control. A misspelt property gives an
        // invalid value and so an empty string, which fails against the expected text.
        QCOMPARE(o->property(property.constData()).toString(), inGermanNow ? inGerman : inEnglish);

        // The order of this teardown matters: the other windows close first, then the main window
        // goes, then deletions still queued are carried out, and the library they worked on goes
        // last. Without the explicit DeferredDelete pass a window in the old language could linger
        // into the next half.
        modMain::UnloadWorking();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != w.get())
                top->close();
        w.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        lib.reset();
    }
}

// The plain functions' texts: a count worded in the plural forms of each language, a colour by its
// name.
void TestTranslations::countsAndColours_data()
{
    // The column holds functions, not finished strings: the rows are built before german() is
    // called, so a text made here would miss the translation. The test calls each function once
    // per language.
    QTest::addColumn<std::function<QString()>>("text");
    QTest::addColumn<QString>("inGerman");
    QTest::addColumn<QString>("inEnglish");
    // The list is captured by copy, as the local one is gone by the time the function is called.
    const auto counts = [](int verses, int pages, int apart) {
        search::FoundVerseList list;
        list.verses = verses;
        list.pagesWithVerse = pages;
        list.pagesWithoutVerse = apart;
        return std::function<QString()>([list] { return search::VerseCountText(list); });
    };
    // Singular in both numbers, and with no page apart the clause after the semicolon is left out
    // altogether.
    QTest::newRow("one verse on one page")
        << counts(1, 1, 0) << u"1 Vers auf 1 Seite"_s << u"1 verse on 1 page"_s;
    // The noun and the verb both follow the last number: one page "holds" and "enthält", while the
    // three in the next row "hold" and "enthalten".
    QTest::newRow("verses, pages, one apart")
        << counts(5, 2, 1)
        << u"5 Verse auf 2 Seiten; 1 weitere Seite enthält die Wörter in verschiedenen Versen"_s
        << u"5 verses on 2 pages; 1 more page holds the words in different verses"_s;
    // Zero takes the plural form in both languages: "0 verses on 0 pages".
    QTest::newRow("none, several apart")
        << counts(0, 0, 3)
        << u"0 Verse auf 0 Seiten; 3 weitere Seiten enthalten die Wörter in verschiedenen Versen"_s
        << u"0 verses on 0 pages; 3 more pages hold the words in different verses"_s;
    // One page holding verses 1:1 and 1:2, hence one surah of two verses. Asking for surah 2 or
    // for verse 3 of surah 1 goes one past the end and gives the two messages below.
    const std::vector<search::PageText> quran = {{1, u"1:1. In the name of God\n1:2. Praise"_s, {}, false}};
    // The author's name is taken from the same array for both languages, so only the words around
    // it are expected to change.
    QTest::newRow("a surah too many")
        << std::function<QString()>([quran] { return search::FindQuranVerse(quran, 2, 1).message; })
        << modMain::AuthorName[modMain::QuranCollection] + u" hat keine Sure 2; er hat 1 Sure."_s
        << modMain::AuthorName[modMain::QuranCollection] + u" has no surah 2; it has 1 surah."_s;
    QTest::newRow("a verse too many")
        << std::function<QString()>([quran] { return search::FindQuranVerse(quran, 1, 3).message; })
        << u"Sure 1 hat keinen Vers 3; sie hat 2 Verse."_s << u"Surah 1 has no verse 3; it has 2 verses."_s;
    // The English input "page 57" has to be understood under both languages; only the description
    // made from it is translated.
    QTest::newRow("a page reference") << std::function<QString()>([] {
        return search::DescribeReference(search::ReadReference(u"page 57"_s));
    }) << u"Seite 57"_s << u"page 57"_s;
    // Only the name is translated: the code in brackets is the same in both, with blue 0x80 giving
    // #000080.
    QTest::newRow("a colour") << std::function<QString()>(
                                     [] { return options::ColorName(QColor(0, 0, 0x80)); })
                              << u"marineblau (#000080)"_s << u"navy (#000080)"_s;
}

void TestTranslations::countsAndColours()
{
    QFETCH(std::function<QString()>, text);
    QFETCH(QString, inGerman);
    QFETCH(QString, inEnglish);
    QVERIFY(german(true));
    // The German text is kept and the translator removed before anything is compared. QCOMPARE
    // leaves the function on a failure, and German would otherwise stay installed for the
    // following rows.
    const QString de = text();
    QVERIFY(german(false));
    QCOMPARE(de, inGerman);
    QCOMPARE(text(), inEnglish);
}

void TestTranslations::germanDesktop()
{
    // A precondition: if the locale set in main() did not take effect, the test stops here instead
    // of failing on each text below.
    QCOMPARE(QLocale::system().language(), QLocale::German);
    const QStringList loaded =
        platform::Translations::install(QLocale::system(), QStringLiteral(OSEARCH_TRANSLATIONS_DIR));
    QCOMPARE(loaded.size(), 2); // Qt's and the program's

    // Declared before the main window, so it is destroyed after it. The translators are already
    // installed by now, since the window's texts are read as soon as it is opened.
    testsupport::Library lib;
    QVERIFY(lib.isValid());
    lib.makeStore(0, testsupport::standardPages(0));
    auto w = lib.openWindow();
    QCOMPARE(viewer::controls(*w).mnuBack()->text(), u"&Zurück"_s);
    QCOMPARE(viewer::controls(*w).mnuAddBookmark()->text(), u"Lesezeichen &hinzufügen"_s);
    QCOMPARE(viewer::controls(*w).mnuGoTo()->text(), u"&Gehe zu Stelle\u2026"_s);
    // The main window's own texts and the place it speaks after a move
    const auto c = viewer::controls(*w);
    QCOMPARE(c.cmdMain(5)->accessibleName(), u"Studiennotiz zeigen"_s);
    // The author's name stays as it is in the array; only the word for the page is German.
    QCOMPARE(c.txtholytext(0)->accessibleName(), modMain::AuthorName[0] + u", Seite"_s);
    c.dataBar(0)->moveNext();
    // One step from the first page leads to page 2. The total after "von" is left open, and the
    // check is repeated because the description may follow the move only after events have run.
    QTRY_VERIFY2(c.txtholytext(0)->accessibleDescription().startsWith(u"Seite 2 von "_s),
                 qPrintable(c.txtholytext(0)->accessibleDescription()));
    // A window of the additions, its buttons and its help line
    viewer::controls(*w).mnuOrganizeBookmarks()->trigger();
    QWidget* bookmarks = nullptr;
    QTRY_VERIFY((bookmarks = testsupport::shownWindow(u"frmBookmarks"_s)) != nullptr);
    QCOMPARE(bookmarks->windowTitle(), u"Lesezeichen"_s);
    QCOMPARE(bookmarks->findChild<QPushButton*>(u"cmdBookmarks_0"_s)->text(), u"&\u00d6ffnen"_s);
    QCOMPARE(bookmarks->findChild<QPushButton*>(u"cmdBookmarks_3"_s)->accessibleName(), u"Schlie\u00dfen"_s);
    bookmarks->close();

    // This button's text comes from Qt's own catalogue, so it proves the other of the two loaded
    // translations. The mnemonic is dropped because its place is Qt's choice.
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    QCOMPARE(box.button(QDialogButtonBox::Cancel)->text().remove(u'&'), u"Abbrechen"_s);
}

// Written out instead of using QTEST_MAIN, because the environment has to be set before
// QApplication exists and the system locale is read.
int main(int argc, char** argv)
{
    // A German desktop, whatever the machine's own locale.
    qputenv("LANG", "de_DE.UTF-8");
    qputenv("LANGUAGE", "de");
    // LC_ALL overrides LC_MESSAGES and LANG, and LANGUAGE can name the preferred message language
    // by itself, so all four are set and no inherited value can win.
    qputenv("LC_ALL", "de_DE.UTF-8");
    qputenv("LC_MESSAGES", "de_DE.UTF-8");
    QApplication app(argc, argv);
    TestTranslations test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_translations.moc"
