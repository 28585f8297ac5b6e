/*
 * Drives the query dialog through a real main window and checks the dialog, the shared state
 * object and the window's data controls afterwards. Every test starts from a new library with page
 * stores for six collections, and all but the last open the dialog by clicking the main window's
 * Search button. Dialogs are deleted through the event queue, so a test has to let events run
 * before it asks whether one is gone. During a search a timer samples the progress window, and the
 * messages shown are read back as a list and compared by number and text.
 */
#include "DataControl.h"
#include "Dialogs.h"
#include "QueryBuilder.h"
#include "QueryDialect.h"
#include "RichTextView.h"
#include "SearchOpeners.h"
#include "TestSupport.h"
#include "Twips.h"
#include "frmMain.h"
#include "frmQuery.h"
#include "frmWorking.h"
#include "modMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <functional>

#include <memory>

using namespace Qt::StringLiterals;
using platform::Dialogs;
using platform::RecordStore::Page;
using testsupport::messages;

// The query dialog through the real main window on a small library.
class TestFrmQuery : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void controlsAtTheirPlaces_data();
    void controlsAtTheirPlaces();
    void captionsNamesAndStart();
    void openerShowsOneDialog();
    void authorListHoldsLoadedCollections();
    void worksOfEachCollection_data();
    void worksOfEachCollection();
    void wordsRememberedPerCollection();
    void advancedOnlyForTheLookups();
    void refusedQueryKeepsTheDialog();
    void clearFormThenCancelKeepsRememberedWords();
    void enterAndEscape();
    void hoverAndFocusHelp();
    void comesBackInFront();
    void foundPageShownAndHighlighted();
    void noMatchPath();
    void rejectedTextIsReported();
    void displayErrorClosesProgress();

private:
    // Returns null when no dialog came up. Callers check that themselves, because a failing
    // QVERIFY only returns from the function it stands in and cannot end the test from inside a
    // helper.
    frmQuery* openDialog();
    // What the progress window showed, step by step.
    void recordProgress();

    // Holds the stores and the state that the window works on, so it must outlive m_main. Declared
    // first, it is also destroyed last if cleanup has not run.
    std::unique_ptr<testsupport::Library> m_lib;
    std::unique_ptr<frmMain> m_main;
    // Progress value and label text in the order seen, with no two neighbours equal.
    QList<QPair<int, QString>> m_progress;
    // Lives as long as the test object, not one test, so its connection has to be dropped between
    // tests.
    QTimer m_progressTimer;
};

namespace {
// Ascending, with gaps at 2 and 4, so that a collection's number and its place in the author list
// differ: collection 3 stands at position 2 and collection 7 at position 5.
const QList<int> Loaded = {0, 1, 3, 5, 6, 7};

// The searches below count on these words. "light" is on pages 3 and 4, "gate" on 1 and 3, so
// either word gives pages 1, 3 and 4; "justice" is first met on page 2. Changing a text here
// changes the expected pages there.
std::vector<Page> zentharPages()
{
    return {{1, u"The Book of the Gate. In the beginning was the word of peace."_s, QVariant()},
            {2, u"Justice and peace walk together."_s, QVariant(u"a note"_s)},
            {3, u"The light of justice shines on the Gate."_s, QVariant()},
            {4, u"Darkness and light."_s, QVariant()},
            {5, u"Nothing here at all."_s, QVariant()}};
}

std::vector<Page> biblePages()
{
    return {{1, u"--Genesis 1:1 In the beginning God created the heaven and the earth."_s, QVariant()},
            {2, u"--Genesis 1:3 And God said, Let there be light: and there was light."_s, QVariant()},
            {3, u"--Exodus 3:14 And God said unto Moses, I AM THAT I AM."_s, QVariant()},
            {4, u"--John 3:16 For God so loved the world."_s, QVariant()}};
}

// Lets pending deletions and events run, then returns the dialog that is loaded now, or null if
// none is. A pointer obtained before this call may be dangling after it.
frmQuery* settle()
{
    // Deferred deletions are sent by name because processEvents alone does not deliver them;
    // without this a closed dialog could still be found.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    return frmQuery::instance();
}

// Reads the "index" field of the current record on the tab in front, so the answer depends on
// which collection is showing.
int currentPage(frmMain& w)
{
    const int t = viewer::controls(w).tabMain()->currentIndex();
    return viewer::controls(w).data(t).recordset().field(u"index"_s).toInt();
}

// Finds the text fragment that covers pos and returns its format. A fragment at position 16 with
// length 4 covers 16 to 19, so position 20 belongs to the next one. A position in no fragment, as
// in an empty block or at a block's end, gets the block's own character format.
QTextCharFormat formatAt(const platform::RichTextView& v, int pos)
{
    const QTextBlock block = v.document()->findBlock(pos);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (pos >= f.position() && pos < f.position() + f.length())
            return f.charFormat();
    }
    return block.charFormat();
}
} // namespace

