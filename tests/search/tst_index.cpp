/*
 * Checks the index of found pages, from the choice of a line's first character up to the finished
 * window. Tables of rows drive the functions that find a line's start, place the controls and read
 * the item limit. The window tests make a store, put the main window in found-page mode and
 * trigger the menu item, then read the lines, their page numbers, the messages and the record the
 * store was left on. Query and search words have to be set before the trigger, because the lines
 * are built during that call. The last two tests compare work done in parts with a plain walk made
 * in the test.
 */
#include "DataControl.h"
#include "Dialogs.h"
#include "QueryBuilder.h"
#include "RecordStore.h"
#include "RichTextView.h"
#include "SearchOpeners.h"
#include "TestSupport.h"
#include "Twips.h"
#include "frmIndex.h"
#include "frmMain.h"
#include "frmWorking.h"
#include "modMain.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <memory>

using namespace Qt::StringLiterals;
using platform::Dialogs;
using platform::RecordStore::Page;
using testsupport::messages;

namespace {

// Page n of collection 0 holds texts[n - 1]. The search words below: "alpha" first, "gamma"
// second, "findme" seventh (the find text).
const QStringList PageTexts = {
    u"Alpha beta gamma"_s,            // 1: "alpha" only in capitals, so "gamma" starts the line
    u"nothing at all"_s,              // 2
    u"gamma then alpha, once"_s,      // 3: "alpha" has the lower number, though "gamma" comes first
    u"ALPHA and GAMMA in capitals"_s, // 4: found by the query, no line
    u"the gamma ray"_s,               // 5
    u"the seventh: findme here."_s,   // 6
    u"last page"_s,                   // 7
};
// The like patterns ignore letter case and find pages 1, 3, 4, 5 and 6. The search for a line's
// start does count letter case, which is why a found page can be without a line.
const QString FoundQuery = u"SELECT holytext,index FROM holytext WHERE holytext like \"*alpha*\" OR "
                           u"holytext like \"*gamma*\" OR holytext like \"*findme*\""_s;

std::vector<Page> pagesOf(const QStringList& texts)
{
    // Pages are numbered from 1 and the list from 0, so page n takes texts[n - 1].
    std::vector<Page> pages;
    for (int n = 1; n <= texts.size(); ++n)
        pages.push_back({n, texts[n - 1], QVariant()});
    return pages;
}

// value(k) gives an empty string past the list's end, so a short list also clears the remaining
// words and an empty list clears them all.
void setWords(modMain::State& state, const QStringList& words)
{
    for (int k = 0; k < modMain::QueryWordCount; ++k)
        state.setSearchWord(k, words.value(k));
}

int currentPage(frmMain& w)
{
    return viewer::controls(w).data(0).recordset().field(u"index"_s).toInt();
}

QStringList lines(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// What the progress window shows while the index is built, sampled whenever events are let run.
class ProgressWatch : public QObject
{
public:
    ProgressWatch()
    {
        // An interval of 0 makes the timer fire each time events are processed, which is how it
        // gets a turn while the index is still being built inside one call.
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            if (frmWorking* p = modMain::WorkingWindow()) {
                const auto seen = std::make_pair(p->lblWorking->text(), p->pbWorking->value());
                if (states.isEmpty() || states.last() != seen)
                    states.append(seen);
            }
        });
        m_timer.start();
    }
    // The label's text and the bar's value, in the order seen. Equal neighbours are stored once,
    // so the list holds changes and not samples.
    QList<std::pair<QString, int>> states;

private:
    // Declared after the list so that it is destroyed first and cannot tick once the list is gone.
    QTimer m_timer;
};

} // namespace

class TestIndex : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void lineStart_data();
    void lineStart();
    void lineStartQuotesAndWholeWords_data();
    void lineStartQuotesAndWholeWords();
    void layout_data();
    void layout();
    void itemLimit_data();
    void itemLimit();

    void makeIndexFollowsFoundMode();
    void indexOfTheFoundPages();
    void theWindowHoldsItsButtonsAboveTheStatusBar_data();
    void theWindowHoldsItsButtonsAboveTheStatusBar();
    void oneItem();
    void noWordsVisitsEveryPage();
    void clickShowsTheLine();
    void goToAPage_data();
    void goToAPage();
    void nothingSelected();
    void exitShowsTheFirstPage();
    void errorWhileBuilding();
    void manyPagesLinedInParts_data();
    void manyPagesLinedInParts();
    void partsAgainstTheStores_data();
    void partsAgainstTheStores();

private:
    std::unique_ptr<frmMain> openFoundWindow(bool searchIndex = true);
    frmIndex* openIndex(frmMain& w);

    std::unique_ptr<testsupport::Library> m_lib;
    // Path of the store that collection 0 is read from, kept so that a test can change the file
    // directly with execSql.
    QString m_store;
};

// Makes no store and no window: the tests need different pages, and a store has to exist before
// the window that loads it.
void TestIndex::init()
{
    m_lib = std::make_unique<testsupport::Library>();
    QVERIFY(m_lib->isValid());
    search::RegisterOpeners(m_lib->state());
}

void TestIndex::cleanup()
{
    // Deleting a null pointer does nothing, so tests that open no index need no check. The main
    // window was a local of the test and is already gone; the library goes last because the others
    // work on its state.
    delete frmIndex::instance();
    modMain::UnloadWorking();
    m_lib.reset();
}

