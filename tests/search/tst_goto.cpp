/*
 * Drives the reference window and the main window together, over a small library that init makes
 * afresh before a test runs. A test types a reference and presses a button or key, or calls
 * GoToReference itself, then reads the outcome from the main window: the tab, the record set, the
 * page label and the colours of the text. The page expected for a verse is looked up in the
 * fixture's own page lists by the verse's tag. Refusals are read from the messages Dialogs
 * records. A closed window is deleted later, so pending deletions are delivered by hand before a
 * test asks whether it is gone.
 */
#include "DataControl.h"
#include "DesktopColors.h"
#include "Dialogs.h"
#include "LibraryFixture.h"
#include "RichTextView.h"
#include "SearchOpeners.h"
#include "TestSupport.h"
#include "Twips.h"
#include "frmGoTo.h"
#include "frmMain.h"
#include "modMain.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

using namespace Qt::StringLiterals;
using platform::Dialogs;
using search::Reference;
using testsupport::messages;

// Go To Reference on the main window: the page of each typed form, shown among all pages with
// its verse marked, and a message for each reference that does not exist.
class TestGoTo : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void showsThePage_data();
    void showsThePage();
    void saysWhatDoesNotExist_data();
    void saysWhatDoesNotExist();
    void leavesFoundPageModeAsResetDoes();
    void aCollectionThatIsNotLoaded();
    void menuItemAndControls();
    void ownLetters();

private:
    // Declared before the window because members are destroyed in reverse order: the window goes
    // first, while the library's state still exists. cleanup keeps the same order.
    std::unique_ptr<testsupport::Library> m_lib;
    std::unique_ptr<frmMain> m_main;
};