// Runs before each test function and before each data row, so rows share nothing through the
// library or the window. If a check fails here, Qt Test skips that test function.
void TestFrmQuery::init()
{
    m_lib = std::make_unique<testsupport::Library>();
    QVERIFY(m_lib->isValid());
    for (int c : Loaded) {
        if (c == 0)
            m_lib->makeStore(c, zentharPages());
        else if (c == modMain::BibleCollection)
            m_lib->makeStore(c, biblePages());
        else
            m_lib->makeStore(c, testsupport::standardPages(c));
    }
    // The stores are made and the openers registered before the window opens, so the window meets
    // a complete library and its Search button has a dialog to open.
    search::RegisterOpeners(m_lib->state());
    m_main = m_lib->openWindow();
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    // Start-up messages are dropped here, because tests compare the exact number of messages
    // asked.
    Dialogs::clearAsked();
    m_progress.clear();
}

// Also has to tidy up after a test that stopped halfway, with the timer still running or a
// progress window still open. The window goes first, then the deletions it left pending, and the
// library last, since window and dialog work on its state.
void TestFrmQuery::cleanup()
{
    m_progressTimer.stop();
    // Without this, each call of recordProgress would add one more connection to the same timer,
    // and later tests would run the sampling several times per tick.
    m_progressTimer.disconnect();
    m_main.reset();
    settle();
    modMain::UnloadWorking();
    m_lib.reset();
}

frmQuery* TestFrmQuery::openDialog()
{
    viewer::controls(*m_main).cmdMain(modMain::at(modMain::MainButton::Search))->click();
    frmQuery* d = frmQuery::instance();
    // The result is dropped on purpose: a dialog that is slow to appear is still returned, and the
    // caller's own checks decide.
    if (d)
        (void)QTest::qWaitForWindowExposed(d);
    return d;
}

// Must be called before the click on OK, because the whole search runs inside that click. The
// caller stops the timer once the click has returned.
void TestFrmQuery::recordProgress()
{
    // A zero timer runs whenever pending events are let run, as every progress step does.
    m_progress.clear();
    m_progressTimer.setInterval(0);
    connect(&m_progressTimer, &QTimer::timeout, this, [this] {
        frmWorking* w = modMain::WorkingWindow();
        if (!w)
            return;
        const QPair<int, QString> now{w->pbWorking->value(), w->lblWorking->text()};
        // The timer fires far more often than the progress changes, so a sample is kept only when
        // it differs from the last. Value 20 seen five times with the same text gives one entry.
        if (m_progress.isEmpty() || m_progress.last() != now)
            m_progress.append(now);
    });
    m_progressTimer.start();
}

void TestFrmQuery::controlsAtTheirPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    // Rectangles are x, y, width and height in twips, 15 to a pixel, so this frame is 241 pixels
    // wide and 57 high. The figures in this table are multiples of 15, which lets the test compare
    // whole pixels without rounding.
    QTest::newRow("famBooks") << u"famBooks"_s << QRect(0, 120, 3615, 855);
    QTest::newRow("cboBooks") << u"cboBooks"_s << QRect(240, 480, 3135, 315);
    QTest::newRow("famAuthor") << u"famAuthor"_s << QRect(3720, 120, 2415, 855);
    QTest::newRow("cboAuthor") << u"cboAuthor"_s << QRect(3960, 480, 1935, 315);
    QTest::newRow("famQuery") << u"famQuery"_s << QRect(0, 1080, 6135, 3855);
    // Rows are 360 twips, or 24 pixels, apart. Connectors take the top of the following word box,
    // so connector 0 stands at 1800 beside word box 1, and the first row has none.
    const int tops[] = {1440, 1800, 2160, 2520, 2880, 3240, 3600};
    for (int i = 0; i < 7; ++i)
        QTest::addRow("txtQuery_%d", i) << u"txtQuery_%1"_s.arg(i) << QRect(1200, tops[i], 4695, 285);
    for (int i = 0; i < 6; ++i)
        QTest::addRow("cboAndOr_%d", i) << u"cboAndOr_%1"_s.arg(i) << QRect(240, tops[i + 1], 855, 315);
    QTest::newRow("OK") << u"cmdQuery_0"_s << QRect(1200, 4440, 1095, 375);
    QTest::newRow("Advanced") << u"cmdQuery_3"_s << QRect(2400, 4440, 1095, 375);
    QTest::newRow("Clear Form") << u"cmdQuery_1"_s << QRect(3600, 4440, 1095, 375);
    QTest::newRow("Cancel") << u"cmdQuery_2"_s << QRect(4800, 4440, 1095, 375);
    QTest::newRow("chkWholeWord") << u"chkWholeWord"_s << QRect(240, 4080, 4815, 255);
    // The help line fills the bottom 345 twips of a dialog 5325 high, so its top is 4980.
    QTest::newRow("help") << u"help"_s << QRect(0, 5325 - 345, 6255, 345);
}