// Gives a shown main window in the state a query leaves it in, with the test's pages, query and
// words. The caller owns the window and has to keep it while the index is open. Pass false for
// searchIndex when a test deletes rows from the file by plain SQL.
std::unique_ptr<frmMain> TestIndex::openFoundWindow(bool searchIndex)
{
    m_store = m_lib->makeStore(0, pagesOf(PageTexts), {}, {}, searchIndex);
    auto w = m_lib->openWindow();
    w->show();
    // As a query leaves the tab.
    viewer::controls(*w).data(0).setRecordSource(FoundQuery);
    viewer::controls(*w).data(0).refresh();
    // Found-page mode also enables the menu item that openIndex triggers. A disabled action
    // ignores trigger(), and no index would open.
    m_lib->state().SetFoundMode(true);
    // The places count from 0: "alpha" is word 0, "gamma" word 1 and the find text word 6, with
    // the four between left empty.
    setWords(m_lib->state(), {u"alpha"_s, u"gamma"_s, {}, {}, {}, {}, u"findme"_s});
    Dialogs::clearAsked();
    return w;
}

// Goes through the menu item as a user would. The lines are complete when trigger() returns. The
// result is null if no window opened, so callers check it first.
frmIndex* TestIndex::openIndex(frmMain& w)
{
    viewer::controls(w).mnuTool(int(modMain::ToolItem::MakeIndex))->trigger();
    return frmIndex::instance();
}

void TestIndex::lineStart_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<int>("start");
    // Word 0 is "a", found at 7, and it wins over word 1 although "b" stands at 0.
    QTest::newRow("lowest word, not the earliest") << u"b then a"_s << QStringList{u"a"_s, u"b"_s} << 7;
    QTest::newRow("first occurrence") << u"xaxa"_s << QStringList{u"a"_s} << 1;
    QTest::newRow("letter case counts") << u"The LORD"_s << QStringList{u"lord"_s} << -1;
    // An empty string would match at 0 in any text, so the two empty words have to be passed over
    // before "c" is found at 2.
    QTest::newRow("empty words skipped") << u"abc"_s << QStringList{{}, {}, u"c"_s} << 2;
    QTest::newRow("all empty") << u"abc"_s << QStringList{} << -1;
    // "zz" is not on the page, so the search goes on past the empty words to the seventh, which
    // stands at 2.
    QTest::newRow("seventh word") << u"x find y"_s << QStringList{u"zz"_s, {}, {}, {}, {}, {}, u"find"_s}
                                  << 2;
    // 0 is a real start, so a caller has to test for >= 0 and not for a value other than zero.
    QTest::newRow("at the first character") << u"word"_s << QStringList{u"word"_s} << 0;
}

void TestIndex::lineStart()
{
    QFETCH(QString, page);
    QFETCH(QStringList, words);
    QFETCH(int, start);
    // The function takes a full array of words. Places that a row does not fill stay empty
    // strings.
    QString w[modMain::QueryWordCount];
    for (int k = 0; k < words.size(); ++k)
        w[k] = words[k];
    QCOMPARE(int(search::IndexLineStart(page, w)), start);
}

void TestIndex::lineStartQuotesAndWholeWords_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<int>("start");
    // Straight and curly quotes match each other in both directions. The start still counts in the
    // page's own text: "unto " is five characters, so the name begins at 5.
    QTest::newRow("' finds \u2019") << u"unto Pharaoh\u2019s house"_s << u"Pharaoh's"_s << false << 5;
    QTest::newRow("\u2019 finds '") << u"the Qur'\u00e1n"_s << u"Qur\u2019\u00e1n"_s << false << 4;
    QTest::newRow("\" finds \u201C") << u"say \u201CPeace\u201D"_s << u"\"Peace\""_s << false << 4;
    // The "grace" inside "disgrace" stands at 3 and is passed over. The one that stands alone
    // begins at 10.
    QTest::newRow("whole: the later whole one") << u"disgrace, grace"_s << u"grace"_s << true << 10;
    QTest::newRow("whole: none") << u"disgraceful"_s << u"grace"_s << true << -1;
    QTest::newRow("anywhere: inside a word") << u"disgraceful"_s << u"grace"_s << false << 3;
    QTest::newRow("whole: letter case still counts") << u"Grace grace"_s << u"grace"_s << true << 6;
}

void TestIndex::lineStartQuotesAndWholeWords()
{
    QFETCH(QString, page);
    QFETCH(QString, word);
    QFETCH(bool, whole);
    QFETCH(int, start);
    QString w[modMain::QueryWordCount];
    // The braces set all flags to false, so the whole-word rule holds for the first word alone.
    bool wholeWords[modMain::QueryWordCount] = {};
    w[0] = word;
    wholeWords[0] = whole;
    QCOMPARE(int(search::IndexLineStart(page, w, wholeWords)), start);
}

// The numbers follow from the pixel size. At 15 twips the list is 15360 - 20 * 15 = 15060 wide and
// the buttons stand at 11520 - 80 * 15 = 10320. At 7.5 twips the widths use 7.5, giving 14400 - 20
// * 7.5 = 14250, but the heights use 8, giving 8100 - 80 * 8 = 7460.
void TestIndex::layout_data()
{
    QTest::addColumn<double>("sw");
    QTest::addColumn<double>("sh");
    QTest::addColumn<double>("px");
    QTest::addColumn<double>("py");
    QTest::addColumn<QList<double>>("exit"); // left, top, width, height
    QTest::addColumn<QList<double>>("goTo");
    QTest::addColumn<QList<double>>("list");
    // The detail box takes four tenths of the width and three tenths of the height: 0.4 * 15360 =
    // 6144 and 0.3 * 11520 = 3456.
    QTest::addColumn<QList<double>>("detail");
    // 1024 x 768 pixels of 15 twips
    QTest::newRow("15 twips") << 15360.0 << 11520.0 << 15.0 << 15.0 << QList<double>{13755, 10320, 1455, 495}
                              << QList<double>{12200, 10320, 1455, 495}
                              << QList<double>{120, 240, 15060, 10170}
                              << QList<double>{9016, 6789, 6144, 3456};
    // 1920 x 1080 pixels of 7.5 twips: a vertical pixel counts 8
    QTest::newRow("7.5 twips") << 14400.0 << 8100.0 << 7.5 << 7.5 << QList<double>{12870, 7460, 1455, 495}
                               << QList<double>{11315, 7460, 1455, 495}
                               << QList<double>{120, 240, 14250, 7380}
                               << QList<double>{8590, 4990, 5760, 2430};
}

