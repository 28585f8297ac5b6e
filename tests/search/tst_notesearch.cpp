/*
 * Drives the study-note search through the main window and its dialog, and checks what the reader
 * ends up seeing. init() builds a library for the test, openWindow() fills store 0 with six known
 * pages and shows the window, and openSearch() triggers the menu item and types the text. Clicking
 * Ok runs the search; the tests then read the page recordset, the note box, the focus and the
 * recorded messages. The dialog is one shared instance that can outlive a test, so cleanup()
 * deletes it before the library.
 */
#include "DataControl.h"
#include "Dialogs.h"
#include "RichTextView.h"
#include "SampleMarking.h"
#include "SearchOpeners.h"
#include "TestSupport.h"
#include "frmMain.h"
#include "frmNoteSearch.h"
#include "modMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using platform::Dialogs;
using platform::RecordStore::Page;
using testsupport::messages;

namespace {

// Six pages "Collection 0 page n"; notes on pages 2, 4, 5 and 6.
std::vector<Page> pagesWithNotes()
{
    // "passover" is on pages 2 and 5 in different letter case and "Noah" on 4 and 6, so a search
    // must choose the first of two matches. Pages 1 and 3 have null notes, which must not match.
    const QVariant notes[6] = {QVariant(),           u"Remember the Passover"_s, QVariant(),
                               u"Noah's vineyard"_s, u"passover again"_s,        u"grapes, not Noah"_s};
    std::vector<Page> pages;
    // Pages count from 1 and the array from 0, so page 2 takes notes[1].
    for (int n = 1; n <= 6; ++n)
        pages.push_back({n, u"Collection 0 page %1"_s.arg(n), notes[n - 1]});
    return pages;
}

int currentPage(frmMain& w)
{
    // Reads the position of the data control, not the text on screen, so a move of the records and
    // the redrawing of the page can be checked apart.
    return viewer::controls(w).data(0).recordset().field(u"index"_s).toInt();
}

} // namespace

class TestNoteSearch : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void criteria_data();
    void criteria();
    void dialog();
    void findsTheFirstNote_data();
    void findsTheFirstNote();
    void notesAlreadyShown();
    void notFound();
    void outsideTheFoundPages();
    void amongTheFoundPages();
    void rejectedCriteria();
    void cancel();
    void inEveryCollection_data();
    void inEveryCollection();
    void ownLetters();

private:
    // The caller owns the window. Tests keep it in a local, so it is destroyed before cleanup()
    // resets m_lib.
    std::unique_ptr<frmMain> openWindow();
    // Returns a pointer the caller does not own, or null when no dialog came up.
    frmNoteSearch* openSearch(frmMain& w, const QString& text);

    std::unique_ptr<testsupport::Library> m_lib;
};

void TestNoteSearch::init()
{
    // A new library for each test, so that found mode or a changed record source does not carry
    // over into the next one.
    m_lib = std::make_unique<testsupport::Library>();
    QVERIFY(m_lib->isValid());
    // The openers are registered on this library's state, so this has to be repeated for each new
    // library.
    search::RegisterOpeners(m_lib->state());
}

void TestNoteSearch::cleanup()
{
    // Tests such as notFound() leave the dialog open. Where it has closed already, instance() is
    // null and the delete does nothing.
    delete frmNoteSearch::instance();
    m_lib.reset();
}

std::unique_ptr<frmMain> TestNoteSearch::openWindow()
{
    // The store must be written before the window is opened over the library.
    m_lib->makeStore(0, pagesWithNotes());
    auto w = m_lib->openWindow();
    // Without show() the isVisible() checks on child widgets would fail, since a child is visible
    // only when its window is.
    w->show();
    // Drops whatever was asked while opening, so that message counts in the tests start from zero.
    Dialogs::clearAsked();
    return w;
}

frmNoteSearch* TestNoteSearch::openSearch(frmMain& w, const QString& text)
{
    viewer::controls(w).mnuSearch(int(modMain::SearchItem::FindInNotes))->trigger();
    frmNoteSearch* f = frmNoteSearch::instance();
    // QVERIFY cannot be used in a function that returns a value, so a missing dialog is handed
    // back as null and the caller checks it.
    if (f)
        f->txtNoteSearch()->setText(text);
    return f;
}