void TestFrmQuery::controlsAtTheirPlaces()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    frmQuery* d = openDialog();
    QVERIFY(d);
    // The frame of works grows as far as its title needs ("...from The Zenthar" is longer than it
    // was drawn for); the author frame and its list move along by as much, the query frame and
    // the help line reach the dialog's edge, which moves out with them. All else is as drawn.
    const int grown = d->famBooks()->width() - 3615 / 15;
    // If the frame came out 251 pixels wide instead of 241, grown would be 10: the author controls
    // are then expected 150 twips further right, the wide controls 150 twips wider, and the dialog
    // 427 pixels wide.
    QVERIFY(grown >= 0);
    QCOMPARE(d->size(), QSize(6255 / 15 + grown, 5325 / 15));
    if (name == u"famAuthor"_s || name == u"cboAuthor"_s)
        twips.translate(grown * 15, 0);
    if (name == u"famBooks"_s || name == u"famQuery"_s || name == u"help"_s)
        twips.setWidth(twips.width() + grown * 15);
    // "Clear Form" gets the style's margins beside its caption where the drawn width leaves it
    // none; Cancel, after it on its row, moves along by as much.
    const int clearGrown = d->findChild<QWidget*>(u"cmdQuery_1"_s)->width() - 1095 / 15;
    QVERIFY(clearGrown >= 0 && clearGrown <= 4);
    if (name == u"cmdQuery_1"_s)
        twips.setWidth(twips.width() + clearGrown * 15);
    if (name == u"cmdQuery_2"_s)
        twips.translate(clearGrown * 15, 0);
    auto* w = d->findChild<QWidget*>(name);
    QVERIFY2(w, qPrintable(name));
    // Controls are children of the dialog itself and not of the frames drawn around them, so
    // geometry() is in dialog coordinates and can be compared with the table directly.
    QCOMPARE(w->parentWidget(), d);
    const QRect g = w->geometry();
    // The whole-words box, now shown, is as wide as its text needs at the font in use, at least as
    // drawn.
    if (name == u"chkWholeWord"_s && g.width() * 15 > twips.width()) {
        // Growth for the text is allowed only up to the dialog's own width.
        QVERIFY(g.width() * 15 <= 6255 + grown * 15);
        twips.setWidth(g.width() * 15);
    }
    QCOMPARE(QRect(g.x() * 15, g.y() * 15, g.width() * 15, g.height() * 15), twips);
}

void TestFrmQuery::captionsNamesAndStart()
{
    frmQuery* d = openDialog();
    QVERIFY(d);
    QCOMPARE(d->windowTitle(), u"Query the Writings of: The Zenthar"_s);
    QCOMPARE(d->accessibleName(), d->windowTitle());
    QCOMPARE(d->famBooks()->title(), u"Search only these works from The Zenthar"_s);
    QCOMPARE(d->famAuthor()->title(), u"Author to Search"_s);
    QCOMPARE(d->famQuery()->title(), u"Enter text(s) to search for"_s);
    // Modeless, no control box, owned by the main window (no task-bar entry of its own).
    QVERIFY(!d->isModal());
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!(d->windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(d->windowFlags() & Qt::WindowMinMaxButtonsHint));
    QCOMPARE(d->parentWidget(), m_main.get());

    // Indexed by button number, which is not the order on screen: Advanced is number 3 but stands
    // second in the row. The accessible names carry no ampersand, while the captions do.
    const QString buttons[4] = {u"OK"_s, u"Clear Form"_s, u"Cancel"_s, u"Advanced"_s};
    // Each with a letter of its own for the keyboard.
    const QString captions[4] = {u"&OK"_s, u"C&lear Form"_s, u"&Cancel"_s, u"&Advanced"_s};
    for (int k = 0; k < 4; ++k) {
        QCOMPARE(d->cmdQuery(k)->text(), captions[k]);
        QCOMPARE(d->cmdQuery(k)->accessibleName(), buttons[k]);
        QCOMPARE(d->cmdQuery(k)->objectName(), u"cmdQuery_%1"_s.arg(k));
    }
    QVERIFY(d->cmdQuery(frmQuery::OK)->isDefault());
    QVERIFY(!d->cmdQuery(frmQuery::Advanced)->isEnabled());
    for (int i = 0; i < 7; ++i)
        QCOMPARE(d->txtQuery(i)->accessibleName(), u"Word %1"_s.arg(i + 1));
    for (int i = 0; i < 6; ++i) {
        QComboBox* join = d->cboAndOr(i);
        QCOMPARE(join->accessibleName(), u"Connector %1"_s.arg(i + 1));
        QCOMPARE(join->count(), 2);
        QCOMPARE(join->itemText(0), u"AND"_s);
        QCOMPARE(join->itemText(1), u"OR"_s);
        QCOMPARE(join->currentText(), u"OR"_s); // nothing remembered yet
        QVERIFY(!join->isEditable());
        // Connector i stands level with word i + 1.
        QCOMPARE(join->y(), d->txtQuery(i + 1)->y());
    }
    // Named by the frame that stands for it, with its collection.
    QCOMPARE(d->cboBooks()->accessibleName(), d->famBooks()->title());
    QCOMPARE(d->cboAuthor()->accessibleName(), u"Author to Search"_s);
    QVERIFY(!d->cboBooks()->isEditable());
    QVERIFY(!d->cboAuthor()->isEditable());
    QVERIFY(!d->chkWholeWord()->isHidden()); // offered: the query can match whole words
    QVERIFY(!d->chkWholeWord()->isChecked());
    QCOMPARE(d->chkWholeWord()->text(), u"Whole words only ('peace' will not then find 'peaceful')"_s);
    QCOMPARE(d->help()->objectName(), u"help"_s);
    QCOMPARE(d->helpText(), u"Search current Database"_s);
    QVERIFY(!m_lib->state().LookupOpen());
}

