#include "DataControl.h"
#include "DesktopColors.h"
#include "Dialogs.h"
#include "LibraryFixture.h"
#include "RichTextView.h"
#include "SearchOpeners.h"
#include "TestSupport.h"
#include "Twips.h"
#include "VerseLines.h"
#include "frmFoundVerses.h"
#include "frmHolyTextFind.h"
#include "frmIndex.h"
#include "frmMain.h"
#include "frmQuery.h"
#include "frmSearchAll.h"
#include "modMain.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeWidget>

#include <algorithm>
#include <array>
#include <memory>

using namespace Qt::StringLiterals;
using platform::Dialogs;
using testsupport::messages;

// On the main window: the whole-words box of the query, the place in the found pages on the status
// line, and the Found Verses window listing, showing and copying the verses of the found pages.
class TestFrmFoundVerses : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void wholeWordsOfTheQuery();
    void apostropheAsTypedHighlighted();
    void foundPlaceOnTheStatusLine();
    void listsTheFoundVerses();
    void closedLetsGoOfItsRows_data();
    void closedLetsGoOfItsRows();
    void placedBesideTheMainWindow_data();
    void placedBesideTheMainWindow();
    void keptClearOfTheVerse_data();
    void keptClearOfTheVerse();
    void keepsOffTheVerseItShows();
    void showsTheVersePage();
    void copiesWithReferences();
    void withoutFoundPages();
    void wordsInDifferentVerses();
    void countsInTheIndexAndSearchAll();
    void manyPagesListedOffTheWindowsThread();

private:
    void runQuery(int collection, const QStringList& words, bool whole, const QString& join = u"AND"_s);
    viewer::MainWindowControls ctl() const { return viewer::controls(*m_main); }
    modMain::State& state() const { return m_lib->state(); }
    std::unique_ptr<testsupport::Library> m_lib;
    std::unique_ptr<frmMain> m_main;
};

namespace {
constexpr int Bible = modMain::BibleCollection;

QColor colourAt(platform::RichTextView* view, int position)
{
    QTextCursor c(view->document());
    c.setPosition(position + 1);
    return c.charFormat().foreground().color();
}

// Style k as the page draws it: its default hue made readable on the desktop's page.
QColor styleColour(const modMain::State& state, int k)
{
    return modMain::SearchWordColor(state.Settings, k,
                                    modMain::PageBackColor(state.Settings, QApplication::palette()));
}

int currentPage(frmMain& m, int t)
{
    return viewer::controls(m).data(t).recordset().field(u"index"_s).toInt();
}
} // namespace

void TestFrmFoundVerses::init()
{
    m_lib = std::make_unique<testsupport::Library>();
    QVERIFY(m_lib->isValid());
    search::RegisterOpeners(m_lib->state());
    fixture::MakeLibrary(*m_lib);
    // Collection 0: a word inside a longer one, and a typeset apostrophe.
    m_lib->makeStore(0, {{1, u"Title\n\nThe disgrace of it.\n\nPharaoh\u2019s grace."_s, QVariant()},
                         {2, u"Nothing here but disgraceful.\n\nAnd more."_s, QVariant()},
                         {3, u"Grace alone."_s, QVariant()}});
    m_main = m_lib->openWindow();
    QVERIFY(m_lib->state().DbLoaded(Bible) && m_lib->state().DbLoaded(0));
    Dialogs::clearAsked();
}

void TestFrmFoundVerses::cleanup()
{
    if (frmFoundVerses* w = frmFoundVerses::instance())
        delete w;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_main.reset();
    m_lib.reset();
}

void TestFrmFoundVerses::runQuery(int collection, const QStringList& words, bool whole, const QString& join)
{
    ctl().cmdMain(modMain::at(modMain::MainButton::Search))->click();
    frmQuery* d = frmQuery::instance();
    QVERIFY(d);
    d->cboAuthor()->setCurrentIndex(state().AuthorComboPos(collection));
    for (int i = 0; i < 7; ++i)
        d->txtQuery(i)->setText(words.value(i));
    for (int i = 0; i < 6; ++i)
        d->cboAndOr(i)->setCurrentIndex(d->cboAndOr(i)->findText(join));
    QVERIFY(d->chkWholeWord()->isVisible());
    d->chkWholeWord()->setChecked(whole);
    Dialogs::clearAsked();
    d->cmdQuery(frmQuery::OK)->click();
}

