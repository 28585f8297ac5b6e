/*
 * Drives the find dialog and the main window through their own widgets, then checks which page and
 * note are current, what is highlighted and which messages were asked. The window tests run on the
 * eight short pages of PageTexts, so an expected page number can be read off that table or worked
 * out by pagesHolding. The order matters: init builds a library and registers the openers,
 * openWindow fills the store and shows the window, and openFind opens the dialog through the
 * library's state. Asked messages collect in one shared list, so a test clears it before it counts
 * afresh.
 */
#include "DataControl.h"
#include "Dialogs.h"
#include "RichTextView.h"
#include "SearchOpeners.h"
#include "TestSupport.h"
#include "frmHolyTextFind.h"
#include "frmMain.h"
#include "modMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

using namespace Qt::StringLiterals;
using platform::Dialogs;
using platform::RecordStore::Page;
using testsupport::messages;

namespace {

// Page n of collection 0 holds texts[n - 1].
const QStringList PageTexts = {
    u"In the beginning was the Word"_s, // 1
    u"nothing to see"_s,                // 2
    u"the word was with God"_s,         // 3
    u"Noah's ark rested"_s,             // 4
    u"The WORD of the LORD"_s,          // 5
    u"plain text"_s,                    // 6
    u"a swordsman and Noah's sons"_s,   // 7
    u"the end"_s,                       // 8
};

// Page numbers start at 1 and the list at 0, so texts[2] becomes page 3 with the note "note 3".
// Because a note names its own page, a test can tell that the note box shows the record belonging
// to the current page.
std::vector<Page> pagesOf(const QStringList& texts)
{
    std::vector<Page> pages;
    for (int n = 1; n <= texts.size(); ++n)
        pages.push_back({n, texts[n - 1], QVariant(u"note %1"_s.arg(n))});
    return pages;
}

// Pages after from (before it when backward) whose text holds what, case ignored, in the
// order a walk meets them; only pages in among, when given.
QList<int> pagesHolding(const QString& what, int from, bool backward, const QList<int>& among = {})
{
    QList<int> out;
    for (int k = 0; k < PageTexts.size(); ++k) {
        // Over eight pages k runs from 0 to 7, so n runs 8, 7, ... 1 backward and 1, 2, ... 8
        // forward. The result therefore needs no sorting to match the order of the presses.
        const int n = backward ? int(PageTexts.size()) - k : k + 1;
        // The starting page itself is left out in both directions: "word" forward from 1 gives 3,
        // 5, 7 although page 1 holds it too. An empty among means no restriction, not that no page
        // is allowed.
        if ((backward ? n >= from : n <= from) || (!among.isEmpty() && !among.contains(n)))
            continue;
        // This is a plain substring test, so page 7 counts for "word" because of "swordsman".
        if (PageTexts[n - 1].contains(what, Qt::CaseInsensitive))
            out.append(n);
    }
    return out;
}

// Reads the number from the record the data control stands on, not from anything displayed. A
// value that is no number would come back as 0, which is no page of the fixture.
int currentPage(frmMain& w)
{
    return viewer::controls(w).data(0).recordset().field(u"index"_s).toInt();
}

// The notes have a record position of their own, so a test compares this with currentPage to see
// that both moved together.
int notePage(frmMain& w)
{
    return viewer::controls(w).note(0).recordset().field(u"index"_s).toInt();
}

bool boldAt(platform::RichTextView* view, int position)
{
    QTextCursor c(view->document());
    // A text cursor reports the format of the character before it, so the cursor goes one past the
    // character asked about. The position must be a real one: -1 from a failed indexOf would put
    // the cursor at 0 and answer for the first character.
    c.setPosition(position + 1);
    return c.charFormat().fontWeight() == QFont::Bold;
}

} // namespace

// The private slots are what Qt Test runs, with init and cleanup around every test function and
// every data row. A slot ending in _data fills the table for its namesake. openWindow and openFind
// stand outside the slots so that they are not run as tests.
class TestFind : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void criteriaAndMessage_data();
    void criteriaAndMessage();
    void dialogAndModes();
    void findOnAnyPageWalksForward_data();
    void findOnAnyPageWalksForward();
    void findPreviousWalksBack();
    void findNextOnTheLastPage();
    void foundPagesOnly();
    void apostrophe();
    void findOnThisPage();
    void emptyTextAndCancel();
    void rejectedCriteria();
    void advancedOpensTheQueryDialog();
    void keysFollowTheLayout();