namespace {
constexpr int Bible = modMain::BibleCollection;
constexpr int Quran = modMain::QuranCollection;
// Compared with a tab's record source as plain text, so letter case and spacing count here.
const QString AllPages = u"SELECT holytext, index FROM HOLYTEXT"_s;

int currentPage(frmMain& m, int t)
{
    return viewer::controls(m).data(t).recordset().field(u"index"_s).toInt();
}

QColor colourAt(platform::RichTextView* view, int position)
{
    QTextCursor c(view->document());
    // charFormat describes the character before the cursor, so the cursor stands one past the
    // character asked for: position 0 is read with the cursor at 1.
    c.setPosition(position + 1);
    return c.charFormat().foreground().color();
}

// Style k as the page draws it: its default hue made readable on the desktop's page.
QColor styleColour(const modMain::State& state, int k)
{
    return modMain::SearchWordColor(state.Settings, k,
                                    modMain::PageBackColor(state.Settings, QApplication::palette()));
}

// deleteLater only posts an event. Sending the posted deletions for all receivers runs the
// destructors now, without a return to the event loop.
void deleteUnloaded()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

// The fixture's stores are made before the window opens, because opening the window is what loads
// them. A check that fails here keeps the test function from running.
void TestGoTo::init()
{
    m_lib = std::make_unique<testsupport::Library>();
    QVERIFY(m_lib->isValid());
    search::RegisterOpeners(m_lib->state());
    fixture::MakeLibrary(*m_lib);
    m_main = m_lib->openWindow();
    QVERIFY(m_lib->state().DbLoaded(Bible) && m_lib->state().DbLoaded(Quran) && m_lib->state().DbLoaded(0));
    // The marker's style must be told apart from the page text's.
    QVERIFY(styleColour(m_lib->state(), 6) !=
            platform::Twips::colorFromBgr(qint64(modMain::ValueNumber(m_lib->state().Settings.MainColor))));
    Dialogs::clearAsked();
}

// A window that a test left open is deleted outright, which also drops a deletion still pending
// for it. The main window goes next and the library last, since both windows work on its state.
void TestGoTo::cleanup()
{
    if (frmGoTo* w = frmGoTo::instance())
        delete w;
    deleteUnloaded();
    m_main.reset();
    m_lib.reset();
}

void TestGoTo::showsThePage_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("startTab");
    QTest::addColumn<int>("collection");
    QTest::addColumn<QString>("tag"); // the verse's tag in its text; "" for a page number
    QTest::addColumn<int>("page");    // a page number typed
    // A verse row starts on tab 0 and expects the tab of its collection. Its page is 0, which
    // leaves the page to be found from the tag.
    const auto verse = [](const char* row, const QString& typed, int collection, const QString& tag) {
        QTest::newRow(row) << typed << 0 << collection << tag << 0;
    };
    verse("book, chapter and verse", u"John 3:16"_s, Bible, u"[John 3:16]"_s);
    verse("short form", u"jn 3:16"_s, Bible, u"[John 3:16]"_s);
    verse("dot between", u"Jn 3.16"_s, Bible, u"[John 3:16]"_s);
    verse("numeral and short form", u"1 Cor 13:4"_s, Bible, u"[Corinthians I 13:4]"_s);
    verse("numeral joined", u"1co 13:4"_s, Bible, u"[Corinthians I 13:4]"_s);
    verse("roman numeral, chapter alone", u"I Corinthians 13"_s, Bible, u"[Corinthians I 13:1]"_s);
    // A chapter without a verse stands for its first verse, so 23 is read as 23:1.
    verse("chapter alone", u"Ps 23"_s, Bible, u"[Psalms 23:1]"_s);
    verse("first word of the name", u"Song 2:1"_s, Bible, u"[Song of Solomon 2:1]"_s);
    verse("a book that begins inside a page", u"Acts 1:1"_s, Bible, u"[Acts 1:1]"_s);
    verse("a letter, not the gospel", u"1 John 1:1"_s, Bible, u"[John I 1:1]"_s);
    // With a book of one chapter a lone number is the verse: "Jude 25" is 1:25, where "Ps 23" is
    // chapter 23.
    verse("one-chapter book by its verse", u"Jude 25"_s, Bible, u"[Jude 1:25]"_s);
    verse("a letter of one chapter by its verse", u"3 John 14"_s, Bible, u"[John III 1:14]"_s);
    verse("a range shows its first verse", u"John 3:16-18"_s, Bible, u"[John 3:16]"_s);
    verse("Qur'an", u"2:255"_s, Quran, u"[Q 2:255]"_s);
    verse("Qur'an, last verse", u"114:6"_s, Quran, u"[Q 114:6]"_s);
    verse("Qur'an with Q", u"Q 2:255"_s, Quran, u"[Q 2:255]"_s);
    // A page number names no collection, so it counts in the one whose tab is shown: the first row
    // stays on tab 0, the second on tab 3.
    QTest::newRow("page of the collection shown") << u"page 57"_s << 0 << 0 << QString() << 57;
    QTest::newRow("p joined, another collection") << u"p57"_s << 3 << 3 << QString() << 57;
    QTest::newRow("page of the Bible") << u"page 2"_s << Bible << Bible << QString() << 2;
}