void TestFrmQuery::openerShowsOneDialog()
{
    frmQuery* d = openDialog();
    QVERIFY(d);
    QVERIFY(d->isVisible());
    // The menu item and the popup item come to the same dialog.
    viewer::controls(*m_main).mnuSearch(modMain::at(modMain::SearchItem::Query))->trigger();
    // Events are let run before comparing, so a dialog that had been closed and replaced by the
    // menu item would show up as a different pointer.
    QCOMPARE(settle(), d);
    viewer::controls(*m_main).mnuText(modMain::at(modMain::TextItem::Query))->trigger();
    QCOMPARE(settle(), d);
    // Counts the window's children rather than asking instance(), which can report one dialog only
    // and would hide a second.
    QCOMPARE(m_main->findChildren<frmQuery*>().size(), 1);
}

void TestFrmQuery::authorListHoldsLoadedCollections()
{
    // The tab is chosen before the dialog opens, so the dialog has to take its collection from the
    // main window.
    viewer::controls(*m_main).tabMain()->setCurrentIndex(3);
    frmQuery* d = openDialog();
    QVERIFY(d);
    QComboBox* authors = d->cboAuthor();
    QCOMPARE(authors->count(), Loaded.size());
    // For loaded collections the two lookups undo each other: collection 3 gives position 2, and
    // position 2 gives collection 3.
    for (int pos = 0; pos < Loaded.size(); ++pos) {
        const int c = Loaded[pos];
        QCOMPARE(authors->itemText(pos), modMain::AuthorName[c]);
        QCOMPARE(m_lib->state().AuthorComboPos(c), pos);
        QCOMPARE(m_lib->state().ComboAuthor(pos), c);
    }
    // A collection that is not loaded also gives 0, the position of collection 0. A result of 0
    // alone therefore does not show that a collection is in the list.
    for (int c : {2, 4})
        QCOMPARE(m_lib->state().AuthorComboPos(c), 0);
    // The current collection is the one chosen.
    QCOMPARE(authors->currentText(), modMain::AuthorName[3]);
    QCOMPARE(d->windowTitle(), u"Query the Writings of: Taldrin Osperane"_s);
}

void TestFrmQuery::worksOfEachCollection_data()
{
    QTest::addColumn<int>("collection");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    // The count includes the "Search All Texts" entry, so 2 means a single work, which is then
    // both first and last. The Bible's 67 is 66 books and that entry. With a count of 1 the names
    // are left empty and are not compared.
    QTest::newRow("The Zenthar") << 0 << 2 << u"The Book of the Gate"_s << u"The Book of the Gate"_s;
    QTest::newRow("Taldrin Osperane") << 3 << 9 << u"The Day of Promise"_s << u"The Path of Unity"_s;
    QTest::newRow("Hindu Writings: none") << 5 << 1 << QString() << QString();
    QTest::newRow("The Bible: every book") << 6 << 67 << u"Genesis"_s << u"Revelation"_s;
    QTest::newRow("The Qur'an: none") << 7 << 1 << QString() << QString();
}

void TestFrmQuery::worksOfEachCollection()
{
    QFETCH(int, collection);
    QFETCH(int, count);
    QFETCH(QString, first);
    QFETCH(QString, last);
    // The dialog must open on another collection than the one tested, because QComboBox sends no
    // change signal when the index set is already current.
    viewer::controls(*m_main).tabMain()->setCurrentIndex(collection == 3 ? 6 : 3); // the choice is a change
    frmQuery* d = openDialog();
    QVERIFY(d);
    d->cboAuthor()->setCurrentIndex(m_lib->state().AuthorComboPos(collection));
    QCOMPARE(viewer::controls(*m_main).tabMain()->currentIndex(), collection);
    QCOMPARE(d->windowTitle(), u"Query the Writings of: "_s + modMain::AuthorName[collection]);
    QCOMPARE(d->famBooks()->title(), u"Search only these works from "_s + modMain::AuthorName[collection]);
    QCOMPARE(d->helpText(), u"Chooses which texts to search through"_s);
    QComboBox* works = d->cboBooks();
    QCOMPARE(works->count(), count);
    QCOMPARE(works->itemText(0), u"Search All Texts"_s);
    QCOMPARE(works->currentIndex(), 0);
    // Works start at index 1, after the entry for all texts, so the last one is at count - 1.
    if (count > 1) {
        QCOMPARE(works->itemText(1), first);
        QCOMPARE(works->itemText(count - 1), last);
    }
}