void TestIndex::layout()
{
    QFETCH(double, sw);
    QFETCH(double, sh);
    QFETCH(double, px);
    QFETCH(double, py);
    QFETCH(QList<double>, exit);
    QFETCH(QList<double>, goTo);
    QFETCH(QList<double>, list);
    QFETCH(QList<double>, detail);
    const search::IndexLayout l = search::ComputeIndexLayout(sw, sh, px, py);
    // qFuzzyCompare is of no use when one side is zero, so 1 is added to both sides.
    const auto check = [](const viewer::TwipsRect& r, const QList<double>& e) {
        return qFuzzyCompare(r.left + 1, e[0] + 1) && qFuzzyCompare(r.top + 1, e[1] + 1) &&
               qFuzzyCompare(r.width + 1, e[2] + 1) && qFuzzyCompare(r.height + 1, e[3] + 1);
    };
    QVERIFY(check(l.exit, exit));
    QVERIFY(check(l.goTo, goTo));
    QVERIFY(check(l.list, list));
    QVERIFY(check(l.detail, detail));
}

void TestIndex::itemLimit_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("limit");
    QTest::newRow("default text") << QVariant(u"50"_s) << 50;
    QTest::newRow("number") << QVariant(1) << 1;
    // Text that is no number and a plain zero both give 1, so an index has room for at least one
    // line whatever the setting says.
    QTest::newRow("no number") << QVariant(u"many"_s) << 1;
    QTest::newRow("zero") << QVariant(u"0"_s) << 1;
}

void TestIndex::itemLimit()
{
    QFETCH(QVariant, value);
    QFETCH(int, limit);
    QCOMPARE(search::IndexItemLimit(value), limit);
}

void TestIndex::makeIndexFollowsFoundMode()
{
    m_lib->makeStore(0, pagesOf(PageTexts));
    auto w = m_lib->openWindow();
    QAction* makeIndex = viewer::controls(*w).mnuTool(int(modMain::ToolItem::MakeIndex));
    QVERIFY(!makeIndex->isEnabled());
    // The item follows the mode at once, with no query run and no change of tab.
    m_lib->state().SetFoundMode(true);
    QVERIFY(makeIndex->isEnabled());
    // A tab change leaves it as it was.
    viewer::controls(*w).tabMain()->setCurrentIndex(1);
    viewer::controls(*w).tabMain()->setCurrentIndex(0);
    QVERIFY(makeIndex->isEnabled());
    // Reset ends found-page mode, and the menu item has to go grey with it.
    viewer::controls(*w).cmdMain(int(modMain::MainButton::Reset))->click();
    QVERIFY(!makeIndex->isEnabled());
}