private:
    std::unique_ptr<frmMain> openWindow();
    frmHolyTextFind* openFind(int option, const QString& text);

    // Must outlive the window of a test. openWindow hands the window to a local of the test, which
    // is destroyed when the test returns, and cleanup resets the library after that.
    std::unique_ptr<testsupport::Library> m_lib;
};

// A failed check here keeps the test function from running. The openers must be registered on each
// new library, because openFind reaches the dialog through the state's open.
void TestFind::init()
{
    m_lib = std::make_unique<testsupport::Library>();
    QVERIFY(m_lib->isValid());
    search::RegisterOpeners(m_lib->state());
}

// Several tests end with the dialog still open, and a failed check returns from a test early. The
// dialog is deleted at once and before the library, so the next test cannot meet an instance tied
// to a state that is gone.
void TestFind::cleanup()
{
    if (frmHolyTextFind* f = frmHolyTextFind::instance())
        delete f;
    m_lib.reset();
}

std::unique_ptr<frmMain> TestFind::openWindow()
{
    // The store is made before the window is opened, so the eight pages are there when the window
    // comes up.
    m_lib->makeStore(0, pagesOf(PageTexts));
    auto w = m_lib->openWindow();
    w->show();
    // Cleared last, so that anything asked while the window was opening does not enter a test's
    // count.
    Dialogs::clearAsked();
    return w;
}

// Option 0 is the current page and 1 any one page, the same numbers as the optFind buttons. The
// text is set after opening and so replaces whatever the box held. The result is null when no
// dialog came up, which callers check before using it.
frmHolyTextFind* TestFind::openFind(int option, const QString& text)
{
    m_lib->state().open(modMain::Form::HolyTextFind, option);
    frmHolyTextFind* f = frmHolyTextFind::instance();
    if (f)
        f->txtHolytextFind()->setText(text);
    return f;
}

// The same text is written in two ways. In the criteria single quotes enclose the pattern, so an
// apostrophe of the text is doubled: 'a' becomes '*''a''*'. The message is not parsed and keeps
// the text as typed.
void TestFind::criteriaAndMessage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("criteria");
    QTest::addColumn<QString>("message");
    QTest::newRow("plain") << u"light"_s << u"holytext like '*light*'"_s
                           << u"No more pages found containing the text 'light'"_s;
    QTest::newRow("apostrophe") << u"Noah's"_s << u"holytext like '*Noah''s*'"_s
                                << u"No more pages found containing the text 'Noah's'"_s;
    QTest::newRow("two apostrophes") << u"'a'"_s << u"holytext like '*''a''*'"_s
                                     << u"No more pages found containing the text ''a''"_s;
}

void TestFind::criteriaAndMessage()
{
    QFETCH(QString, text);
    QFETCH(QString, criteria);
    QFETCH(QString, message);
    QCOMPARE(search::HolyTextCriteria(text), criteria);
    QCOMPARE(search::NoMorePagesMessage(text), message);
}