void TestFrmQuery::wordsRememberedPerCollection()
{
    frmQuery* d = openDialog();
    QVERIFY(d);
    d->txtQuery(0)->setText(u"alpha"_s);
    d->txtQuery(2)->setText(u"gamma"_s);
    // Index 0 is AND. It differs from the starting OR, so a connector that was not restored would
    // be noticed.
    d->cboAndOr(1)->setCurrentIndex(0);

    d->cboAuthor()->setCurrentIndex(m_lib->state().AuthorComboPos(modMain::BibleCollection));
    QCOMPARE(viewer::controls(*m_main).tabMain()->currentIndex(), modMain::BibleCollection);
    QVERIFY(d->txtQuery(0)->text().isEmpty());
    QVERIFY(d->txtQuery(2)->text().isEmpty());
    QCOMPARE(d->cboAndOr(1)->currentText(), u"OR"_s);
    d->txtQuery(0)->setText(u"beta"_s);

    d->cboAuthor()->setCurrentIndex(0);
    QCOMPARE(viewer::controls(*m_main).tabMain()->currentIndex(), 0);
    QCOMPARE(d->txtQuery(0)->text(), u"alpha"_s);
    QCOMPARE(d->txtQuery(2)->text(), u"gamma"_s);
    QCOMPARE(d->cboAndOr(1)->currentText(), u"AND"_s);
    QCOMPARE(d->cboAndOr(0)->currentText(), u"OR"_s);
    // The arguments are the word's number and then the collection. Leaving the Bible's page of the
    // dialog stored "beta", although OK was never pressed.
    QCOMPARE(m_lib->state().OldQueryText(0, modMain::BibleCollection), u"beta"_s);
    QCOMPARE(m_lib->state().OldQueryJoin(1, 0), u"AND"_s);
}

void TestFrmQuery::advancedOnlyForTheLookups()
{
    frmQuery* d = openDialog();
    QVERIFY(d);
    // Without the lookups' windows there is nothing to offer.
    d->cboAuthor()->setCurrentIndex(m_lib->state().AuthorComboPos(modMain::BibleCollection));
    QVERIFY(!d->cmdQuery(frmQuery::Advanced)->isEnabled());

    QList<modMain::Form> opened;
    // These openers only note that they were called, so no lookup window appears. They are
    // registered while the dialog is open on the Bible; the first case below moves away from it,
    // so that choosing the Bible again is a real change and the button is worked out anew.
    m_lib->state().registerOpener(modMain::Form::Verse, [&opened](int) { opened << modMain::Form::Verse; });
    m_lib->state().registerOpener(modMain::Form::Quran, [&opened](int) { opened << modMain::Form::Quran; });
    struct Case {
        int collection;
        bool enabled;
        std::optional<modMain::Form> lookup;
    };
    // "Quorvale" begins like the Qur'an's name but is none of the two.
    const Case cases[] = {{1, false, std::nullopt},
                          {modMain::BibleCollection, true, modMain::Form::Verse},
                          {modMain::QuranCollection, true, modMain::Form::Quran},
                          {0, false, std::nullopt},
                          {5, false, std::nullopt}};
    for (const Case& c : cases) {
        d->cboAuthor()->setCurrentIndex(m_lib->state().AuthorComboPos(c.collection));
        QCOMPARE(d->cmdQuery(frmQuery::Advanced)->isEnabled(), c.enabled);
        if (!c.lookup)
            continue;
        // Cleared before each click, so that the flag found set afterwards was set by this click.
        m_lib->state().setLookupOpen(false);
        opened.clear();
        d->cmdQuery(frmQuery::Advanced)->click();
        QCOMPARE(opened, QList<modMain::Form>{*c.lookup});
        QVERIFY(m_lib->state().LookupOpen());
        QCOMPARE(frmQuery::instance(), d); // the dialog stays loaded for the lookup's words
    }
    // A new dialog starts with the lookup flag cleared.
    d->cmdQuery(frmQuery::Cancel)->click();
    QVERIFY(!settle());
    // Cancelling leaves the flag as it was; it is the opening of the next dialog that clears it.
    QVERIFY(m_lib->state().LookupOpen());
    QVERIFY(openDialog());
    QVERIFY(!m_lib->state().LookupOpen());
}

void TestFrmQuery::refusedQueryKeepsTheDialog()
{
    frmQuery* d = openDialog();
    QVERIFY(d);
    // Only the first box decides whether a query is accepted, so a word in the fourth does not
    // help. The focus is put in the second box to show that the refusal moves it to the first.
    d->txtQuery(3)->setText(u"fourth"_s);
    d->txtQuery(1)->setFocus();
    d->cmdQuery(frmQuery::OK)->click();
    const auto asked = messages();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].text, u"Please enter some text to look for in at least the first text box."_s);
    QCOMPARE(asked[0].icon, Dialogs::Icon::Information);
    QCOMPARE(settle(), d);
    QVERIFY(d->isVisible());
    QCOMPARE(QApplication::focusWidget(), d->txtQuery(0));
    QCOMPARE(m_lib->state().SearchWord()[3], u"fourth"_s);
    // A refused query must leave no query text behind for any collection.
    for (int t = 0; t < modMain::CollectionCount; ++t)
        QVERIFY(m_lib->state().QuerySQL(t).isEmpty());
    QVERIFY(!m_lib->state().FoundMode(0));
    // OK remembered the words before it was refused.
    QCOMPARE(m_lib->state().OldQueryText(3, 0), u"fourth"_s);
}