void TestFrmFoundVerses::wholeWordsOfTheQuery()
{
    runQuery(0, {u"grace"_s}, false);
    const QString anywhereSql = state().QuerySQL(0);
    QCOMPARE(ctl().data(0).recordset().recordCount(), 3);

    runQuery(0, {u"grace"_s}, true);
    // The same query text; the choice went beside it.
    QCOMPARE(state().QuerySQL(0), anywhereSql);
    QVERIFY(ctl().data(0).wholeWords());
    QCOMPARE(ctl().data(0).recordset().pageNumbers(), (std::vector<qint64>{1, 3}));
    // Highlighted only where whole: "grace" of page 1, not the one inside "disgrace".
    platform::RichTextView* view = ctl().txtholytext(0);
    const QString text = view->text();
    QCOMPARE(colourAt(view, int(text.indexOf(u" grace"_s)) + 1), styleColour(state(), 0));
    QVERIFY(colourAt(view, int(text.indexOf(u"disgrace"_s)) + 3) != styleColour(state(), 0));
    // Remembered for the collection, as the words are.
    ctl().cmdMain(modMain::at(modMain::MainButton::Search))->click();
    QVERIFY(frmQuery::instance()->chkWholeWord()->isChecked());
    frmQuery::instance()->cmdQuery(frmQuery::Cancel)->click();

    // Page 2's "disgraceful" holds no whole "disgrace".
    runQuery(0, {u"disgrace"_s}, true);
    QCOMPARE(ctl().data(0).recordset().pageNumbers(), std::vector<qint64>{1});
}

void TestFrmFoundVerses::apostropheAsTypedHighlighted()
{
    runQuery(0, {u"pharaoh's"_s}, false);
    QVERIFY(messages().isEmpty());
    QCOMPARE(ctl().data(0).recordset().pageNumbers(), std::vector<qint64>{1});
    platform::RichTextView* view = ctl().txtholytext(0);
    const int at = int(view->text().indexOf(u"Pharaoh\u2019s"_s));
    QCOMPARE(colourAt(view, at), styleColour(state(), 0));
    QCOMPARE(colourAt(view, at + 8), styleColour(state(), 0)); // the s after the mark

    // Find on this page, typed with ': the selection stays when no other word is highlighted.
    state().setSearchWord(0, QString());
    ctl().txtholytext(0)->setSelStart(0);
    frmHolyTextFind* f = frmHolyTextFind::Open(state(), 0);
    f->txtHolytextFind()->setText(u"Pharaoh's grace"_s);
    f->cmdHolyTextFind(frmHolyTextFind::Find)->click();
    QVERIFY(messages().isEmpty());
    QCOMPARE(view->selStart(), at);
    QCOMPARE(view->selLength(), 15);
}

void TestFrmFoundVerses::foundPlaceOnTheStatusLine()
{
    QCOMPARE(ctl().foundPlaceText(), QString());
    runQuery(Bible, {u"peace"_s}, false);
    const int n = ctl().data(Bible).recordset().recordCount();
    QVERIFY(n > 2);
    QCOMPARE(ctl().foundPlaceText(), u"Found page 1 of %1"_s.arg(n));
    ctl().cmdMain(modMain::at(modMain::MainButton::NextFound))->click();
    QCOMPARE(ctl().foundPlaceText(), u"Found page 2 of %1"_s.arg(n));
    // The caption is the system's own still.
    QVERIFY(ctl().pnlPage()->text().startsWith(u"Page: "_s));
    // Another tab in all-pages mode says nothing; back again, the place is there.
    ctl().tabMain()->setCurrentIndex(0);
    QCOMPARE(ctl().foundPlaceText(), QString());
    ctl().tabMain()->setCurrentIndex(Bible);
    QCOMPARE(ctl().foundPlaceText(), u"Found page 2 of %1"_s.arg(n));
    ctl().cmdMain(modMain::at(modMain::MainButton::Reset))->click();
    QCOMPARE(ctl().foundPlaceText(), QString());
}