void TestIndex::indexOfTheFoundPages()
{
    auto w = openFoundWindow();
    QCOMPARE(viewer::controls(*w).data(0).recordset().recordCount(), 5); // pages 1, 3, 4, 5, 6
    // Starts from the last found page, so the index has to go back to the first one by itself or
    // it would miss lines.
    viewer::controls(*w).data(0).recordset().moveLast();

    ProgressWatch watch;
    QPointer<frmIndex> f = openIndex(*w);
    QVERIFY(f);
    QCOMPARE(lines(f->lstIndex()),
             (QStringList{u"gamma"_s, u"alpha, once"_s, u"gamma ray"_s, u"findme here."_s}));
    // Page 4 was found by the query but has the words in capitals alone, so it gets no line. The
    // lines and the page numbers run side by side: row i belongs to IndexPages()[i].
    QCOMPARE(f->IndexPages(), (QList<int>{1, 3, 5, 6}));
    // each line ends with its page's last character
    for (int i = 0; i < f->IndexPages().size(); ++i)
        QVERIFY(PageTexts[f->IndexPages()[i] - 1].endsWith(f->lstIndex()->item(i)->text()));

    QVERIFY(f->isVisible());
    QVERIFY(f->isMaximized());
    QVERIFY(!w->isVisible());
    QCOMPARE(f->windowTitle(), u"Index of Found Items"_s);
    QCOMPARE(f->accessibleName(), u"Index of Found Items"_s);
    QCOMPARE(f->lstIndex()->objectName(), u"lstIndex"_s);
    QCOMPARE(f->CmdIndex(1)->objectName(), u"CmdIndex_1"_s);
    QCOMPARE(f->CmdIndex(0)->accessibleName(), u"Exit"_s);
    QCOMPARE(f->CmdIndex(1)->accessibleName(), u"Go To 'This' Page"_s);
    QVERIFY(f->CmdIndex(1)->isDefault());
    QVERIFY(!f->txtIndex()->isVisible());
    QCOMPARE(f->statHelpText(),
             u"Double click on item you wish to see. Choose the TOOLS|OPTIONS menu to change preferences."_s);
    // placed from the room the maximized window has (pixels of 15 twips)
    const int W = f->width(), H = f->height();
    // These are the twips of the layout divided by 15: 1605 / 15 = 107 in from the right, 1200 /
    // 15 = 80 up from the bottom, 1455 / 15 = 97 wide and 495 / 15 = 33 high.
    QCOMPARE(f->CmdIndex(0)->geometry(), QRect(W - 107, H - 80, 97, 33));
    // "Go To 'This' Page" is wider than drawn where its caption needs it, growing to the left.
    const QRect goTo = f->CmdIndex(1)->geometry();
    // Only the right edge is fixed. The left edge of the drawn button is 3160 / 15 = 210.7 pixels
    // in from the right, rounded to 211, and a wider caption moves it further left.
    QCOMPARE(goTo.right(), QRect(W - 211, H - 80, 97, 33).right());
    QCOMPARE(goTo.top(), H - 80);
    QCOMPARE(goTo.height(), 33);
    QVERIFY(goTo.width() >= 97);
    QVERIFY(goTo.width() >= f->CmdIndex(1)->fontMetrics().horizontalAdvance(u"Go To 'This' Page"_s));
    QCOMPARE(f->lstIndex()->geometry(), QRect(8, 16, W - 20, H - 90));

    // The walk's messages and bar; the progress window is gone and the store on its first record.
    QVERIFY(!watch.states.isEmpty());
    QCOMPARE(watch.states.first().first, u"Now building index"_s);
    // The bar measures the page number against 201, the total in the page label, not against the
    // five found pages: page 3 gives 1.49, cut to 1, and page 6 gives 2.98, cut to 2.
    QVERIFY(watch.states.contains(std::make_pair(u"Adding Item: 3"_s, int(3 * 100.0 / 201))));
    QCOMPARE(watch.states.last(), std::make_pair(u"Adding Item: 6"_s, int(6 * 100.0 / 201)));
    QVERIFY(modMain::WorkingWindow() == nullptr);
    QCOMPARE(currentPage(*w), 1);
    QVERIFY(m_lib->state().FoundMode(0));
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void TestIndex::theWindowHoldsItsButtonsAboveTheStatusBar_data()
{
    QTest::addColumn<int>("pixels"); // the font's size, 0 for the default
    QTest::addColumn<QSize>("room"); // the room the desktop gives a maximized window
    // A default QSize is not valid, which tells the test to leave the window at the size it opened
    // with.
    QTest::newRow("default font") << 0 << QSize();
    QTest::newRow("16 px") << 16 << QSize();
    QTest::newRow("32 px") << 32 << QSize();
    QTest::newRow("a desktop that keeps a panel") << 0 << QSize(1024, 700);
}

// However large the font and whatever room the desktop leaves, the window is on the screen and its
// buttons stand wholly above its status bar.
void TestIndex::theWindowHoldsItsButtonsAboveTheStatusBar()
{
    QFETCH(int, pixels);
    QFETCH(QSize, room);
    const QFont before = QApplication::font();
    // A failed check returns from the function at once, so the guard is what puts the font back in
    // that case too. It is declared before the window and therefore runs after the window is
    // destroyed.
    const auto restore = qScopeGuard([&] { QApplication::setFont(before); });
    if (pixels > 0) {
        QFont f = before;
        f.setPixelSize(pixels);
        QApplication::setFont(f);
    }
    auto w = openFoundWindow();
    QPointer<frmIndex> f = openIndex(*w);
    QVERIFY(f);
    if (room.isValid()) {
        // The resize stands in for a desktop that gives less room. Events are run so that the
        // layout has followed before anything is measured.
        f->resize(room);
        QApplication::processEvents();
    }
    const QRect screen = f->screen()->availableGeometry();
    QVERIFY2(screen.contains(f->frameGeometry()), qPrintable(u"%1x%2"_s.arg(f->width()).arg(f->height())));
    auto* status = f->findChild<QStatusBar*>(u"statHelp"_s);
    QVERIFY(status && status->isVisible());
    // QRect's bottom is the last row inside the rectangle, so a bar that ends with the window has
    // its bottom at height - 1.
    QCOMPARE(status->geometry().bottom(), f->height() - 1);
    for (int k = 0; k < 2; ++k) {
        const QRect b = f->CmdIndex(k)->geometry();
        QVERIFY2(b.bottom() < status->y(),
                 qPrintable(u"button %1 reaches %2, the status bar starts at %3"_s.arg(k)
                                .arg(b.bottom())
                                .arg(status->y())));
        // A larger font needs a taller button, so the height is held against what the caption asks
        // for and not against a fixed number.
        QVERIFY(b.height() >= f->CmdIndex(k)->sizeHint().height());
    }
    QVERIFY(f->lstIndex()->geometry().bottom() < status->y());
    f->close();
}

void TestIndex::oneItem()
{
    auto w = openFoundWindow();
    m_lib->state().Settings.NumIndexItems = u"1"_s;
    m_lib->state().Settings.IndexFontName = u"Courier"_s;
    m_lib->state().Settings.IndexFontSize = u"14"_s;
    // A setting of -1 turns the style on. Underline is not set here, and the boxes must not show
    // it.
    m_lib->state().Settings.IndexBold = -1;
    m_lib->state().Settings.IndexItalic = -1;
    // The spy is made before the index opens, so it counts each record the walk moves to, the
    // return to the first page included.
    QSignalSpy moves(&viewer::controls(*w).data(0), &platform::DataControl::reposition);
    frmIndex* f = openIndex(*w);
    QVERIFY(f);
    QCOMPARE(lines(f->lstIndex()), QStringList{u"gamma"_s});
    QCOMPARE(f->IndexPages(), QList<int>{1});
    // The walk ended with the limit: the first page, one step on, the first page again.
    QCOMPARE(moves.size(), 3);
    QCOMPARE(currentPage(*w), 1);
    // Both boxes take the same font settings. The casts give the list one element type, as the two
    // widgets are of different classes.
    for (const QWidget* box :
         {static_cast<const QWidget*>(f->lstIndex()), static_cast<const QWidget*>(f->txtIndex())}) {
        QCOMPARE(box->font().family(), u"Courier"_s);
        QCOMPARE(box->font().pointSizeF(), 14.0);
        QVERIFY(box->font().bold());
        QVERIFY(box->font().italic());
        QVERIFY(!box->font().underline());
    }
}

void TestIndex::noWordsVisitsEveryPage()
{
    auto w = openFoundWindow();
    setWords(m_lib->state(), {});
    QList<int> visited;
    connect(&viewer::controls(*w).data(0), &platform::DataControl::reposition, this,
            [&visited, &w](int) { visited.append(currentPage(*w)); });
    ProgressWatch watch;
    frmIndex* f = openIndex(*w);
    QVERIFY(f);
    QCOMPARE(f->lstIndex()->count(), 0);
    QVERIFY(f->IndexPages().isEmpty());
    // The five found pages are visited in order and then the first one again. Without a line the
    // limit is not reached, so the walk goes to the end.
    QCOMPARE(visited, (QList<int>{1, 3, 4, 5, 6, 1}));
    // "Adding Item" is shown when a page gives a line, and here no page does.
    for (const auto& state : watch.states)
        QVERIFY2(!state.first.startsWith(u"Adding Item: "_s), qPrintable(state.first));
    QVERIFY(messages().isEmpty());
}

void TestIndex::clickShowsTheLine()
{
    auto w = openFoundWindow();
    frmIndex* f = openIndex(*w);
    QVERIFY(f);
    QListWidget* list = f->lstIndex();
    // visualItemRect is in the viewport's coordinates, so the clicks go to the viewport and not to
    // the list itself.
    const QRect second = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    QVERIFY(f->txtIndex()->isVisible());
    QCOMPARE(f->txtIndex()->toPlainText(), u"alpha, once"_s);
    QCOMPARE(f->txtIndex()->palette().color(QPalette::Base), QColor(128, 128, 255));
    QCOMPARE(f->txtIndex()->palette().color(QPalette::Text), QColor(255, 255, 255));

    // Typing into the detail box changes nothing, Enter there included.
    f->txtIndex()->setFocus();
    QTest::keyClicks(f->txtIndex(), u"xyz"_s);
    QTest::keyClick(f->txtIndex(), Qt::Key_Backspace);
    QTest::keyClick(f->txtIndex(), Qt::Key_Return);
    QCOMPARE(f->txtIndex()->toPlainText(), u"alpha, once"_s);
    // The Go To button is the window's default, so an Enter let through by the box would have
    // closed the index and brought the main window back.
    QCOMPARE(frmIndex::instance(), f);
    QVERIFY(!w->isVisible());

    // a line chosen with the keyboard shows as well
    list->setFocus();
    // One row down from the clicked second line is the third, which belongs to page 5.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(f->txtIndex()->toPlainText(), u"gamma ray"_s);
}

void TestIndex::goToAPage_data()
{
    QTest::addColumn<int>("how"); // 0 double click, 1 Enter in the list, 2 the button
    QTest::newRow("double click") << 0;
    QTest::newRow("Enter") << 1;
    QTest::newRow("Go To 'This' Page") << 2;
}

void TestIndex::goToAPage()
{
    QFETCH(int, how);
    auto w = openFoundWindow();
    // A QPointer turns null when the window is deleted, which lets the end of the test see that it
    // really went.
    QPointer<frmIndex> f = openIndex(*w);
    QVERIFY(f);
    QListWidget* list = f->lstIndex();
    const QRect third = list->visualItemRect(list->item(2)); // page 5
    if (how == 0) {
        // as the mouse gives it: a press and a release, then the double click
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third.center());
        // The first click has already opened the detail box, and the double click must still reach
        // the list's line.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, third.center());
    } else {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third.center());
        if (how == 1)
            QTest::keyClick(list, Qt::Key_Return);
        else
            f->CmdIndex(frmIndex::GoTo)->click();
    }
    QVERIFY(messages().isEmpty());
    QVERIFY(w->isVisible());
    // Row 2 leads to page 5 and not to page 4, because page 4 has no line. The way goes through
    // IndexPages, not through the place in the record set.
    QCOMPARE(currentPage(*w), 5);
    QCOMPARE(viewer::controls(*w).tabMain()->currentIndex(), 0);
    QVERIFY(m_lib->state().FoundMode(0));
    // highlighted with the search words
    const QString text = viewer::controls(*w).txtholytext(0)->text();
    QCOMPARE(text, u"the gamma ray"_s);
    QTextCursor c(viewer::controls(*w).txtholytext(0)->document());
    // charFormat describes the character before the cursor, so one past the start of "gamma" reads
    // its "g". Position 1 further down reads the first letter of "the", which must stay plain.
    c.setPosition(int(text.indexOf(u"gamma"_s)) + 1);
    QCOMPARE(c.charFormat().fontWeight(), int(QFont::Bold));
    c.setPosition(1);
    QVERIFY(c.charFormat().fontWeight() != QFont::Bold);
    // The instance pointer is cleared at once, while the object itself is deleted later from the
    // event loop, hence the wait below.
    QVERIFY(frmIndex::instance() == nullptr);
    QTRY_VERIFY(f.isNull());
}