void TestNoteSearch::criteria_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("criteria");
    QTest::newRow("plain") << u"passover"_s << u"note like '*passover*'"_s;
    // A single quote would end the SQL literal, so it is doubled: Noah's becomes Noah''s between
    // the wildcards.
    QTest::newRow("apostrophe") << u"Noah's"_s << u"note like '*Noah''s*'"_s;
    QTest::newRow("quote alone") << u"'"_s << u"note like '*''*'"_s;
}

void TestNoteSearch::criteria()
{
    QFETCH(QString, text);
    QFETCH(QString, criteria);
    QCOMPARE(search::NoteCriteria(text), criteria);
}

void TestNoteSearch::dialog()
{
    auto w = openWindow();
    QVERIFY(viewer::controls(*w).mnuSearch(int(modMain::SearchItem::FindInNotes))->isEnabled());
    QVERIFY(viewer::controls(*w).mnuText(int(modMain::TextItem::FindInNotes))->isEnabled());
    // Opened here from the text menu and further down from the search menu; both must lead to the
    // same dialog.
    viewer::controls(*w).mnuText(int(modMain::TextItem::FindInNotes))->trigger();
    frmNoteSearch* f = frmNoteSearch::instance();
    QVERIFY(f);
    QVERIFY(f->isVisible());
    QCOMPARE(f->windowTitle(), u"Search Notes"_s);
    QCOMPARE(f->accessibleName(), u"Search Notes"_s);
    QCOMPARE(f->txtNoteSearch()->objectName(), u"txtNoteSearch"_s);
    QCOMPARE(f->txtNoteSearch()->accessibleName(), u"Enter text to look for on this database's notes."_s);
    QCOMPARE(f->lblNoteSearch()->text(), u"Enter text to look for on this database's notes."_s);
    QCOMPARE(f->cmdNoteSearch(0)->objectName(), u"cmdNoteSearch_0"_s);
    QCOMPARE(f->cmdNoteSearch(0)->accessibleName(), u"Ok"_s);
    QCOMPARE(f->cmdNoteSearch(1)->accessibleName(), u"Cancel"_s);
    QVERIFY(f->cmdNoteSearch(0)->isDefault());
    // The dialog's own focusWidget() is asked, which gives an answer even when the window is not
    // the active one.
    QCOMPARE(f->focusWidget(), f->txtNoteSearch());
    // opened again: the same dialog
    viewer::controls(*w).mnuSearch(int(modMain::SearchItem::FindInNotes))->trigger();
    QCOMPARE(frmNoteSearch::instance(), f);
}

void TestNoteSearch::findsTheFirstNote_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("page");
    QTest::newRow("letter case ignored") << u"passover"_s << 2;
    // Page 6 also names Noah but without the apostrophe, so only page 4 matches.
    QTest::newRow("apostrophe") << u"noah's"_s << 4;
    // "rapes" is found within "grapes" on page 6, which needs the wildcard in front of the text as
    // well as the one behind.
    QTest::newRow("inside a word") << u"rapes"_s << 6;
}

void TestNoteSearch::findsTheFirstNote()
{
    QFETCH(QString, text);
    QFETCH(int, page);
    auto w = openWindow();
    // Notes start hidden, so their showing later is the work of the search.
    QVERIFY(w->NotesHidden);
    // Twice, from different pages: the first matching page of the collection both times.
    for (int start : {5, 1}) {
        // Page 5 holds "passover again" itself, so a search going on from the current page would
        // stay at 5 or run past the end; the expected answer is 2. The round from page 1 begins
        // with the notes already shown.
        viewer::controls(*w).data(0).recordset().findFirst(u"index = %1"_s.arg(start));
        // A QPointer turns null when the dialog is deleted, which the last check of the loop waits
        // for.
        QPointer<frmNoteSearch> f = openSearch(*w, text);
        QVERIFY(f);
        f->cmdNoteSearch(frmNoteSearch::Ok)->click();
        // value(0) gives an empty entry when there is no message, where [0] would be out of range.
        QVERIFY2(messages().isEmpty(), qPrintable(messages().value(0).text));
        QCOMPARE(currentPage(*w), page);
        QCOMPARE(viewer::controls(*w).txtholytext(0)->text(), u"Collection 0 page %1"_s.arg(page));
        // The note has its own recordset, which must move along with the page.
        QCOMPARE(viewer::controls(*w).note(0).recordset().field(u"index"_s).toInt(), page);
        QCOMPARE(viewer::controls(*w).txtNote(0)->toPlainText(),
                 pagesWithNotes()[size_t(page - 1)].note.toString());
        // the study notes shown, the focus in the note box, the dialog gone
        QVERIFY(!w->NotesHidden);
        QVERIFY(viewer::controls(*w).txtNote(0)->isVisible());
        QCOMPARE(w->focusWidget(), viewer::controls(*w).txtNote(0));
        // The shared instance is cleared at once, while the object itself may go later through the
        // event loop; hence the plain check here and the waiting one below.
        QVERIFY(frmNoteSearch::instance() == nullptr);
        // No override cursor may be left on the application once the search is over.
        QVERIFY(QApplication::overrideCursor() == nullptr);
        QTRY_VERIFY(f.isNull());
    }
}