void TestFrmFoundVerses::listsTheFoundVerses()
{
    runQuery(Bible, {u"peace"_s, u"mercy"_s}, false, u"OR"_s);
    ctl().mnuFoundVerses()->trigger();
    frmFoundVerses* w = frmFoundVerses::instance();
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->windowTitle(), u"Found Verses"_s);
    QCOMPARE(ctl().mnuFoundVerses()->shortcut(), QKeySequence(u"Ctrl+Shift+V"_s));

    // Every verse of the fixture names its reference in its text: each row must be one that holds a
    // word, and every such verse of the found pages must be there.
    int expected = 0;
    for (const auto& p : fixture::BiblePages()) {
        for (const QString& line : p.text.split(u'\n'))
            expected += line.contains(u" peace "_s) || line.contains(u" mercy "_s);
    }
    const search::FoundVerseList& list = w->model().list();
    QCOMPARE(int(list.rows.size()), expected);
    QCOMPARE(list.verses, expected);
    QCOMPARE(list.pages, ctl().data(Bible).recordset().recordCount());
    QCOMPARE(list.pagesWithVerse, list.pages);
    QCOMPARE(w->lblCounts()->text(), u"The Bible: %1 verses on %2 pages"_s.arg(expected).arg(list.pages));
    QCOMPARE(w->lblCounts()->accessibleName(), w->lblCounts()->text());
    for (const search::FoundVerse& v : list.rows) {
        const QString text = search::VerseText(v);
        // The verse's tag names its book as the store does, the reference as readers write it.
        QVERIFY2(text.startsWith(u'['), qPrintable(text));
        const QString tag = text.mid(1, text.indexOf(u']') - 1);
        const qsizetype blank = tag.lastIndexOf(u' ');
        QCOMPARE(modMain::ReaderBookName(tag.left(blank)) + tag.mid(blank), v.verse.reference);
        QVERIFY(text.contains(u"peace"_s) || text.contains(u"mercy"_s));
    }
    // A screen reader reads each row: its reference, then its words.
    QAccessibleInterface* acc = QAccessible::queryAccessibleInterface(w->lstVerses());
    QVERIFY(acc);
    const QModelIndex first = w->model().index(0);
    QCOMPARE(first.data(Qt::AccessibleTextRole).toString(), search::VerseLine(list.rows.front()));
    QVERIFY(w->lstVerses()->uniformItemSizes());
    // A row too long for its line reads whole on hover.
    QCOMPARE(first.data(Qt::ToolTipRole).toString(), search::VerseLine(list.rows.front()));
    // Opened beside the main window where there is room, never over it otherwise than beside.
    QVERIFY(w->screen()->availableGeometry().contains(w->frameGeometry()));
    // A picture of the window for a look, when asked for (as the fitting suite saves its windows).
    if (const QString dir = qEnvironmentVariable("OSEARCH_TEST_GRAB_DIR"); !dir.isEmpty())
        w->grab().save(dir + u"/frmFoundVerses.png"_s);
}

void TestFrmFoundVerses::closedLetsGoOfItsRows_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Close") << u"close"_s;
    QTest::newRow("Escape") << u"escape"_s;
    QTest::newRow("the frame's button") << u"frame"_s;
}