void TestFind::dialogAndModes()
{
    auto w = openWindow();
    QVERIFY(viewer::controls(*w).cmdMain(0)->isEnabled());
    QVERIFY(viewer::controls(*w).mnuSearch(5)->isEnabled());
    QVERIFY(viewer::controls(*w).mnuSearch(6)->isEnabled());

    // "Find text on current page only": this page, no walking buttons.
    viewer::controls(*w).mnuSearch(5)->trigger();
    // A guarded pointer turns null when the dialog is destroyed, so a later check fails cleanly
    // instead of reading freed memory.
    QPointer<frmHolyTextFind> f = frmHolyTextFind::instance();
    QVERIFY(f);
    QVERIFY(f->isVisible());
    QCOMPARE(f->windowTitle(), u"Find"_s);
    QCOMPARE(f->accessibleName(), u"Find"_s);
    QVERIFY(f->optFind(0)->isChecked());
    QVERIFY(!f->cmdHolyTextFind(frmHolyTextFind::FindNext)->isEnabled());
    QVERIFY(!f->cmdHolyTextFind(frmHolyTextFind::FindPrevious)->isEnabled());
    QCOMPARE(f->focusWidget(), f->txtHolytextFind());
    QCOMPARE(f->txtHolytextFind()->objectName(), u"txtHolytextFind"_s);
    QCOMPARE(f->txtHolytextFind()->accessibleName(), u"Find What:"_s);
    QCOMPARE(f->lblFindWhat()->text(), u"Find What:"_s);
    QVERIFY(f->cmdHolyTextFind(frmHolyTextFind::Find)->isDefault());
    const QStringList names = {u"Find"_s, u"Cancel"_s, u"Advanced"_s, u"Find Next"_s, u"Find Previous"_s};
    // names is indexed by button number, so its order has to follow the button constants. A button
    // added to the dialog needs an entry here too, or names[k] runs past the end of the list.
    for (int k = 0; k < frmHolyTextFind::ButtonCount; ++k) {
        QCOMPARE(f->cmdHolyTextFind(k)->objectName(), u"cmdHolyTextFind_%1"_s.arg(k));
        QCOMPARE(f->cmdHolyTextFind(k)->accessibleName(), names[k]);
    }
    QCOMPARE(f->optFind(1)->objectName(), u"optFind_1"_s);
    QCOMPARE(f->optFind(1)->accessibleName(), u"Search for text on any one page."_s);

    // The "Find Text" button on the open dialog: the same dialog, now on any one page.
    viewer::controls(*w).cmdMain(0)->click();
    // Opening a second time must reuse the dialog and switch its mode, not put another one beside
    // it.
    QCOMPARE(frmHolyTextFind::instance(), f.data());
    QVERIFY(f->optFind(1)->isChecked());
    QVERIFY(f->cmdHolyTextFind(frmHolyTextFind::FindNext)->isEnabled());
    QVERIFY(f->cmdHolyTextFind(frmHolyTextFind::FindPrevious)->isEnabled());
    // and back by the popup's item
    viewer::controls(*w).mnuText(int(modMain::TextItem::FindOnPage))->trigger();
    QVERIFY(f->optFind(0)->isChecked());
    QVERIFY(!f->cmdHolyTextFind(frmHolyTextFind::FindNext)->isEnabled());
    // A null override cursor shows that no wait cursor was left behind by the mode changes.
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

// On any one page, Find and Find Next are expected to do the same walk, so both run through the
// same test.
void TestFind::findOnAnyPageWalksForward_data()
{
    QTest::addColumn<int>("button");
    QTest::newRow("Find") << int(frmHolyTextFind::Find);
    QTest::newRow("Find Next") << int(frmHolyTextFind::FindNext);
}

void TestFind::findOnAnyPageWalksForward()
{
    QFETCH(int, button);
    auto w = openWindow();
    QCOMPARE(currentPage(*w), 1);
    frmHolyTextFind* f = openFind(1, u"word"_s);
    QVERIFY(f);

    const QList<int> expected = pagesHolding(u"word"_s, 1, false);
    QCOMPARE(expected, (QList<int>{3, 5, 7})); // the fixture: in small letters, capitals, inside a word
    QList<int> visited;
    // One press for each expected page. Every press must land on a hit without a message, and the
    // press after the loop is the one that finds nothing.
    for (int press = 0; press < expected.size(); ++press) {
        f->cmdHolyTextFind(button)->click();
        visited.append(currentPage(*w));
        QVERIFY2(messages().isEmpty(), qPrintable(messages().value(0).text));
        // the note store follows, the find text is the seventh word and highlighted
        QCOMPARE(notePage(*w), currentPage(*w));
        QCOMPARE(viewer::controls(*w).txtNote(0)->toPlainText(), u"note %1"_s.arg(currentPage(*w)));
        QCOMPARE(m_lib->state().SearchWord()[6], u"word"_s);
        // The offset is looked up without regard to case because the pages write the word
        // differently: it is 4 in "the word was with God" and in "The WORD of the LORD", and 3 in
        // "a swordsman".
        const int at =
            int(viewer::controls(*w).txtholytext(0)->text().indexOf(u"word"_s, 0, Qt::CaseInsensitive));
        QVERIFY(boldAt(viewer::controls(*w).txtholytext(0), at));
        // Walking to a page that holds the text must not turn on found-page mode, which belongs to
        // a narrowed set of pages.
        QVERIFY(!m_lib->state().FoundMode(0));
    }
    QCOMPARE(visited, expected);

    // Page 8 still follows page 7 but does not hold "word". The failed search must leave the
    // record on page 7 and the dialog open.
    f->cmdHolyTextFind(button)->click();
    QCOMPARE(messages().size(), 1);
    QCOMPARE(messages()[0].text, u"No more pages found containing the text 'word'"_s);
    QCOMPARE(messages()[0].icon, Dialogs::Icon::Information);
    QCOMPARE(currentPage(*w), expected.last());
    QCOMPARE(frmHolyTextFind::instance(), f);
    QVERIFY(f->isVisible());
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void TestFind::findPreviousWalksBack()
{
    auto w = openWindow();
    viewer::controls(*w).data(0).recordset().moveLast();
    frmHolyTextFind* f = openFind(1, u"word"_s);
    QVERIFY(f);
    // Page 8, the start of the walk, holds no "word", so all four hits lie before it, and page 1
    // is the last one reached.
    const QList<int> expected = pagesHolding(u"word"_s, 8, true);
    QCOMPARE(expected, (QList<int>{7, 5, 3, 1}));
    QList<int> visited;
    for (int press = 0; press < expected.size(); ++press) {
        f->cmdHolyTextFind(frmHolyTextFind::FindPrevious)->click();
        visited.append(currentPage(*w));
        QCOMPARE(notePage(*w), currentPage(*w));
    }
    QCOMPARE(visited, expected);
    QVERIFY(messages().isEmpty());
    f->cmdHolyTextFind(frmHolyTextFind::FindPrevious)->click();
    QCOMPARE(messages().size(), 1);
    QCOMPARE(messages()[0].text, u"No more pages found containing the text 'word'"_s);
    QCOMPARE(currentPage(*w), 1);
    QCOMPARE(m_lib->state().SearchWord()[6], u"word"_s);
    QVERIFY(f->isVisible());

    // and forward again from there
    Dialogs::clearAsked();
    // Page 1 holds "word" itself, so landing on 3 shows that a search starts after the current
    // page.
    f->cmdHolyTextFind(frmHolyTextFind::Find)->click();
    QCOMPARE(currentPage(*w), 3);
}

void TestFind::findNextOnTheLastPage()
{
    auto w = openWindow();
    viewer::controls(*w).data(0).recordset().moveLast();
    frmHolyTextFind* f = openFind(1, u"word"_s);
    QVERIFY(f);
    // The note store cannot step past the last page, and no later page holds the text.
    f->cmdHolyTextFind(frmHolyTextFind::FindNext)->click();
    // One press asks twice here. In findOnAnyPageWalksForward the walk ends on page 7, where the
    // notes still have a page 8 to step to, and a failed press asks once.
    QCOMPARE(messages().size(), 2);
    for (const Dialogs::Asked& m : messages())
        QCOMPARE(m.text, u"No more pages found containing the text 'word'"_s);
    QCOMPARE(currentPage(*w), 8);
    QCOMPARE(notePage(*w), 8);
    QCOMPARE(viewer::controls(*w).txtNote(0)->toPlainText(), u"note 8"_s);
}

void TestFind::foundPagesOnly()
{
    auto w = openWindow();
    // Found-page mode over the pages holding "the": 1, 3, 5, 8.
    viewer::controls(*w).data(0).setRecordSource(
        u"SELECT holytext,index FROM holytext WHERE holytext like \"*the*\""_s);
    viewer::controls(*w).data(0).refresh();
    // The record source was set straight on the control, so the test has to switch the mode on
    // itself.
    m_lib->state().SetFoundMode(true);
    const QList<int> found = {1, 3, 5, 8};
    QCOMPARE(viewer::controls(*w).data(0).recordset().recordCount(), found.size());
    QCOMPARE(currentPage(*w), 1);

    frmHolyTextFind* f = openFind(1, u"word"_s);
    QVERIFY(f);
    // Page 7 holds the text too, but is not found.
    const QList<int> forward = pagesHolding(u"word"_s, 1, false, found);
    QCOMPARE(forward, (QList<int>{3, 5}));
    QList<int> visited;
    // The <= adds one press beyond the hits: three presses for two pages. The last one finds
    // nothing, repeats page 5 in visited and accounts for the single message.
    for (int press = 0; press <= forward.size(); ++press) {
        f->cmdHolyTextFind(frmHolyTextFind::Find)->click();
        visited.append(currentPage(*w));
    }
    QCOMPARE(visited, (QList<int>{3, 5, 5}));
    QCOMPARE(messages().size(), 1);
    QVERIFY(m_lib->state().FoundMode(0));

    // Goes to page 8, the last of the four found pages, which lacks "word". The way back is then
    // 5, 3, 1, and the fourth press stays on 1.
    viewer::controls(*w).data(0).recordset().moveLast();
    Dialogs::clearAsked();
    const QList<int> back = pagesHolding(u"word"_s, 8, true, found);
    QCOMPARE(back, (QList<int>{5, 3, 1}));
    visited.clear();
    for (int press = 0; press <= back.size(); ++press) {
        f->cmdHolyTextFind(frmHolyTextFind::FindPrevious)->click();
        visited.append(currentPage(*w));
    }
    QCOMPARE(visited, (QList<int>{5, 3, 1, 1}));
    QCOMPARE(messages().size(), 1);
    QVERIFY(m_lib->state().FoundMode(0));
}

void TestFind::apostrophe()
{
    auto w = openWindow();
    // Typed in small letters while pages 4 and 7 write "Noah's", so the test covers the doubled
    // apostrophe and the ignored case together. The message must still show what was typed.
    frmHolyTextFind* f = openFind(1, u"noah's"_s);
    QVERIFY(f);
    f->cmdHolyTextFind(frmHolyTextFind::Find)->click();
    QCOMPARE(currentPage(*w), 4);
    f->cmdHolyTextFind(frmHolyTextFind::Find)->click();
    QCOMPARE(currentPage(*w), 7);
    QVERIFY(messages().isEmpty());
    f->cmdHolyTextFind(frmHolyTextFind::Find)->click();
    QCOMPARE(messages().size(), 1);
    QCOMPARE(messages()[0].text, u"No more pages found containing the text 'noah's'"_s);
    QCOMPARE(currentPage(*w), 7);
    QCOMPARE(m_lib->state().SearchWord()[6], u"noah's"_s);
    // highlighted as typed: letter case aside
    const int at = int(viewer::controls(*w).txtholytext(0)->text().indexOf(u"Noah's"_s));
    // On page 7 the name starts at offset 16, after "a swordsman and ".
    QVERIFY(boldAt(viewer::controls(*w).txtholytext(0), at));
}

void TestFind::findOnThisPage()
{
    auto w = openWindow();
    viewer::controls(*w).data(0).recordset().findFirst(u"index = 5"_s);
    QPointer<frmHolyTextFind> f = openFind(0, u"lord"_s);
    QVERIFY(f);
    // A leftover value in the seventh slot shows what each search does to it: a miss replaces it
    // with the text looked for, and a hit empties it.
    m_lib->state().setSearchWord(6, u"old"_s);

    // Not on the page: told, the dialog stays.
    f->txtHolytextFind()->setText(u"beginning"_s);
    f->cmdHolyTextFind(frmHolyTextFind::Find)->click();
    QCOMPARE(messages().size(), 1);
    QCOMPARE(messages()[0].text, u"Text not found on this page"_s);
    QCOMPARE(messages()[0].icon, Dialogs::Icon::Information);
    QVERIFY(f && f->isVisible());
    QCOMPARE(m_lib->state().SearchWord()[6], u"beginning"_s);

    // At the very first character, in other letters: selected, the dialog gone, no seventh word.
    Dialogs::clearAsked();
    // Page 5 begins with "The WORD", so the match is at offset 0. A search that took 0 for not
    // found would fail here. The selected text keeps the page's letters, not the typed ones.
    f->txtHolytextFind()->setText(u"the word"_s);
    f->cmdHolyTextFind(frmHolyTextFind::Find)->click();
    QVERIFY(messages().isEmpty());
    // The instance is given up at once, while the object itself lives on hidden until the event
    // loop deletes it. That is why f can still be asked for its visibility on the next line.
    QVERIFY(frmHolyTextFind::instance() == nullptr);
    QVERIFY(!f->isVisible());
    QCOMPARE(viewer::controls(*w).txtholytext(0)->selStart(), 0);
    QCOMPARE(viewer::controls(*w).txtholytext(0)->selText(), u"The WORD"_s);
    QCOMPARE(w->focusWidget(), viewer::controls(*w).txtholytext(0));
    QCOMPARE(m_lib->state().SearchWord()[6], QString());
    QCOMPARE(currentPage(*w), 5);
    QVERIFY(!m_lib->state().FoundMode(0));
    QVERIFY(QApplication::overrideCursor() == nullptr);
    // Keeps the event loop running until the deferred deletion has happened; a plain check could
    // come too early.
    QTRY_VERIFY(f.isNull()); // unloaded
}

void TestFind::emptyTextAndCancel()
{
    auto w = openWindow();
    QPointer<frmHolyTextFind> f = openFind(1, QString());
    QVERIFY(f);
    // A marker value: a press with an empty box must be turned away before the seventh word is
    // touched.
    m_lib->state().setSearchWord(6, u"kept"_s);
    for (int k :
         {int(frmHolyTextFind::Find), int(frmHolyTextFind::FindNext), int(frmHolyTextFind::FindPrevious)}) {
        // Cleared on each pass, so the count of 1 belongs to the button just pressed.
        Dialogs::clearAsked();
        f->cmdHolyTextFind(k)->click();
        QCOMPARE(messages().size(), 1);
        QCOMPARE(messages()[0].text, u"Please enter some text to search for."_s);
        QCOMPARE(messages()[0].icon, Dialogs::Icon::Information);
        QCOMPARE(f->focusWidget(), f->txtHolytextFind());
        QCOMPARE(m_lib->state().SearchWord()[6], u"kept"_s);
        QCOMPARE(currentPage(*w), 1);
    }

    // A find highlights the text; Cancel empties the seventh word and highlights the others.
    m_lib->state().setSearchWord(0, u"rested"_s);
    f->txtHolytextFind()->setText(u"ark"_s);
    Dialogs::clearAsked();
    f->cmdHolyTextFind(frmHolyTextFind::Find)->click();
    QCOMPARE(currentPage(*w), 4);
    // Escape stands for pressing Cancel, so the key is covered as well. The page reached by the
    // find stays current afterwards.
    QTest::keyClick(f, Qt::Key_Escape); // Cancel
    QVERIFY(messages().isEmpty());
    QVERIFY(frmHolyTextFind::instance() == nullptr);
    QCOMPARE(m_lib->state().SearchWord()[6], QString());
    const QString text = viewer::controls(*w).txtholytext(0)->text();
    QVERIFY(boldAt(viewer::controls(*w).txtholytext(0), int(text.indexOf(u"rested"_s))));
    QVERIFY(!m_lib->state().FoundMode(0));
    QCOMPARE(currentPage(*w), 4);
    QTRY_VERIFY(f.isNull());
}

void TestFind::rejectedCriteria()
{
    auto w = openWindow();
    // The opening bracket is never closed, so the pattern is malformed. This is an error and not a
    // miss: the dialog closes, the message has no icon, and the page stays at 1.
    QPointer<frmHolyTextFind> f = openFind(1, u"[abc"_s);
    QVERIFY(f);
    f->cmdHolyTextFind(frmHolyTextFind::Find)->click();
    QCOMPARE(messages().size(), 1);
    QVERIFY2(messages()[0].text.startsWith(u"Error in Text Search: \n\n"_s), qPrintable(messages()[0].text));
    // The fixed heading alone is not enough; a reason has to follow it.
    QVERIFY(messages()[0].text.size() > u"Error in Text Search: \n\n"_s.size());
    QVERIFY2(messages()[0].text.contains(u"\"[abc\""_s), qPrintable(messages()[0].text)); // as typed
    QCOMPARE(messages()[0].icon, Dialogs::Icon::None);
    QVERIFY(frmHolyTextFind::instance() == nullptr);
    QCOMPARE(currentPage(*w), 1);
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void TestFind::advancedOpensTheQueryDialog()
{
    auto w = openWindow();
    int queryOpened = 0;
    // Takes the place of the real opener, so that the press is counted and no query dialog
    // appears. The lambda holds a reference to a local of this test.
    m_lib->state().registerOpener(modMain::Form::Query, [&queryOpened](int) { ++queryOpened; });
    QPointer<frmHolyTextFind> f = openFind(1, u"word"_s);
    QVERIFY(f);
    m_lib->state().setSearchWord(6, u"word"_s);
    f->cmdHolyTextFind(frmHolyTextFind::Advanced)->click();
    QCOMPARE(queryOpened, 1);
    QVERIFY(frmHolyTextFind::instance() == nullptr);
    QCOMPARE(m_lib->state().SearchWord()[6], QString());
    QCOMPARE(currentPage(*w), 1);
    // Puts the real openers back, so that the state no longer holds a reference to queryOpened
    // once the function returns.
    search::RegisterOpeners(m_lib->state());
}

// From the text to find, Tab goes to what qualifies it, then along the buttons; every button has
// a letter of its own.
void TestFind::keysFollowTheLayout()
{
    auto w = openWindow();
    frmHolyTextFind* f = openFind(1, QString());
    QVERIFY(f);
    // The application has a focus widget only while one of its windows is active, so the focus
    // check has to wait for activation.
    QVERIFY(QTest::qWaitForWindowActive(f));
    QCOMPARE(QApplication::focusWidget(), f->txtHolytextFind());
    // The two options are one stop, as a group of radio buttons is.
    QStringList order = testsupport::tabOrder(f);
    // Which option of the group takes the tab stop depends on the one checked, so its number is
    // dropped before the whole order is compared.
    QVERIFY2(order.size() > 1 && order[1].startsWith(u"optFind_"_s), qPrintable(order.join(u' ')));
    order[1] = u"optFind"_s;
    // The button numbers do not follow the layout: the stops are Find, Find Next, Find Previous,
    // Cancel, Advanced, numbered 0, 3, 4, 1, 2.
    QCOMPARE(order,
             QStringList({u"chkWholeWord"_s, u"optFind"_s, u"cmdHolyTextFind_0"_s, u"cmdHolyTextFind_3"_s,
                          u"cmdHolyTextFind_4"_s, u"cmdHolyTextFind_1"_s, u"cmdHolyTextFind_2"_s}));
    QVERIFY2(testsupport::buttonsWithoutOwnLetter(f).isEmpty(),
             qPrintable(testsupport::buttonsWithoutOwnLetter(f).join(u'\n')));
    // Named without the letter's mark.
    QCOMPARE(f->optFind(0)->accessibleName(), u"Search for text on this page only."_s);
    QCOMPARE(f->findChild<QCheckBox*>(u"chkWholeWord"_s)->accessibleName(),
             u"Whole words only ('peace' will not then find 'peaceful')"_s);

    // The dialog's letters are its own, though the main window has a File menu (Alt+F) and a Tools
    // menu (Alt+T) and this is a tool window above it.
    QTest::keyClick(f->windowHandle(), Qt::Key_O, Qt::AltModifier);
    QTRY_VERIFY(f->optFind(0)->isChecked());
    // Sent to the window and not to the check box, so the key has to find its control through the
    // shortcuts, as a typed one does.
    QTest::keyClick(f->windowHandle(), Qt::Key_W, Qt::AltModifier);
    QTRY_VERIFY(f->findChild<QCheckBox*>(u"chkWholeWord"_s)->isChecked());
    QVERIFY(!QApplication::activePopupWidget());
    Dialogs::clearAsked();
    // The box is empty, so the request for some text proves that Alt+F pressed Find. The check for
    // a popup after it shows that no menu opened instead.
    QTest::keyClick(f->windowHandle(), Qt::Key_F, Qt::AltModifier);
    QTRY_COMPARE(messages().size(), 1);
    QCOMPARE(messages()[0].text, u"Please enter some text to search for."_s);
    QVERIFY(!QApplication::activePopupWidget());
}

QTEST_MAIN(TestFind)
#include "tst_find.moc"