void TestIndex::nothingSelected()
{
    auto w = openFoundWindow();
    frmIndex* f = openIndex(*w);
    QVERIFY(f);
    f->CmdIndex(frmIndex::GoTo)->click();
    f->lstIndex()->setFocus();
    QTest::keyClick(f->lstIndex(), Qt::Key_Return);
    // The button and Enter in the list both lead to the same message, once each. With no row
    // chosen neither of them may close the window.
    QCOMPARE(messages().size(), 2);
    for (const Dialogs::Asked& m : messages()) {
        QCOMPARE(m.text, u"Please click on the page you would like to go to first."_s);
        QCOMPARE(m.icon, Dialogs::Icon::Information);
    }
    QCOMPARE(frmIndex::instance(), f);
    QVERIFY(!w->isVisible());
}

void TestIndex::exitShowsTheFirstPage()
{
    auto w = openFoundWindow();
    // The main window starts on page 5, so finding page 1 after Exit shows that the index left the
    // store on its first page.
    viewer::controls(*w).data(0).recordset().findFirst(u"index = 5"_s);
    QPointer<frmIndex> f = openIndex(*w);
    QVERIFY(f);
    QTest::keyClick(f, Qt::Key_Escape); // Exit
    QVERIFY(w->isVisible());
    QVERIFY(frmIndex::instance() == nullptr);
    QCOMPARE(currentPage(*w), 1);
    QCOMPARE(viewer::controls(*w).txtholytext(0)->text(), PageTexts[0]);
    // The label counts to the collection's fixed total of 201, though this store has seven pages
    // and the query found five.
    QCOMPARE(viewer::controls(*w).pnlPage()->text(), u"Page: 1 of 201"_s);
    // restyled and highlighted: "gamma" on the first page
    QTextCursor c(viewer::controls(*w).txtholytext(0)->document());
    c.setPosition(int(PageTexts[0].indexOf(u"gamma"_s)) + 1);
    QCOMPARE(c.charFormat().fontWeight(), int(QFont::Bold));
    QVERIFY(messages().isEmpty());
    QTRY_VERIFY(f.isNull());
}