// However it is closed, the window holds no rows until it is opened again, which lists afresh.
void TestFrmFoundVerses::closedLetsGoOfItsRows()
{
    QFETCH(QString, how);
    runQuery(Bible, {u"peace"_s}, false);
    ctl().mnuFoundVerses()->trigger();
    frmFoundVerses* w = frmFoundVerses::instance();
    QVERIFY(w && w->isVisible());
    const size_t rows = w->model().list().rows.size();
    QVERIFY(rows > 0);
    if (how == u"close")
        w->cmdFoundVerses(frmFoundVerses::Close)->click();
    else if (how == u"escape")
        QTest::keyClick(w->lstVerses(), Qt::Key_Escape);
    else
        w->close();
    QVERIFY(!w->isVisible());
    QCOMPARE(w->model().rowCount(), 0);
    QCOMPARE(w->model().list().rows.size(), size_t(0));
    ctl().mnuFoundVerses()->trigger();
    QCOMPARE(frmFoundVerses::instance(), w);
    QCOMPARE(w->model().list().rows.size(), rows);
    QCOMPARE(w->model().rowCount(), int(rows));
    // Its view, whose layout was let go with the rows, lists them again one under another.
    QListView* view = w->lstVerses();
    QCOMPARE(view->viewMode(), QListView::ListMode);
    QCOMPARE(view->flow(), QListView::TopToBottom);
    QVERIFY(!view->isWrapping());
    QVERIFY(!view->dragEnabled());
    QCOMPARE(view->movement(), QListView::Static);
    QCOMPARE(view->currentIndex().row(), 0);
    const QRect first = view->visualRect(w->model().index(0));
    QVERIFY(rows >= 2);
    const QRect second = view->visualRect(w->model().index(1));
    QVERIFY(!first.isEmpty());
    QCOMPARE(second.left(), first.left());
    QCOMPARE(second.top(), first.bottom() + 1);
}

void TestFrmFoundVerses::placedBesideTheMainWindow_data()
{
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("expected"); // on a screen of 1920 x 1080
    QTest::newRow("room on the right")
        << QRect(0, 100, 1000, 700) << QSize(720, 420) << QRect(1000, 100, 720, 420);
    QTest::newRow("room on the left only")
        << QRect(900, 100, 1000, 700) << QSize(720, 420) << QRect(180, 100, 720, 420);
    QTest::newRow("some room on each side: the wider, narrowed")
        << QRect(400, 0, 1100, 1080) << QSize(720, 420) << QRect(1500, 0, 420, 420);
    QTest::newRow("hardly any room: over the far side")
        << QRect(96, 54, 1728, 972) << QSize(720, 420) << QRect(1920 - 720, 54, 720, 420);
    QTest::newRow("near the bottom: kept on the screen")
        << QRect(0, 900, 1000, 700) << QSize(720, 420) << QRect(1000, 660, 720, 420);
    QTest::newRow("taller than the screen")
        << QRect(0, 0, 1024, 768) << QSize(720, 1200) << QRect(1024, 0, 720, 1080);
}

// Found Verses shows a verse on the page: it stands beside the page, not over it.
void TestFrmFoundVerses::placedBesideTheMainWindow()
{
    QFETCH(QRect, main);
    QFETCH(QSize, size);
    QFETCH(QRect, expected);
    const QRect screen(0, 0, 1920, 1080);
    const QRect place = search::FoundVersesPlace(main, size, screen);
    QCOMPARE(place, expected);
    QVERIFY(screen.contains(place));
}

void TestFrmFoundVerses::keptClearOfTheVerse_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("verse");
    QTest::addColumn<QRect>("expected"); // on a screen of 1920 x 1080, at least 200 high
    QTest::newRow("not covered: left as it is")
        << QRect(1200, 54, 720, 420) << QRect(100, 600, 1100, 20) << QRect(1200, 54, 720, 420);
    QTest::newRow("covered near the top: moved below it")
        << QRect(1200, 54, 720, 420) << QRect(100, 200, 1700, 20) << QRect(1200, 220, 720, 420);
    QTest::newRow("covered low down: moved above it")
        << QRect(1200, 500, 720, 420) << QRect(100, 800, 1700, 20) << QRect(1200, 380, 720, 420);
    QTest::newRow("taller than the room below: cut to it")
        << QRect(1200, 54, 720, 900) << QRect(100, 500, 1700, 20) << QRect(1200, 520, 720, 560);
    QTest::newRow("no side has room: left as it is")
        << QRect(0, 0, 720, 1080) << QRect(0, 100, 1920, 900) << QRect(0, 0, 720, 1080);
}