void TestFrmQuery::clearFormThenCancelKeepsRememberedWords()
{
    std::array<QString, modMain::QueryWordCount> words;
    words[0] = u"peace"_s;
    words[4] = u"fifth"_s;
    std::array<QString, modMain::JoinCount> joins;
    // Array elements start as empty strings, which are neither AND nor OR, so all connectors are
    // given a value before one is changed.
    joins.fill(u"OR"_s);
    joins[3] = u"AND"_s;
    // Has to come before the dialog opens, because the dialog fills its boxes from the remembered
    // words as it starts.
    m_lib->state().rememberQuery(0, words, joins);
    frmQuery* d = openDialog();
    QVERIFY(d);
    QCOMPARE(d->txtQuery(0)->text(), u"peace"_s);
    QCOMPARE(d->txtQuery(4)->text(), u"fifth"_s);
    QCOMPARE(d->cboAndOr(3)->currentText(), u"AND"_s);

    d->cmdQuery(frmQuery::ClearForm)->click();
    for (int i = 0; i < 7; ++i)
        QVERIFY(d->txtQuery(i)->text().isEmpty());
    for (int i = 0; i < 6; ++i)
        QCOMPARE(d->cboAndOr(i)->currentText(), u"OR"_s);
    // Clearing touches the controls only. The remembered words stay, and Cancel does not write the
    // emptied boxes over them.
    QCOMPARE(m_lib->state().OldQueryText(0, 0), u"peace"_s);

    d->cmdQuery(frmQuery::Cancel)->click();
    QVERIFY(!settle());
    QCOMPARE(m_lib->state().OldQueryText(0, 0), u"peace"_s);
    QCOMPARE(m_lib->state().OldQueryJoin(3, 0), u"AND"_s);

    d = openDialog();
    QVERIFY(d);
    QCOMPARE(d->txtQuery(0)->text(), u"peace"_s);
    QCOMPARE(d->txtQuery(4)->text(), u"fifth"_s);
    QCOMPARE(d->cboAndOr(3)->currentText(), u"AND"_s);
    QVERIFY(messages().isEmpty());
}

void TestFrmQuery::enterAndEscape()
{
    frmQuery* d = openDialog();
    QVERIFY(d);
    d->txtQuery(0)->setText(u"typed then cancelled"_s);
    QTest::keyClick(d->txtQuery(0), Qt::Key_Escape);
    QVERIFY(!settle());
    // Escape acts as Cancel, so the typed words are not remembered; Return acts as the default OK
    // button, which remembers them and searches.
    QVERIFY(m_lib->state().OldQueryText(0, 0).isEmpty());
    QVERIFY(!m_lib->state().FoundMode(0));

    d = openDialog();
    QVERIFY(d);
    d->txtQuery(0)->setText(u"justice"_s);
    QTest::keyClick(d->txtQuery(0), Qt::Key_Return);
    QVERIFY(!settle());
    QVERIFY(m_lib->state().FoundMode(0));
    // "justice" is on pages 2 and 3, and the search shows the first page found.
    QCOMPARE(currentPage(*m_main), 2);
    QCOMPARE(m_lib->state().OldQueryText(0, 0), u"justice"_s);
}

void TestFrmQuery::hoverAndFocusHelp()
{
    frmQuery* d = openDialog();
    QVERIFY(d);
    const QList<QPair<QWidget*, QString>> hover = {
        {d->txtQuery(0), u"Enter the text here to search for"_s},
        {d->cmdQuery(frmQuery::OK), u"Starts the search"_s},
        {d->txtQuery(6), u"Enter the text here to search for"_s},
        {d->cmdQuery(frmQuery::ClearForm), u"Clears all text from this form"_s},
        {d->cmdQuery(frmQuery::Cancel), u"Cancels search"_s},
        {d->cmdQuery(frmQuery::Advanced), u"Advanced search techniques for selected texts"_s}};
    for (const auto& [w, text] : hover) {
        d->txtQuery(5)->setFocus(); // a line of another control first
        // The event is sent straight to the control, so the check does not depend on where the
        // real pointer stands.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(w, &enter);
        QCOMPARE(d->helpText(), text);
    }

    // The focus, by keyboard or by mouse, selects a word box's whole text and writes its line.
    QVERIFY(QTest::qWaitForWindowActive(d));
    d->cmdQuery(frmQuery::OK)->setFocus(Qt::TabFocusReason);
    QCOMPARE(d->helpText(), u"Starts the search"_s);
    d->txtQuery(2)->setText(u"by keyboard"_s);
    d->txtQuery(2)->setFocus(Qt::TabFocusReason);
    QCOMPARE(d->txtQuery(2)->selectedText(), u"by keyboard"_s);
    QCOMPARE(d->helpText(), u"Enter the text here to search for"_s);
    // The focus is moved away before the text is set, so that the click below brings it back and
    // the selection comes from the mouse.
    d->cmdQuery(frmQuery::Cancel)->setFocus(Qt::TabFocusReason);
    d->txtQuery(4)->setText(u"by mouse"_s);
    QTest::mouseClick(d->txtQuery(4), Qt::LeftButton, {}, QPoint(5, 5));
    QCoreApplication::processEvents();
    QVERIFY(d->txtQuery(4)->hasFocus());
    QCOMPARE(d->txtQuery(4)->selectedText(), u"by mouse"_s);
}