void TestNoteSearch::notesAlreadyShown()
{
    auto w = openWindow();
    viewer::controls(*w).cmdMain(int(modMain::MainButton::StudyNote))->click();
    QVERIFY(!w->NotesHidden);
    // Moves the focus out of the note box, so that finding it there afterwards proves the search
    // put it there.
    viewer::controls(*w).txtholytext(0)->setFocus();
    // The whole phrase occurs only on page 5, in small letters.
    frmNoteSearch* f = openSearch(*w, u"PASSOVER AGAIN"_s);
    QVERIFY(f);
    f->cmdNoteSearch(frmNoteSearch::Ok)->click();
    QCOMPARE(currentPage(*w), 5);
    QVERIFY(!w->NotesHidden);
    QVERIFY(viewer::controls(*w).txtNote(0)->isVisible());
    // The button must still offer to hide the notes: a search that toggled them instead of showing
    // them would have closed the box.
    QCOMPARE(viewer::controls(*w).cmdMain(int(modMain::MainButton::StudyNote))->text(),
             u"Hide Study &Note"_s);
    QCOMPARE(w->focusWidget(), viewer::controls(*w).txtNote(0));
}

void TestNoteSearch::notFound()
{
    auto w = openWindow();
    // Starts on page 3 rather than the first page, so that a jump to the start or a lost position
    // would be noticed.
    viewer::controls(*w).data(0).recordset().findFirst(u"index = 3"_s);
    frmNoteSearch* f = openSearch(*w, u"Moses"_s);
    QVERIFY(f);
    f->cmdNoteSearch(frmNoteSearch::Ok)->click();
    QCOMPARE(messages().size(), 1);
    QCOMPARE(messages()[0].text, u"Text not found in your notes for this database."_s);
    QCOMPARE(messages()[0].icon, Dialogs::Icon::Information);
    // The dialog stays open after a miss, and neither the page nor the note recordset moves.
    QCOMPARE(frmNoteSearch::instance(), f);
    QVERIFY(f->isVisible());
    QCOMPARE(currentPage(*w), 3);
    QCOMPARE(viewer::controls(*w).note(0).recordset().field(u"index"_s).toInt(), 3);
    QVERIFY(w->NotesHidden);
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void TestNoteSearch::outsideTheFoundPages()
{
    auto w = openWindow();
    // Found-page mode over pages 1 and 3; the note holding "Noah's" is on page 4.
    viewer::controls(*w).data(0).setRecordSource(
        u"SELECT holytext,index FROM holytext WHERE holytext like \"*page 1*\" OR holytext like \"*page 3*\""_s);
    // refresh() runs the new query; found mode is then set by hand, giving the state of a page
    // search without running one.
    viewer::controls(*w).data(0).refresh();
    m_lib->state().SetFoundMode(true);
    viewer::controls(*w).data(0).recordset().findFirst(u"index = 3"_s);
    frmNoteSearch* f = openSearch(*w, u"Noah's"_s);
    QVERIFY(f);
    f->cmdNoteSearch(frmNoteSearch::Ok)->click();
    QVERIFY(messages().isEmpty());
    // The page shown is the note's page, among all pages again.
    QCOMPARE(currentPage(*w), 4);
    QCOMPARE(viewer::controls(*w).txtholytext(0)->text(), u"Collection 0 page 4"_s);
    QCOMPARE(viewer::controls(*w).txtNote(0)->toPlainText(), u"Noah's vineyard"_s);
    QCOMPARE(viewer::controls(*w).pnlPage()->text(), u"Page: 4 of 201    (This page has a STUDY NOTE)"_s);
    QVERIFY(!m_lib->state().FoundMode(0));
    // Two records were loaded in found mode; six shows that the full set was loaded again.
    QCOMPARE(viewer::controls(*w).data(0).recordset().recordCount(), 6);
    QVERIFY(!viewer::controls(*w).cmdMain(int(modMain::MainButton::NextFound))->isEnabled());
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void TestNoteSearch::amongTheFoundPages()
{
    auto w = openWindow();
    // The counterpart of outsideTheFoundPages(): page 4 is among the found pages, so the search
    // can go there without leaving them.
    viewer::controls(*w).data(0).setRecordSource(
        u"SELECT holytext,index FROM holytext WHERE holytext like \"*page 1*\" OR holytext like \"*page 4*\""_s);
    viewer::controls(*w).data(0).refresh();
    m_lib->state().SetFoundMode(true);
    frmNoteSearch* f = openSearch(*w, u"vineyard"_s);
    QVERIFY(f);
    f->cmdNoteSearch(frmNoteSearch::Ok)->click();
    QCOMPARE(currentPage(*w), 4);
    // Found mode stays on and the set keeps its two records.
    QVERIFY(m_lib->state().FoundMode(0));
    QCOMPARE(viewer::controls(*w).data(0).recordset().recordCount(), 2);
}

void TestNoteSearch::rejectedCriteria()
{
    auto w = openWindow();
    // The bracket opens a character list that is not closed, so the pattern is invalid and the
    // query fails instead of matching nothing.
    QPointer<frmNoteSearch> f = openSearch(*w, u"[x"_s);
    QVERIFY(f);
    f->cmdNoteSearch(frmNoteSearch::Ok)->click();
    QCOMPARE(messages().size(), 1);
    QVERIFY2(messages()[0].text.startsWith(u"Error in Note Search: \n\n"_s), qPrintable(messages()[0].text));
    // The message must go on past the fixed heading, so that the reason is given too.
    QVERIFY(messages()[0].text.size() > u"Error in Note Search: \n\n"_s.size());
    QCOMPARE(messages()[0].icon, Dialogs::Icon::None);
    // Unlike a miss, an error closes the dialog.
    QVERIFY(frmNoteSearch::instance() == nullptr);
    QCOMPARE(currentPage(*w), 1);
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void TestNoteSearch::cancel()
{
    auto w = openWindow();
    QPointer<frmNoteSearch> f = openSearch(*w, u"passover"_s);
    QVERIFY(f);
    QTest::keyClick(f, Qt::Key_Escape);
    QVERIFY(frmNoteSearch::instance() == nullptr);
    QCOMPARE(currentPage(*w), 1);
    QVERIFY(w->NotesHidden);
    // Waits until the first dialog is really deleted, so the second opening starts with a new one.
    QTRY_VERIFY(f.isNull());

    f = openSearch(*w, u"passover"_s);
    QVERIFY(f);
    f->cmdNoteSearch(frmNoteSearch::Cancel)->click();
    QVERIFY(frmNoteSearch::instance() == nullptr);
    // Covers both ways of cancelling, as no messages were cleared in between.
    QVERIFY(messages().isEmpty());
}

void TestNoteSearch::inEveryCollection_data()
{
    QTest::addColumn<bool>("sample"); // the Zenthar's store holds the builder's stand-in text
    QTest::newRow("texts") << false;
    QTest::newRow("the Zenthar's sample text said as such") << true;
}

void TestNoteSearch::inEveryCollection()
{
    QFETCH(bool, sample);
    constexpr int Bible = modMain::BibleCollection;
    std::vector<Page> zenthar = pagesWithNotes();
    if (sample) {
        // Only the page text gets the marking line; the notes stay the same, so both data rows
        // find the same pages and differ in the label alone.
        for (Page& p : zenthar)
            p.text = modMain::SampleTextMarking() + u'\n' + p.text;
    }
    // Two stores are needed, so this test sets up its own window instead of calling openWindow().
    m_lib->makeStore(0, zenthar);
    // The match on page 3 is in the second line of its note, which shows that a result row quotes
    // the matching line and not the first one. Page 2 has a note that must stay out of the list.
    m_lib->makeStore(Bible,
                     {{1, u"--John\n3:16 For God so loved"_s, QVariant()},
                      {2, u"--John\n3:17 For God sent"_s, u"no such word"_s},
                      {3, u"--Acts\n1:1 The former treatise"_s, u"a line first\nthe Passover in Acts"_s}});
    auto w = m_lib->openWindow();
    w->show();
    Dialogs::clearAsked();
    QCOMPARE(viewer::controls(*w).tabMain()->currentIndex(), 0);

    frmNoteSearch* f = openSearch(*w, u"passover"_s);
    QVERIFY(f);
    QCOMPARE(f->chkEveryCollection()->accessibleName(), u"in every collection"_s);
    QVERIFY(!f->chkEveryCollection()->isChecked());
    QVERIFY(!f->lstNotes()->isVisible());
    f->chkEveryCollection()->setChecked(true);
    f->cmdNoteSearch(frmNoteSearch::Ok)->click();
    QVERIFY(messages().isEmpty());
    QVERIFY(f->lstNotes()->isVisible());
    const QString zen = u"The Zenthar"_s + (sample ? u" (sample text)"_s : QString());
    QStringList rows;
    for (int i = 0; i < f->lstNotes()->count(); ++i)
        rows << f->lstNotes()->item(i)->text();
    // Collections come in order and pages in order within them. Only the Bible's row carries a
    // verse reference.
    QCOMPARE(rows,
             (QStringList{zen + u", page 2: Remember the Passover"_s, zen + u", page 5: passover again"_s,
                          u"The Bible, page 3, Acts 1:1: the Passover in Acts"_s}));
    // Nothing moved yet: the Zenthar is shown still.
    QCOMPARE(viewer::controls(*w).tabMain()->currentIndex(), 0);

    // The Bible's row, by Enter: its page with its note, as the search shows the first.
    f->lstNotes()->setCurrentRow(2);
    QTest::keyClick(f->lstNotes(), Qt::Key_Return);
    QCOMPARE(viewer::controls(*w).tabMain()->currentIndex(), Bible);
    QCOMPARE(viewer::controls(*w).data(Bible).recordset().field(u"index"_s).toInt(), 3);
    QCOMPARE(viewer::controls(*w).txtNote(Bible)->toPlainText(), u"a line first\nthe Passover in Acts"_s);
    // Deferred deletion waits for an event loop that the test does not return to here, so it is
    // carried out by hand before the dialog is opened again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!frmNoteSearch::instance());

    // A text in no note says so and the dialog stays.
    f = openSearch(*w, u"Moses"_s);
    // Ticked again, since this is a new dialog object.
    f->chkEveryCollection()->setChecked(true);
    f->cmdNoteSearch(frmNoteSearch::Ok)->click();
    QCOMPARE(messages().size(), 1);
    QCOMPARE(messages()[0].text, u"Text not found in your notes in any collection."_s);
    QCOMPARE(frmNoteSearch::instance(), f);
}

// The dialog's letters are its own, though the main window has an Edit menu on Alt+E and this is
// a tool window above it.
void TestNoteSearch::ownLetters()
{
    auto w = openWindow();
    frmNoteSearch* f = openSearch(*w, QString());
    QVERIFY(f);
    // Shortcuts go to the active window, so the key may be sent only once the dialog is active.
    QVERIFY(QTest::qWaitForWindowActive(f));
    QVERIFY(!f->chkEveryCollection()->isChecked());
    // Sent to the window handle rather than to a widget, so that the key passes through shortcut
    // handling as a real one does.
    QTest::keyClick(f->windowHandle(), Qt::Key_E, Qt::AltModifier);
    QTRY_VERIFY(f->chkEveryCollection()->isChecked());
    // An open popup would mean that the main window's menu had taken the key.
    QVERIFY(!QApplication::activePopupWidget());
    QVERIFY2(testsupport::buttonsWithoutOwnLetter(f).isEmpty(),
             qPrintable(testsupport::buttonsWithoutOwnLetter(f).join(u'\n')));
}

// Supplies main() with a QApplication. The moc file is included below because the Q_OBJECT class
// is declared in this source file.
QTEST_MAIN(TestNoteSearch)
#include "tst_notesearch.moc"