// With no room beside the main window, Found Verses stands over the page: it moves off the verse
// it has just shown.
void TestFrmFoundVerses::keptClearOfTheVerse()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, verse);
    QFETCH(QRect, expected);
    const QRect screen(0, 0, 1920, 1080);
    const QRect clear = search::FoundVersesClearOf(frame, verse, screen, 200);
    QCOMPARE(clear, expected);
    QVERIFY(screen.contains(clear));
}

// Over a main window that fills the screen, a row shown leaves its verse in sight.
void TestFrmFoundVerses::keepsOffTheVerseItShows()
{
    runQuery(Bible, {u"light"_s}, false);
    m_main->setGeometry(m_main->screen()->availableGeometry());
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    frmFoundVerses* w = frmFoundVerses::Open(state());
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const int row = int(w->model().list().rows.size()) - 2;
    w->lstVerses()->setCurrentIndex(w->model().index(row));
    QTest::keyClick(w->lstVerses(), Qt::Key_Return);
    const QRect marked = static_cast<modMain::MainWindowApi*>(m_main.get())->markedArea(Bible);
    QVERIFY(!marked.isEmpty());
    QVERIFY2(!w->frameGeometry().intersects(marked), "Found Verses covers the verse it shows");
    QVERIFY(w->screen()->availableGeometry().contains(w->frameGeometry()));
}