void TestFrmQuery::comesBackInFront()
{
    std::array<QString, modMain::JoinCount> joins;
    joins.fill(u"OR"_s);
    // "kept" is remembered while "typed since" will stand only in the box. Which of the two is
    // shown later tells a new dialog from the old one.
    m_lib->state().rememberQuery(0, {u"kept"_s}, joins);
    frmQuery* d = openDialog();
    QVERIFY(d);
    QVERIFY(QTest::qWaitForWindowActive(d));
    d->txtQuery(0)->setText(u"typed since"_s);
    // Moved off centre, so that the centring checked at the end must come from the new dialog.
    d->move(10, 10);

    // While the options dialog or a lookup is open, the dialog lets the main window be.
    modMain::State& state = m_lib->state();
    const std::function<void(bool)> flags[] = {[&state](bool open) { state.setOptionsOpen(open); },
                                               [&state](bool open) { state.setLookupOpen(open); }};
    for (const auto& flag : flags) {
        flag(true);
        m_main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
        QCOMPARE(settle(), d);
        QCOMPARE(d->txtQuery(0)->text(), u"typed since"_s);
        // The flag is taken back before the dialog is activated, which puts things as they were
        // for the next flag and for the replacement below.
        flag(false);
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d));
    }

    // With neither flag set, activating the main window replaces the dialog by a new one. The
    // QPointer turns null when the old one is destroyed; d itself is from then on only an address
    // to compare with.
    QPointer<frmQuery> old(d);
    m_main->activateWindow();
    QTRY_VERIFY(frmQuery::instance() && frmQuery::instance() != d);
    frmQuery* again = settle();
    QVERIFY(!old);
    QVERIFY(again->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(again));
    QCOMPARE(again->txtQuery(0)->text(), u"kept"_s);
    // Centred again on the screen of 1024 x 768 pixels.
    const QRect frame = again->frameGeometry();
    // 512 and 384 are half of 1024 and 768. One pixel either way allows for the rounding of odd
    // frame sizes.
    QVERIFY(qAbs(frame.center().x() - 512) <= 1);
    QVERIFY(qAbs(frame.center().y() - 384) <= 1);
    QCOMPARE(m_main->findChildren<frmQuery*>().size(), 1);
}

void TestFrmQuery::foundPageShownAndHighlighted()
{
    frmQuery* d = openDialog();
    QVERIFY(d);
    d->txtQuery(0)->setText(u"LIGHT"_s);
    // Index 1 is OR, which joins the first two boxes. The capitals in "LIGHT" and the small "gate"
    // show that case does not matter.
    d->cboAndOr(0)->setCurrentIndex(1);
    d->txtQuery(1)->setText(u"gate"_s);
    recordProgress();
    d->cmdQuery(frmQuery::OK)->click();
    // The click returns only when the search has ended, so every step has been sampled by now.
    m_progressTimer.stop();

    QVERIFY(!settle());
    QVERIFY(messages().isEmpty());
    QVERIFY(!modMain::WorkingWindow());
    const QList<QPair<int, QString>> steps = {{0, u"One Moment Please..."_s},
                                              {20, u"Setting up Query"_s},
                                              {30, u"Doing the Search"_s},
                                              {90, u"Finished"_s}};
    QCOMPARE(m_progress, steps);

    platform::DataControl& data = viewer::controls(*m_main).data(0);
    QCOMPARE(data.recordSource(), m_lib->state().QuerySQL(0));
    QCOMPARE(data.recordset().recordCount(), 3); // pages 1, 3 and 4
    QCOMPARE(currentPage(*m_main), 1);
    QCOMPARE(viewer::controls(*m_main).pnlPage()->text(), u"Page: 1 of 201"_s);
    QVERIFY(m_lib->state().FoundMode(0));
    QVERIFY(viewer::controls(*m_main).cmdMain(modMain::at(modMain::MainButton::NextFound))->isEnabled());
    QVERIFY(viewer::controls(*m_main).mnuTool(modMain::at(modMain::ToolItem::MakeIndex))->isEnabled());

    // Word 2 is highlighted in its own style; the text around it keeps the main style.
    platform::RichTextView* view = viewer::controls(*m_main).txtholytext(0);
    // The index in the plain text is used as a document position. It points at the G, and at + 4
    // is the character just after the word.
    const int at = view->toPlainText().indexOf(u"Gate"_s);
    QVERIFY(at >= 0);
    const QColor word2 =
        platform::Twips::colorFromBgr(qint64(modMain::ValueNumber(m_lib->state().Settings.QueryColor[1])));
    const QColor main =
        platform::Twips::colorFromBgr(qint64(modMain::ValueNumber(m_lib->state().Settings.MainColor)));
    // If both settings held the same colour, the two checks below would pass without any
    // highlighting.
    QVERIFY(word2 != main);
    QCOMPARE(formatAt(*view, at).foreground().color(), word2);
    QCOMPARE(formatAt(*view, at + 4).foreground().color(), main);
}