void TestGoTo::showsThePage()
{
    QFETCH(QString, typed);
    QFETCH(int, startTab);
    QFETCH(int, collection);
    QFETCH(QString, tag);
    QFETCH(int, page);
    viewer::controls(*m_main).tabMain()->setCurrentIndex(startTab);
    frmGoTo* w = frmGoTo::Open(m_lib->state());
    w->txtGoTo()->setText(typed);
    w->cmdGoTo(frmGoTo::Go)->click();
    // value(0) gives an empty entry when there is no message, where an index into the empty list
    // would be out of range.
    QVERIFY2(messages().isEmpty(), qPrintable(messages().value(0).text));

    const std::vector<fixture::Page> pages = collection == Bible   ? fixture::BiblePages()
                                             : collection == Quran ? fixture::QuranPages()
                                                                   : fixture::SamplePages(collection);
    // "John 3:16" is looked up by its tag in the Bible's pages, while "page 57" has no tag and
    // gives 57 itself.
    const int expected = tag.isEmpty() ? page : fixture::PageHolding(pages, tag);
    QVERIFY(expected > 0);
    QCOMPARE(viewer::controls(*m_main).tabMain()->currentIndex(), collection);
    QCOMPARE(currentPage(*m_main, collection), expected);
    QCOMPARE(viewer::controls(*m_main).pnlPage()->text(),
             u"Page: %1 of %2"_s.arg(expected).arg(modMain::PageTotal[collection]));
    // Among all pages, as Reset leaves a tab.
    QVERIFY(!m_lib->state().FoundMode(collection));
    QCOMPARE(viewer::controls(*m_main).data(collection).recordSource(), AllPages);
    QCOMPARE(viewer::controls(*m_main).data(collection).recordset().recordCount(), int(pages.size()));
    // The window goes once the page is there.
    deleteUnloaded();
    QVERIFY(!frmGoTo::instance());

    platform::RichTextView* view = viewer::controls(*m_main).txtholytext(collection);
    if (tag.isEmpty()) {
        // A page number has no verse to mark.
        for (int i = 0; i < view->textLength(); i += 7)
            QVERIFY(colourAt(view, i) != styleColour(m_lib->state(), 6));
        // The rest reads the typed text as a verse reference, which a page number is not.
        return;
    }
    // The verse marker at its line's start, in the seventh style; the tag beside it is not.
    const Reference r = search::ReadReference(typed);
    // Built from the parsed reference, not the typed text: "Jn 3.16" gives "3:16", and "Jude 25"
    // has to give "1:25" or the line below is not found.
    const QString marker = u"%1:%2"_s.arg(r.chapter).arg(r.verse);
    const QString line = u'\n' + marker + (collection == Quran ? u". "_s : u" "_s) + tag;
    // The line starts with a line break, so "3:16" cannot match inside "13:16". at is the place of
    // that break, which puts the marker's first character at at + 1.
    const qsizetype at = view->text().indexOf(line);
    QVERIFY(at >= 0);
    for (int i = 0; i < marker.size(); ++i)
        QCOMPARE(colourAt(view, int(at) + 1 + i), styleColour(m_lib->state(), 6));
    QVERIFY(colourAt(view, int(at) + 1 + int(marker.size())) != styleColour(m_lib->state(), 6));
    // The line's last character is the closing bracket, so two back from its end is the last digit
    // of the tag: the 6 in "[John 3:16]".
    QVERIFY(colourAt(view, int(at + line.size()) - 2) != styleColour(m_lib->state(), 6));
    QVERIFY(colourAt(view, int(at) - 1) != styleColour(m_lib->state(), 6));
    // The rest of a range is marked too, verse by verse.
    for (int v = r.verse + 1; r.isRange() && v <= r.endVerse; ++v) {
        // For 3:16-18 this looks for the lines of 3:17 and 3:18, which have to come after that of
        // 3:16. Typed references without a range skip the loop.
        const qsizetype next = view->text().indexOf(u"\n%1:%2 "_s.arg(r.chapter).arg(v));
        QVERIFY(next > at);
        QCOMPARE(colourAt(view, int(next) + 1), styleColour(m_lib->state(), 6));
    }
}

void TestGoTo::saysWhatDoesNotExist_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("no such chapter") << u"Jude 2:1"_s << u"Jude has no chapter 2; it has 1 chapter."_s;
    QTest::newRow("no such verse") << u"John 3:37"_s
                                   << u"John 3 has no verse 37; the chapter has 36 verses."_s;
    QTest::newRow("no such surah") << u"115:1"_s << u"The Qur'\u00e1n has no surah 115; it has 114 surahs."_s;
    QTest::newRow("no such verse of a surah")
        << u"114:7"_s << u"Surah 114 has no verse 7; it has 6 verses."_s;
    // Tab 0 is shown when this is typed, so the message names that collection and its range of
    // pages.
    QTest::newRow("no such page") << u"page 9999"_s
                                  << u"The Zenthar has no page 9999; its pages run from 1 to 60."_s;
    QTest::newRow("no such book")
        << u"Hezekiah 1:1"_s
        << u"There is no book \"Hezekiah\" in the Bible. The nearest names are Nehemiah, Jeremiah and Ezekiel."_s;
    // A known book that the store does not hold gets its own message, unlike a name that is no
    // book.
    QTest::newRow("a book of the Bible this store lacks")
        << u"Exodus 3:14"_s
        << u"Exodus is not in the Bible's store: no page holds its marker \"--Exodus\"."_s;
    // The counts in these messages are those of the fixture's small store, whose Genesis has 3
    // chapters. The end of a range is checked as well as its start.
    QTest::newRow("a range past the last chapter")
        << u"Gen 1:1-999:999"_s
        << u"The range Genesis 1:1-999:999 ends where there is nothing: Genesis has no chapter 999; it has 3 chapters."_s;
    QTest::newRow("a range past the chapter's last verse")
        << u"Rev 22:2-5"_s
        << u"The range Revelation 22:2-5 ends where there is nothing: Revelation 22 has no verse 5; the chapter has 3 verses."_s;
    // 999999999 still fits a 32-bit int, so it comes back unchanged in the message. The lone 14 is
    // read as verse 1:14 of a one-chapter book.
    QTest::newRow("a range past a one-chapter book's last verse")
        << u"3 John 14-999999999"_s
        << u"The range 3 John 1:14-999999999 ends where there is nothing: 3 John 1 has no verse 999999999; the chapter has 14 verses."_s;
    // Several names begin with these letters, so the reader is asked for more and no book is
    // picked.
    QTest::newRow("not clear which book")
        << u"Jo 1:1"_s << u"\"Jo\" could be Joshua, Job, Joel, Jonah or John: type more of the name."_s;
}