void TestIndex::errorWhileBuilding()
{
    // Without the search index, whose triggers need the program's own functions.
    auto w = openFoundWindow(false);
    // Every found page listed first (a query lists those after the first when idle), then page 5
    // goes from the file behind the program's back: the walk cannot read it.
    QCOMPARE(viewer::controls(*w).data(0).recordset().recordCount(), 5);
    // An empty result string is what the test takes as success. The row goes from the file while
    // the open record set still lists page 5.
    QCOMPARE(testsupport::execSql(m_store, "DELETE FROM holytext WHERE \"index\" = 5"), QString());
    frmIndex* f = openIndex(*w);
    QVERIFY(f);
    // (the main window says on its own that it cannot show the page)
    QList<Dialogs::Asked> setup;
    // Messages are picked by how they begin, because the main window may add one of its own about
    // the same page.
    for (const Dialogs::Asked& m : messages())
        if (m.text.startsWith(u"Error in Index Setup: \n\n"_s))
            setup.append(m);
    QCOMPARE(setup.size(), 1);
    QVERIFY(setup[0].text.contains(u"page 5"_s));
    QCOMPARE(setup[0].icon, Dialogs::Icon::None);
    // the lines gathered so far stay; the progress window does not
    QCOMPARE(f->IndexPages(), (QList<int>{1, 3}));
    QCOMPARE(f->lstIndex()->count(), 2);
    QVERIFY(modMain::WorkingWindow() == nullptr);
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QVERIFY(f->isVisible());

    // and going to a line still works
    f->lstIndex()->setCurrentRow(1);
    f->CmdIndex(frmIndex::GoTo)->click();
    QVERIFY(w->isVisible());
    QCOMPARE(currentPage(*w), 3);
}

void TestIndex::manyPagesLinedInParts_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("wholeWord"); // the find word, whole words only
    QTest::addColumn<QString>("limit");
    QTest::addColumn<int>("deleted"); // a page gone from the file behind the program's back; 0 none
    QTest::newRow("limit reached") << QStringList{u"alpha"_s, u"gamma"_s} << QString() << u"50"_s << 0;
    QTest::newRow("every page looked at")
        << QStringList{u"alpha"_s, u"gamma"_s, {}, {}, {}, {}, u"findme"_s} << QString() << u"100000"_s << 0;
    // The word goes in through setFindWord and not the list, so the pages where "alpha" is just
    // the start of "alphabet" must give no line.
    QTest::newRow("whole word") << QStringList{} << u"alpha"_s << u"100000"_s << 0;
    QTest::newRow("a line only on the last page") << QStringList{u"findme"_s} << QString() << u"50"_s << 0;
    // 1503 is a multiple of 3, so this page would have given a line. The lines of the pages before
    // it are kept and those after it are missing.
    QTest::newRow("a page that cannot be read")
        << QStringList{u"alpha"_s, u"gamma"_s} << QString() << u"100000"_s << 1503;
}