void TestFrmQuery::noMatchPath()
{
    QVERIFY(m_main->NotesHidden);
    // Starting from the last page makes the return to page 1 visible.
    viewer::controls(*m_main).data(0).recordset().moveLast(); // away from the first page
    frmQuery* d = openDialog();
    QVERIFY(d);
    d->txtQuery(0)->setText(u"nowhere at all"_s);
    recordProgress();
    d->cmdQuery(frmQuery::OK)->click();
    m_progressTimer.stop();
    QVERIFY(!settle());

    const auto asked = messages();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].text, u"No pages contained the text you are looking for."_s);
    QCOMPARE(asked[0].icon, Dialogs::Icon::Exclamation);
    const QList<QPair<int, QString>> steps = {{0, u"One Moment Please..."_s}, {20, u"Setting up Query"_s},
                                              {30, u"Doing the Search"_s},    {50, u"No matches found"_s},
                                              {70, u"Restoring settings"_s},  {90, u"Finished"_s}};
    QCOMPARE(m_progress, steps);
    QVERIFY(!modMain::WorkingWindow());

    // Back on all pages at the first page, the note store with it; the study notes toggled.
    platform::DataControl& data = viewer::controls(*m_main).data(0);
    QCOMPARE(data.recordSource(), u"holytext"_s);
    QCOMPARE(data.recordset().recordCount(), 5);
    QCOMPARE(currentPage(*m_main), 1);
    QCOMPARE(viewer::controls(*m_main).note(0).recordset().field(u"index"_s).toInt(), 1);
    // The notes were hidden at the start, which the first line of the test makes sure of, so this
    // shows that the failed search toggled them.
    QVERIFY(!m_main->NotesHidden);
    QCOMPARE(viewer::controls(*m_main).cmdMain(modMain::at(modMain::MainButton::StudyNote))->text(),
             u"Hide Study &Note"_s);
    QCOMPARE(viewer::controls(*m_main).tabMain()->currentIndex(), 0);
    // Found-page mode stays on: its commands now step through every page.
    QVERIFY(m_lib->state().FoundMode(0));
    QPushButton* next = viewer::controls(*m_main).cmdMain(modMain::at(modMain::MainButton::NextFound));
    QVERIFY(next->isEnabled());
    // Found-page commands move through whatever the record source holds. That is now the full
    // store, so the step goes from page 1 to page 2.
    next->click();
    QCOMPARE(currentPage(*m_main), 2);
}

void TestFrmQuery::rejectedTextIsReported()
{
    frmQuery* d = openDialog();
    QVERIFY(d);
    d->txtQuery(0)->setText(u"[a"_s);
    recordProgress();
    d->cmdQuery(frmQuery::OK)->click();
    m_progressTimer.stop();
    QVERIFY(!settle());

    QString description;
    // The stored query is parsed once more to get the parser's own description, so the expected
    // message follows the parser's wording instead of repeating it here.
    try {
        platform::QueryDialect::parseRecordSource(m_lib->state().QuerySQL(0));
    } catch (const platform::StoreError& e) {
        description = e.description();
    }
    QVERIFY(!description.isEmpty());
    const auto asked = messages();
    QCOMPARE(asked.size(), 1);
    // The word is named as typed, not by where it stands in the query text.
    QCOMPARE(asked[0].text,
             u"Error in Setting up Search: \n\n"_s + search::DescribeRejection(description, {u"[a"_s}));
    QVERIFY(asked[0].text.contains(u"\"[a\""_s));
    QVERIFY(!asked[0].text.contains(u"at character"_s));
    QCOMPARE(asked[0].icon, Dialogs::Icon::None);
    // The search goes on to its end and the progress window goes.
    QCOMPARE(m_progress.last(), (QPair<int, QString>{90, u"Finished"_s}));
    QVERIFY(!modMain::WorkingWindow());
    QVERIFY(m_lib->state().FoundMode(0));
    // The page store still shows every page, and its record source says so.
    QCOMPARE(viewer::controls(*m_main).data(0).recordset().recordCount(), 5);
    QCOMPARE(currentPage(*m_main), 1);
    QCOMPARE(viewer::controls(*m_main).data(0).recordSource(), u"SELECT holytext, index FROM HOLYTEXT"_s);
    // Refreshing opens the store again from its record source. Five pages afterwards show that the
    // source is a query that works and not the rejected one.
    viewer::controls(*m_main).data(0).refresh();
    QCOMPARE(viewer::controls(*m_main).data(0).recordset().recordCount(), 5);
    // A busy cursor left on the override stack would stay after the error, so the stack must be
    // empty.
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void TestFrmQuery::displayErrorClosesProgress()
{
    // Without the main window there is nothing to search in.
    m_main.reset();
    // Built without a parent and without the opener, since both need the main window. The QPointer
    // is needed because the dialog deletes itself after the error, which the last check confirms.
    QPointer<frmQuery> d = new frmQuery(m_lib->state());
    d->txtQuery(0)->setText(u"peace"_s);
    d->DisplaySQLResults();
    const auto asked = messages();
    QCOMPARE(asked.size(), 1);
    // Only the beginning is compared, as the rest is the description of whichever error was
    // raised.
    QVERIFY2(asked[0].text.startsWith(u"Error in Displaying Search: \n\n"_s), qPrintable(asked[0].text));
    QCOMPARE(asked[0].icon, Dialogs::Icon::None);
    QVERIFY(!modMain::WorkingWindow());
    settle();
    QVERIFY(!d);
}

// Supplies main() with a QApplication. The moc output is included below because a class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestFrmQuery)
#include "tst_frmquery.moc"