void TestFrmFoundVerses::showsTheVersePage()
{
    runQuery(Bible, {u"light"_s}, false);
    const QString query = ctl().data(Bible).recordSource();
    frmFoundVerses* w = frmFoundVerses::Open(state());
    const search::FoundVerseList& list = w->model().list();
    QVERIFY(list.rows.size() > 5);
    // A verse on a later found page, reached with Enter.
    const int row = int(list.rows.size()) - 2;
    const search::FoundVerse v = list.rows[size_t(row)];
    w->lstVerses()->setCurrentIndex(w->model().index(row));
    QTest::keyClick(w->lstVerses(), Qt::Key_Return);
    QCOMPARE(currentPage(*m_main, Bible), int(v.page));
    // Among the found pages, still in found-page mode.
    QVERIFY(state().FoundMode(Bible));
    QCOMPARE(ctl().data(Bible).recordSource(), query);
    QVERIFY(ctl().foundPlaceText().startsWith(u"Found page "_s));
    // The verse number marked in the seventh style, the words in theirs.
    platform::RichTextView* view = ctl().txtholytext(Bible);
    QCOMPARE(view->text().mid(v.verse.start, v.verse.length), v.pageText.mid(v.verse.start, v.verse.length));
    QCOMPARE(colourAt(view, v.verse.start), styleColour(state(), 6));
    const int word = int(view->text().indexOf(u"light"_s, v.verse.start));
    QCOMPARE(colourAt(view, word), styleColour(state(), 0));
    // A double click on the first row goes back to the first found page.
    w->lstVerses()->scrollToTop();
    const QRect r = w->lstVerses()->visualRect(w->model().index(0));
    QTest::mouseClick(w->lstVerses()->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(w->lstVerses()->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(currentPage(*m_main, Bible), int(list.rows.front().page));
}

void TestFrmFoundVerses::copiesWithReferences()
{
    runQuery(Bible, {u"garden"_s}, false);
    frmFoundVerses* w = frmFoundVerses::Open(state());
    const search::FoundVerseList& list = w->model().list();
    QVERIFY(list.rows.size() >= 3);
    QItemSelectionModel* sel = w->lstVerses()->selectionModel();
    sel->select(w->model().index(2), QItemSelectionModel::Select);
    sel->select(w->model().index(0), QItemSelectionModel::ClearAndSelect);
    sel->select(w->model().index(2), QItemSelectionModel::Select);
    w->cmdFoundVerses(frmFoundVerses::Copy)->click();
    const QString expected = list.rows[0].verse.reference + u' ' + search::VerseText(list.rows[0]) + u'\n' +
                             list.rows[2].verse.reference + u' ' + search::VerseText(list.rows[2]);
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
}

void TestFrmFoundVerses::withoutFoundPages()
{
    frmFoundVerses* w = frmFoundVerses::Open(state());
    QCOMPARE(w->model().rowCount(), 0);
    QCOMPARE(w->lblCounts()->text(), u"No found pages: run a query first."_s);
    QVERIFY(!w->cmdFoundVerses(frmFoundVerses::ShowPage)->isEnabled());
}

void TestFrmFoundVerses::wordsInDifferentVerses()
{
    // Each verse of the fixture holds one word: no verse holds both.
    runQuery(Bible, {u"peace"_s, u"mercy"_s}, false);
    const int pages = ctl().data(Bible).recordset().recordCount();
    QVERIFY(pages > 0);
    frmFoundVerses* w = frmFoundVerses::Open(state());
    QVERIFY(!w->chkApart()->isChecked());
    QCOMPARE(w->chkApart()->accessibleName(), u"Also list pages whose words are in different verses"_s);
    QCOMPARE(w->model().rowCount(), 0);
    QVERIFY(!w->cmdFoundVerses(frmFoundVerses::ShowPage)->isEnabled());
    const QString counts =
        u"The Bible: 0 verses on 0 pages; %1 more pages hold the words in different verses"_s.arg(pages);
    QCOMPARE(w->lblCounts()->text(), counts);

    // The choice brings back the verses of those pages, each with one of the words.
    w->chkApart()->setChecked(true);
    QVERIFY(w->model().rowCount() > pages);
    QCOMPARE(w->lblCounts()->text(), counts);
    QVERIFY(w->cmdFoundVerses(frmFoundVerses::ShowPage)->isEnabled());
    for (const search::FoundVerse& v : w->model().list().rows) {
        QVERIFY(!v.alone);
        QVERIFY(search::VerseText(v).contains(u"peace"_s) || search::VerseText(v).contains(u"mercy"_s));
    }
    QVERIFY(w->model().index(0).data(Qt::AccessibleTextRole).toString().contains(u"(some of the words)"_s));
    const int row = w->model().rowCount() - 1;
    QVERIFY(w->ShowVerse(row));
    QCOMPARE(currentPage(*m_main, Bible), int(w->model().list().rows[size_t(row)].page));

    // Remembered for the next opening, and the next start.
    const int rows = w->model().rowCount();
    delete w;
    QVERIFY(frmFoundVerses::ListApart());
    w = frmFoundVerses::Open(state());
    QVERIFY(w->chkApart()->isChecked());
    QCOMPARE(w->model().rowCount(), rows);
    w->chkApart()->setChecked(false);
    QCOMPARE(w->model().rowCount(), 0);
    QVERIFY(!frmFoundVerses::ListApart());
}

void TestFrmFoundVerses::countsInTheIndexAndSearchAll()
{
    runQuery(Bible, {u"peace"_s}, false);
    const search::FoundVerseList list = frmFoundVerses::Open(state())->model().list();
    delete frmFoundVerses::instance();
    QVERIFY(list.verses > list.pages); // the fixture's pages hold the word in several verses

    frmIndex* index = frmIndex::Open(state());
    QVERIFY(index);
    QCOMPARE(index->lblCounts()->text(), search::VerseCountText(list));
    QCOMPARE(index->lblCounts()->text(), u"%1 verses on %2 pages"_s.arg(list.verses).arg(list.pages));
    index->CmdIndex_Click(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    frmSearchAll* all = frmSearchAll::Open(state());
    all->txtQuery(0)->setText(u"peace"_s);
    QVERIFY(all->SearchAllCollections());
    QTreeWidgetItem* row = nullptr;
    for (int i = 0; i < all->lstResults()->topLevelItemCount(); ++i)
        if (all->lstResults()->topLevelItem(i)->data(0, frmSearchAll::CollectionRole).toInt() == Bible)
            row = all->lstResults()->topLevelItem(i);
    QVERIFY(row);
    QCOMPARE(row->text(frmSearchAll::CountColumn), QString::number(list.pages));
    QTRY_COMPARE(row->text(frmSearchAll::VersesColumn), QString::number(list.verses));
    all->cmdSearchAll_Click(frmSearchAll::Close);
}

// Found pages too many to list within a frame are listed off the window's thread: the window shows
// at once, then the same rows and counts as the plain function gives; so do the index's counts and
// Search All's. A list asked for before a close is dropped when it comes.
void TestFrmFoundVerses::manyPagesListedOffTheWindowsThread()
{
    m_main.reset();
    std::vector<platform::RecordStore::Page> pages;
    for (int p = 1; p <= 1500; ++p)
        pages.push_back({p,
                         p % 3 == 0
                             ? u"Grace %1 first.\n\nNone %1 here.\n\nThird grace and peace %1."_s.arg(p)
                             : u"Peace %1.\n\nMore grace %1."_s.arg(p),
                         QVariant()});
    m_lib->makeStore(0, pages);
    m_main = m_lib->openWindow();
    ctl().tabMain()->setCurrentIndex(0);
    runQuery(0, {u"grace"_s, u"peace"_s}, false);
    platform::DataControl& data = ctl().data(0);
    QCOMPARE(data.recordset().recordCount(), 1500);
    std::array<QString, modMain::QueryWordCount> words;
    std::copy(std::begin(state().SearchWord()), std::end(state().SearchWord()), words.begin());
    const search::FoundVerseList expected =
        search::FindVerses(data.databaseName(), 0, data.recordset().pageNumbers(),
                           search::VerseQuery(data.recordSource(), data.wholeWords(), words));
    QCOMPARE(expected.verses, 500);
    const QString counts = u"%1: %2"_s.arg(modMain::AuthorName[0], search::VerseCountText(expected));

    ctl().mnuFoundVerses()->trigger();
    frmFoundVerses* w = frmFoundVerses::instance();
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->model().rowCount(), 0);
    // Closed before the list came: it is not taken when it does.
    w->cmdFoundVerses(frmFoundVerses::Close)->click();
    QTest::qWait(300);
    QCOMPARE(w->model().rowCount(), 0);
    QVERIFY(w->lblCounts()->text().isEmpty());

    ctl().mnuFoundVerses()->trigger();
    QTRY_COMPARE(w->lblCounts()->text(), counts);
    const search::FoundVerseList& list = w->model().list();
    QCOMPARE(list.pages, expected.pages);
    QCOMPARE(list.verses, expected.verses);
    QCOMPARE(list.pagesWithVerse, expected.pagesWithVerse);
    QCOMPARE(list.pagesWithoutVerse, expected.pagesWithoutVerse);
    QCOMPARE(list.rows.size(), size_t(expected.verses)); // the words apart are not listed unless asked
    for (size_t i = 0; i < list.rows.size(); ++i)
        QCOMPARE(search::VerseLine(list.rows[i]),
                 search::VerseLine(search::ShownVerses(expected, false).rows[i]));
    QCOMPARE(w->lstVerses()->currentIndex().row(), 0);
    QVERIFY(w->cmdFoundVerses(frmFoundVerses::ShowPage)->isEnabled());
    delete w;

    frmIndex* index = frmIndex::Open(state());
    QVERIFY(index);
    QTRY_COMPARE(index->lblCounts()->text(), search::VerseCountText(expected));
    index->CmdIndex_Click(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    frmSearchAll* all = frmSearchAll::Open(state());
    all->txtQuery(0)->setText(u"grace"_s);
    all->txtQuery(1)->setText(u"peace"_s);
    all->cboAndOr(0)->setCurrentIndex(0);
    QVERIFY(all->SearchAllCollections());
    QTreeWidgetItem* row = nullptr;
    for (int i = 0; i < all->lstResults()->topLevelItemCount(); ++i)
        if (all->lstResults()->topLevelItem(i)->data(0, frmSearchAll::CollectionRole).toInt() == 0)
            row = all->lstResults()->topLevelItem(i);
    QVERIFY(row);
    QCOMPARE(row->text(frmSearchAll::CountColumn), u"1500"_s);
    QTRY_COMPARE(row->text(frmSearchAll::VersesColumn), QString::number(expected.verses));
    all->cmdSearchAll_Click(frmSearchAll::Close);
}

QTEST_MAIN(TestFrmFoundVerses)
#include "tst_frmfoundverses.moc"