void TestGoTo::saysWhatDoesNotExist()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    viewer::controls(*m_main).tabMain()->setCurrentIndex(0);
    // The tab is put on page 5 first, so that a jump to the first page would show as a move.
    viewer::controls(*m_main).data(0).recordset().findFirst(u"index = 5"_s);
    frmGoTo* w = frmGoTo::Open(m_lib->state());
    w->txtGoTo()->setText(typed);
    w->cmdGoTo(frmGoTo::Go)->click();
    QCOMPARE(messages().size(), 1);
    QCOMPARE(messages()[0].text, message);
    QCOMPARE(messages()[0].icon, Dialogs::Icon::Information);
    // Nothing moved, and the window stays for another try with the text ready to retype.
    QCOMPARE(viewer::controls(*m_main).tabMain()->currentIndex(), 0);
    QCOMPARE(currentPage(*m_main, 0), 5);
    // With the pending deletions delivered, finding the same window again proves that it was not
    // closed.
    deleteUnloaded();
    QCOMPARE(frmGoTo::instance(), w);
    QCOMPARE(w->txtGoTo()->selectedText(), typed);
}

void TestGoTo::leavesFoundPageModeAsResetDoes()
{
    // The Bible in found-page mode over one page, which does not hold Revelation.
    viewer::controls(*m_main).tabMain()->setCurrentIndex(Bible);
    // SetFoundMode takes no collection, so the Bible's tab is made the current one before the
    // call.
    m_lib->state().SetFoundMode(true);
    viewer::controls(*m_main).data(Bible).setRecordSource(
        u"SELECT holytext,index FROM holytext WHERE holytext like \"*Genesis 1:10*\""_s);
    viewer::controls(*m_main).data(Bible).refresh();
    QCOMPARE(viewer::controls(*m_main).data(Bible).recordset().recordCount(), 1);
    // Leaving the Bible's tab means the jump must both change the tab and end the found-page mode
    // of a tab that is not shown.
    viewer::controls(*m_main).tabMain()->setCurrentIndex(0);

    frmGoTo* w = frmGoTo::Open(m_lib->state());
    QVERIFY(w->GoToReference(u"Rev 22:3"_s));
    QCOMPARE(viewer::controls(*m_main).tabMain()->currentIndex(), Bible);
    QVERIFY(!m_lib->state().FoundMode(Bible));
    QVERIFY(!viewer::controls(*m_main).cmdMain(modMain::at(modMain::MainButton::NextFound))->isEnabled());
    QCOMPARE(viewer::controls(*m_main).data(Bible).recordSource(), AllPages);
    QCOMPARE(currentPage(*m_main, Bible),
             fixture::PageHolding(fixture::BiblePages(), u"[Revelation 22:3]"_s));
}