// Many found pages get the lines the walk from page to page gives (in page order, up to the
// limit), without the store moved page by page, and the progress says truly where it is.
void TestIndex::manyPagesLinedInParts()
{
    QFETCH(QStringList, words);
    QFETCH(QString, wholeWord);
    QFETCH(QString, limit);
    QFETCH(int, deleted);
    QStringList texts;
    for (int n = 1; n <= 2400; ++n) {
        // Tested first because 2400 is also a multiple of 3 and would otherwise get an "Alpha"
        // text. The order matters for the other cases too: page 15 is taken by the 3, not the 5.
        if (n == 2400)
            texts << u"the seventh: findme here. %1"_s.arg(n);
        else if (n % 3 == 0)
            texts << u"Alpha %1 and alpha here"_s.arg(n);
        else if (n % 5 == 0)
            texts << u"ALPHA %1 only in capitals"_s.arg(n);
        else if (n % 7 == 0)
            texts << u"an alphabet %1, then the gamma ray"_s.arg(n);
        else if (n % 11 == 0)
            texts << u"the gamma %1 ray"_s.arg(n);
        else
            texts << u"nothing %1"_s.arg(n);
    }
    // Made without the search index, because one row deletes a page by plain SQL and the index's
    // triggers need functions the program itself supplies.
    m_store = m_lib->makeStore(0, pagesOf(texts), {}, {}, false);
    auto w = m_lib->openWindow();
    w->show();
    platform::DataControl& data = viewer::controls(*w).data(0);
    data.setRecordSource(FoundQuery);
    data.refresh();
    m_lib->state().SetFoundMode(true);
    setWords(m_lib->state(), words);
    // Has to come after setWords, which clears all the words, the find word among them.
    if (!wholeWord.isEmpty())
        m_lib->state().setFindWord(wholeWord, true);
    m_lib->state().Settings.NumIndexItems = limit;
    // Read before the page is deleted, so the list still names it, as it does for the window under
    // test.
    const std::vector<qint64> found = data.recordset().pageNumbers();
    // The 800 multiples of 3 and the 320 further multiples of 5 already make 1120 pages the query
    // finds.
    QVERIFY(found.size() > 1000);

    // The lines as the walk makes them, page after page.
    QList<int> pages;
    QStringList expected;
    for (const qint64 n : found) {
        // Stops where the real walk has to stop: at the limit, or at the page that cannot be read.
        // Page numbers start at 1, so a deleted value of 0 matches none.
        if (pages.size() >= limit.toInt() || n == deleted)
            break;
        const QString& text = texts[int(n) - 1];
        const qsizetype at =
            search::IndexLineStart(text, m_lib->state().SearchWord(), m_lib->state().SearchWordWhole());
        if (at >= 0) {
            pages << int(n);
            expected << text.mid(at);
        }
    }
    QVERIFY(!pages.isEmpty());
    if (deleted > 0) {
        // The deleted page has to be among the found ones, or the row would not test a failed
        // read.
        QVERIFY(std::find(found.begin(), found.end(), qint64(deleted)) != found.end());
        QCOMPARE(testsupport::execSql(m_store, "DELETE FROM holytext WHERE \"index\" = 1503"), QString());
    }
    Dialogs::clearAsked();

    // Made after the query and the mode are set, so that it counts just the moves made while the
    // index opens.
    QSignalSpy moves(&data, &platform::DataControl::reposition);
    ProgressWatch watch;
    QPointer<frmIndex> f = openIndex(*w);
    QVERIFY(f);
    QCOMPARE(f->IndexPages(), pages);
    QCOMPARE(lines(f->lstIndex()), expected);
    // A walk from page to page would have moved the store once for each page it looked at, up to
    // more than a thousand times.
    QVERIFY2(moves.size() <= 4, qPrintable(QString::number(moves.size())));
    QList<Dialogs::Asked> setup;
    for (const Dialogs::Asked& m : messages())
        if (m.text.startsWith(u"Error in Index Setup: \n\n"_s))
            setup.append(m);
    if (deleted > 0) {
        QCOMPARE(setup.size(), 1);
        QVERIFY(setup[0].text.contains(u"page %1"_s.arg(deleted)));
    } else {
        QVERIFY(setup.isEmpty());
    }

    QVERIFY(!watch.states.isEmpty());
    QCOMPARE(watch.states.first().first, u"Now building index"_s);
    int last = 0;
    for (const auto& [text, value] : watch.states) {
        if (!text.startsWith(u"Adding Item: "_s))
            continue;
        // "Adding Item: " is 13 characters long, and the page number follows it.
        const int page = text.mid(13).toInt();
        // A page named in the progress window must be one that gives a line, and the numbers must
        // rise.
        QVERIFY2(pages.contains(page) && page > last, qPrintable(text));
        // Held to 100 because these pages run past 201: page 6 gives 2.98, cut to 2, while page
        // 402 would give 200.
        QCOMPARE(value, int(std::min(page * 100.0 / 201, 100.0)));
        last = page;
    }
    QVERIFY(modMain::WorkingWindow() == nullptr);
    // The store back on its first page, or, as the walk leaves it, on the page it could not read.
    QCOMPARE(data.recordset().pageNumber(), deleted > 0 ? deleted : found.front());
    // The wait cursor has to be taken back after a failed read as well as after a full run.
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void TestIndex::partsAgainstTheStores_data()
{
    QTest::addColumn<int>("collection");
    QTest::addColumn<QStringList>("words");
    // Holds the joins between the words, so a row of two words has one and a row of one word has
    // none.
    QTest::addColumn<QStringList>("joins");
    QTest::addColumn<QString>("work");
    QTest::addColumn<bool>("whole");
    const int bible = modMain::BibleCollection, quran = modMain::QuranCollection;
    QTest::newRow("one word") << bible << QStringList{u"grace"_s} << QStringList{} << QString() << false;
    QTest::newRow("AND, words apart on pages")
        << bible << QStringList{u"faith"_s, u"grace"_s} << QStringList{u"AND"_s} << QString() << false;
    QTest::newRow("OR in a work") << bible << QStringList{u"light"_s, u"darkness"_s} << QStringList{u"OR"_s}
                                  << u"Genesis"_s << false;
    QTest::newRow("an apostrophe typed as '")
        << bible << QStringList{u"Pharaoh's"_s} << QStringList{} << QString() << false;
    QTest::newRow("nearly every page")
        << bible << QStringList{u"the"_s} << QStringList{} << QString() << false;
    QTest::newRow("nearly every page, whole")
        << bible << QStringList{u"the"_s} << QStringList{} << QString() << true;
    QTest::newRow("nearly every page, OR")
        << bible << QStringList{u"lord"_s, u"god"_s} << QStringList{u"OR"_s} << QString() << false;
    QTest::newRow("Qur'\u00e1n") << quran << QStringList{u"mercy"_s, u"forgiv*"_s} << QStringList{u"AND"_s}
                                 << QString() << false;
    QTest::newRow("paragraphs, nearly every page")
        << 1 << QStringList{u"the"_s, u"and"_s} << QStringList{u"AND"_s} << QString() << false;
}

// The lines and the verse counts made in parts are those of one walk over the pages, on the
// library's own stores: the lines of every found page (no limit), and the counts FindVerses gives.
void TestIndex::partsAgainstTheStores()
{
    QFETCH(int, collection);
    QFETCH(QStringList, words);
    QFETCH(QStringList, joins);
    QFETCH(QString, work);
    QFETCH(bool, whole);
    const QString store = QDir(QStringLiteral(OSEARCH_SHARE_DIR)).filePath(modMain::DbFile[collection]);
    // The stores come from a separate build target, so a missing one skips the row and does not
    // count as a failure.
    if (!QFileInfo::exists(store))
        QSKIP("The library has not been built: build the target library.");
    search::QueryInput in;
    for (qsizetype i = 0; i < words.size(); ++i)
        in.words[size_t(i)] = words[i];
    for (qsizetype i = 0; i < joins.size(); ++i)
        in.joins[size_t(i)] = joins[i];
    in.collection = collection;
    // A row without a work searches the whole collection at position 0. A named work goes in as
    // position 1 together with its title.
    in.workPosition = work.isEmpty() ? 0 : 1;
    in.workTitle = work;
    const search::QueryOutput out = search::MakeSQLString(in);
    QVERIFY(out.ok);
    platform::DataControl data(collection);
    // This is the library's own store and not a copy made for the test, so it is opened for
    // reading alone.
    data.setReadOnly(true);
    data.setDatabaseName(store);
    data.setWholeWords(whole);
    data.setRecordSource(out.sql);
    data.refresh();
    std::vector<qint64> pages = data.recordset().pageNumbers();
    QVERIFY2(pages.size() > 1, "a query of the table finds too little: it tests nothing");

    QString w[modMain::QueryWordCount];
    bool wholeWords[modMain::QueryWordCount] = {};
    for (int k = 0; k < modMain::QueryWordCount; ++k) {
        w[k] = in.words[size_t(k)];
        wholeWords[k] = whole;
    }
    // The walk relies on the texts coming back in the order of the page numbers: texts[i] belongs
    // to pages[i].
    const std::vector<QString> texts = platform::RecordStore::readTexts(store, pages);
    QList<qint64> expectedPages;
    QStringList expectedLines;
    for (size_t i = 0; i < pages.size(); ++i) {
        const qsizetype at = search::IndexLineStart(texts[i], w, wholeWords);
        if (at >= 0) {
            expectedPages << pages[i];
            expectedLines << texts[i].mid(at);
        }
    }
    QList<qint64> gotPages;
    QStringList gotLines;
    // Starts at 0 and must come back as -1, so a call that leaves it untouched would fail the test
    // too. -1 says that no page failed to be read.
    qsizetype unread = 0;
    // The largest int serves as no limit, so each found page that can give a line has to give one.
    for (const search::IndexLine& l :
         search::FindIndexLines(store, pages, w, wholeWords, std::numeric_limits<int>::max(), &unread)) {
        // start is an offset into the page's whole text, and the line runs from there to the
        // page's end. The page's place in the list is also the place of its text.
        QCOMPARE(texts[size_t(std::find(pages.begin(), pages.end(), l.page) - pages.begin())].mid(l.start),
                 l.text);
        gotPages << l.page;
        gotLines << l.text;
    }
    QCOMPARE(gotPages, expectedPages);
    QCOMPARE(gotLines, expectedLines);
    QCOMPARE(unread, qsizetype(-1));

    // The counts FindVerses gives, also with pages the file does not hold: before the first and
    // after the last found page, and then one far from the others.
    for (const qint64 n : {pages.front() - 1, pages.back() + 1})
        if (!platform::RecordStore::readNote(store, n))
            pages.insert(n < pages.front() ? pages.begin() : pages.end(), n);
    // The first round has page numbers next to the found ones. The second adds one 100000 past the
    // last, which leaves a wide gap. Both additions keep the list in rising order.
    for (int far = 0; far < 2; ++far) {
        if (far)
            pages.push_back(pages.back() + 100000);
        // The full search makes the rows and the counts and serves as the measure here. The
        // counting call gets the same pages, query and words.
        const search::FoundVerseList all =
            search::FindVerses(store, collection, pages, search::VerseQuery(out.sql, whole, in.words));
        const search::FoundVerseList counted =
            search::CountIndexVerses(store, collection, pages, out.sql, whole, in.words);
        // The counting call leaves the rows out, so only the totals can be compared.
        QVERIFY(counted.rows.empty());
        QCOMPARE(counted.pages, all.pages);
        QCOMPARE(counted.verses, all.verses);
        QCOMPARE(counted.pagesWithVerse, all.pagesWithVerse);
        QCOMPARE(counted.pagesWithoutVerse, all.pagesWithoutVerse);
        // The text shown to the reader is built from either result and must come out the same,
        // with or without rows.
        QCOMPARE(search::VerseCountText(counted), search::VerseCountText(all));
    }
}

QTEST_MAIN(TestIndex)
#include "tst_index.moc"