void TestGoTo::aCollectionThatIsNotLoaded()
{
    // The window is closed before its store is removed, as some platforms refuse to remove an open
    // file. The window opened afterwards then finds no Bible to load.
    m_main.reset();
    QVERIFY(QFile::remove(m_lib->data() + modMain::DbFile[Bible]));
    m_main = m_lib->openWindow();
    QVERIFY(!m_lib->state().DbLoaded(Bible));
    Dialogs::clearAsked();
    frmGoTo* w = frmGoTo::Open(m_lib->state());
    QVERIFY(!w->GoToReference(u"John 3:16"_s));
    QCOMPARE(messages().size(), 1);
    QCOMPARE(messages()[0].text, u"The Bible cannot be shown: its store Bible.mdb is not loaded."_s);
    QCOMPARE(viewer::controls(*m_main).tabMain()->currentIndex(), 0);
}

void TestGoTo::menuItemAndControls()
{
    QAction* item = viewer::controls(*m_main).mnuGoTo();
    QCOMPARE(item->text(), u"&Go To Reference\u2026"_s);
    QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
    QMenu* menu = m_main->findChild<QMenu*>(u"mnuSearchMenu"_s);
    // actions() counts separators too, so 11 is the item's place among menu entries and separators
    // together.
    QCOMPARE(menu->actions().indexOf(item), 11);

    item->trigger();
    frmGoTo* w = frmGoTo::instance();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), u"Go To Reference"_s);
    QVERIFY(w->cmdGoTo(frmGoTo::Go)->isDefault());
    // Children without an object name, and Qt's own whose names begin with qt_, are passed over.
    // The others must have a name a screen reader can say.
    for (QWidget* c : w->findChildren<QWidget*>())
        if (!c->objectName().isEmpty() && !c->objectName().startsWith(u"qt_"_s))
            QVERIFY2(!QAccessible::queryAccessibleInterface(c)->text(QAccessible::Name).isEmpty(),
                     qPrintable(c->objectName()));
    QCOMPARE(w->txtGoTo()->accessibleName(), u"Reference"_s);

    // Enter in the box is Go.
    w->txtGoTo()->setText(u"Ps 23"_s);
    QTest::keyClick(w->txtGoTo(), Qt::Key_Return);
    QCOMPARE(viewer::controls(*m_main).tabMain()->currentIndex(), Bible);
    deleteUnloaded();
    QVERIFY(!frmGoTo::instance());

    // Esc closes it without going anywhere.
    frmGoTo* again = frmGoTo::Open(m_lib->state());
    // The reference is a valid one of another collection, so an Esc that acted as Go would show in
    // the tab.
    again->txtGoTo()->setText(u"2:255"_s);
    QTest::keyClick(again, Qt::Key_Escape);
    deleteUnloaded();
    QVERIFY(!frmGoTo::instance());
    QCOMPARE(viewer::controls(*m_main).tabMain()->currentIndex(), Bible);
}

// The window's letters are its own, though the main window has a Go menu on Alt+G and this is a
// tool window above it.
void TestGoTo::ownLetters()
{
    // The main window has to be shown for its Go menu to compete for Alt+G, and the tool window
    // has to be active to receive the keys.
    m_main->show();
    frmGoTo* w = frmGoTo::Open(m_lib->state());
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->txtGoTo()->setText(u"nowhere"_s);
    // Sent to the native window and not to a widget, so the key goes the way of a real one and
    // shortcuts are tried before the box gets it.
    QTest::keyClick(w->windowHandle(), Qt::Key_G, Qt::AltModifier);
    QTRY_COMPARE(messages().size(), 1); // Go was pressed: it says that is no reference
    QVERIFY(messages()[0].text.startsWith(u"\"nowhere\" is not a reference."_s));
    QVERIFY(!QApplication::activePopupWidget());
    // The label's letter takes the focus back to the box.
    w->cmdGoTo(frmGoTo::Close)->setFocus();
    QTest::keyClick(w->windowHandle(), Qt::Key_R, Qt::AltModifier);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->txtGoTo()));
}

// Makes the QApplication that widgets need. The moc file is included below because the Q_OBJECT
// class is declared in a source file.
QTEST_MAIN(TestGoTo)
#include "tst_goto.moc"
