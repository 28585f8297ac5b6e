/*
 * Tests the Bible and Qur'an reference lookups, from the plain functions that filter keys and
 * build search texts up to the whole dialogs. The window tests share one path: openQuery() opens
 * the main window on small test pages and clicks Search, the Advanced button opens frmVerse or
 * frmQuran, and OK there writes the reference into the query dialog. Where a lookup's effect is
 * judged, fillSentinels() first marks the query dialog's words and connectors and queryState()
 * reads them back, so that a change stands out from what must stay. Some tests go on to run the
 * query and look at the page it finds.
 */
#include "Dialogs.h"
#include "LookupReadings.h"
#include "OptionsOpeners.h"
#include "RichTextView.h"
#include "SearchOpeners.h"
#include "TestSupport.h"
#include "frmMain.h"
#include "frmQuery.h"
#include "frmQuran.h"
#include "frmVerse.h"
#include "modMain.h"

#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using platform::Dialogs;
using platform::RecordStore::Page;
using testsupport::messages;

namespace {

// A collection number serves as store number and as tab index alike.
const int Bible = modMain::BibleCollection;
const int Quran = modMain::QuranCollection;

std::vector<Page> biblePages()
{
    // Pages chosen to trip a loose search: page 2 has Psalms but with 22:1 and 23:2, page 4 has
    // 23:1 but in Proverbs. Only page 3 holds both "--Psalms" and "23:1 ".
    return {{1, u"--Genesis 1:1 In the beginning God created the heaven and the earth."_s, QVariant()},
            {2, u"--Psalms 22:1 My God, my God, why hast thou forsaken me? 23:2 not this one"_s, QVariant()},
            {3, u"--Psalms 23:1 The LORD is my shepherd; I shall not want."_s, QVariant()},
            {4, u"--Proverbs 23:1 When thou sittest to eat with a ruler"_s, QVariant()}};
}

std::vector<Page> quranPages()
{
    // Each verse number ends in a full stop, the form SurahVerseText() builds; "114:6." stands on
    // page 3 alone.
    return {{1, u"1:1. In the name of God 1:2. Praise be to God"_s, QVariant()},
            {2, u"2:255. God! There is no god but He 2:256. No compulsion"_s, QVariant()},
            {3, u"114:5. who whispers in the hearts of men 114:6. of jinn and men."_s, QVariant()}};
}

// What the query dialog holds, box by box and connector by connector.
QStringList queryState(const frmQuery* q)
{
    // Words come first and connectors after, so connector i is entry QueryWordCount + i. Tests
    // that patch single entries of the list rely on this order.
    QStringList out;
    for (int i = 0; i < modMain::QueryWordCount; ++i)
        out << q->txtQuery(i)->text();
    for (int i = 0; i < modMain::JoinCount; ++i)
        out << q->cboAndOr(i)->currentText();
    return out;
}

// Sends key events one character at a time, so that the box's key filter sees them; setText()
// would go round it. toLatin1() gives 0 for a character outside Latin-1, so keys must stay within
// it.
void type(QWidget* w, const QString& keys)
{
    for (QChar c : keys)
        QTest::keyClick(w, c.toLatin1());
}

} // namespace

// The Bible and Qur'an reference lookups, which fill in the query dialog.
class TestLookups : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    // plain functions
    void keyFilter_data();
    void keyFilter();
    void numberReadings_data();
    void numberReadings();
    void searchTexts();
    void testaments();

    // the windows
    void advancedOpensTheLookupOfTheCollection_data();
    void advancedOpensTheLookupOfTheCollection();
    void verseOpensAtGenesisOneOne();
    void testamentFollowsAScreenReadersToggle();
    void verseBoxesAndScrollBars();
    void verseOkFillsTheQuery();
    void verseCancelTouchesNothing();
    void quranOpensWithItsLists();
    void quranOkFillsTheQuery();
    void quranCancelAndEnter();

private:
    frmQuery* openQuery(int collection);
    QStringList fillSentinels(frmQuery* q);
    std::unique_ptr<testsupport::Library> m_lib;
    std::unique_ptr<frmMain> m_main;
};

void TestLookups::init()
{
    // A new library and state for each test, with the openers registered on that state again. If a
    // check here fails, Qt Test skips the test itself.
    m_lib = std::make_unique<testsupport::Library>();
    QVERIFY(m_lib->isValid());
    search::RegisterOpeners(m_lib->state());
    options::RegisterOpeners(m_lib->state());
}

void TestLookups::cleanup()
{
    // A check that fails returns from its test at once and may leave dialogs open, so they are
    // removed here. Deleting a null instance() does nothing. The lookups go before the query
    // dialog they fill in, and the window before the library that opened it.
    delete frmVerse::instance();
    delete frmQuran::instance();
    delete frmQuery::instance();
    m_main.reset();
    m_lib.reset();
}

// Opens the query dialog on a collection by way of the main window's Search button. The stores and
// the window are made on the first call in a test and reused after that, as when
// verseOkFillsTheQuery() asks a second time. The result is null if no dialog appeared, so callers
// check it.
frmQuery* TestLookups::openQuery(int collection)
{
    if (!m_main) {
        m_lib->makeStore(0, testsupport::standardPages(0));
        m_lib->makeStore(Bible, biblePages());
        m_lib->makeStore(Quran, quranPages());
        m_main = m_lib->openWindow();
    }
    viewer::controls(*m_main).tabMain()->setCurrentIndex(collection);
    viewer::controls(*m_main).cmdMain(modMain::at(modMain::MainButton::Search))->click();
    frmQuery* q = frmQuery::instance();
    // Points the author box at the collection under test, so that the dialog does not depend on
    // what was selected before.
    if (q)
        q->cboAuthor()->setCurrentIndex(m_lib->state().AuthorComboPos(collection));
    return q;
}

// Words and connectors a lookup must leave as they are.
QStringList TestLookups::fillSentinels(frmQuery* q)
{
    // A different text in each box, so that a word moved to the wrong box shows as well as one
    // overwritten.
    for (int i = 0; i < modMain::QueryWordCount; ++i)
        q->txtQuery(i)->setText(u"word%1"_s.arg(i));
    for (int i = 0; i < modMain::JoinCount; ++i)
        q->cboAndOr(i)->setCurrentIndex(1); // OR
    return queryState(q);
}

void TestLookups::keyFilter_data()
{
    // "before" is the box's text when the key arrives, not after it. The three answers are
    // separate: a letter typed after 105 both beeps and cuts back.
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("keep");
    QTest::addColumn<bool>("beep");
    QTest::addColumn<bool>("cut");
    QTest::newRow("digit") << u"1"_s << int('7') << true << false << false;
    QTest::newRow("zero into empty box") << u""_s << int('0') << true << false << false;
    QTest::newRow("colon") << u"3"_s << int(':') << true << false << false;
    // Besides backspace, the characters let through run without a gap from '0' (48) to ';' (59).
    // That is why '/' (47) and '<' (60) are tried below as the nearest ones refused.
    QTest::newRow("semicolon, 59 not 57") << u"3"_s << int(';') << true << false << false;
    QTest::newRow("backspace") << u"12"_s << 8 << true << false << false;
    QTest::newRow("letter beeps") << u"12"_s << int('a') << false << true << false;
    QTest::newRow("slash below the digits") << u"12"_s << int('/') << false << true << false;
    QTest::newRow("less-than above them") << u"12"_s << int('<') << false << true << false;
    QTest::newRow("blank") << u"12"_s << int(' ') << false << true << false;
    // The limit is tested on the text before the key: 10 is not over 100, so the 5 gets in and
    // makes 105. The next key finds 105, is dropped and asks for the cut back to 100.
    QTest::newRow("third digit over 100 gets in") << u"10"_s << int('5') << true << false << false;
    QTest::newRow("100 itself is no more than 100") << u"100"_s << int('5') << true << false << false;
    QTest::newRow("next digit cuts back") << u"105"_s << int('1') << false << false << true;
    QTest::newRow("backspace cuts back too") << u"105"_s << 8 << false << false << true;
    QTest::newRow("letter beeps and cuts back") << u"105"_s << int('x') << false << true << true;
    QTest::newRow("a number before the colon counts") << u"101:"_s << int('2') << false << false << true;
}

void TestLookups::keyFilter()
{
    QFETCH(QString, before);
    QFETCH(int, code);
    QFETCH(bool, keep);
    QFETCH(bool, beep);
    QFETCH(bool, cut);
    const options::KeyFilterResult r = options::FilterReferenceKey(before, char16_t(code));
    QCOMPARE(r.keep, keep);
    QCOMPARE(r.beep, beep);
    QCOMPARE(r.cutTo100, cut);
}

void TestLookups::numberReadings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("scroll"); // 0: the scroll bar keeps its value
    QTest::addColumn<QString>("plain");
    QTest::newRow("number") << u"42"_s << 42 << u"42"_s;
    QTest::newRow("leading zero") << u"07"_s << 7 << u"7"_s;
    QTest::newRow("stops at the colon") << u"3:"_s << 3 << u"3"_s;
    QTest::newRow("leading blanks") << u"  12"_s << 12 << u"12"_s;
    QTest::newRow("empty") << u""_s << 0 << u"0"_s;
    QTest::newRow("zero") << u"0"_s << 0 << u"0"_s;
    QTest::newRow("largest") << u"100"_s << 100 << u"100"_s;
    // The two readings part here: the scroll bar has no place for 105, but the search text keeps
    // the number as typed.
    QTest::newRow("over 100") << u"105"_s << 0 << u"105"_s;
    // 100.7 would round to 101, past the end at 100, so the bar gets no value, while the search
    // text keeps the fraction.
    QTest::newRow("just under 101 rounds past the end") << u"100.7"_s << 0 << u"100.7"_s;
    QTest::newRow("a letter first") << u"x9"_s << 0 << u"0"_s;
    QTest::newRow("a letter after") << u"2a"_s << 2 << u"2"_s;
}

void TestLookups::numberReadings()
{
    QFETCH(QString, text);
    QFETCH(int, scroll);
    QFETCH(QString, plain);
    QCOMPARE(options::ScrollValueForText(text).value_or(0), scroll);
    QCOMPARE(options::ReferenceNumber(text), plain);
}

void TestLookups::searchTexts()
{
    // The closing blank is part of the text: it ends the verse number, so "23:1 " does not occur
    // in "23:10 ". The full stop from SurahVerseText() does the same below.
    QCOMPARE(options::ChapterVerseText(u"23"_s, u"1"_s), u"23:1 "_s);
    QCOMPARE(options::ChapterVerseText(u"105"_s, u""_s), u"105:0 "_s);
    QCOMPARE(options::BookMarkerText(u" Psalms "_s), u"--Psalms"_s);
    QCOMPARE(options::BookMarkerText(u"1 Corinthians"_s), u"--1 Corinthians"_s);
    QCOMPARE(options::SurahVerseText(u"2"_s, u"255"_s), u"2:255."_s);
    // Each part is read as a number: "2a" stops at the letter and gives 2, "abc" starts with no
    // digit and gives 0.
    QCOMPARE(options::SurahVerseText(u"2a"_s, u"abc"_s), u"2:0."_s);
    const QStringList surahs = options::NumberList(options::SurahCount);
    QCOMPARE(surahs.size(), 114);
    QCOMPARE(surahs.first(), u"1"_s);
    QCOMPARE(surahs.last(), u"114"_s);
}

void TestLookups::testaments()
{
    modMain::InitCatalogue();
    // The argument is the testament, numbered like the optVerse() buttons: 0 lists the 39 books
    // from Genesis to Malachi, 1 the 27 from Matthew to Revelation.
    const QStringList oldBooks = options::TestamentBooks(0);
    const QStringList newBooks = options::TestamentBooks(1);
    QCOMPARE(oldBooks.size(), 39);
    QCOMPARE(oldBooks.first(), u"Genesis"_s);
    QCOMPARE(oldBooks.last(), u"Malachi"_s);
    QCOMPARE(newBooks.size(), 27);
    QCOMPARE(newBooks.first(), u"Matthew"_s);
    QCOMPARE(newBooks.last(), u"Revelation"_s);
    QVERIFY(oldBooks.contains(u"Psalms"_s));
    QVERIFY(newBooks.contains(u"Corinthians I"_s) && newBooks.contains(u"Corinthians II"_s));
}

void TestLookups::advancedOpensTheLookupOfTheCollection_data()
{
    QTest::addColumn<int>("collection");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("Bible") << Bible << true;
    QTest::newRow("Qur'an") << Quran << true;
    QTest::newRow("another collection") << 0 << false;
}

void TestLookups::advancedOpensTheLookupOfTheCollection()
{
    QFETCH(int, collection);
    QFETCH(bool, enabled);
    frmQuery* q = openQuery(collection);
    QVERIFY(q);
    QCOMPARE(q->cmdQuery(frmQuery::Advanced)->isEnabled(), enabled);
    // Collection 0 has no lookup to open, so for that row the disabled button is the whole test.
    if (!enabled)
        return;
    QVERIFY(!m_lib->state().LookupOpen());
    q->cmdQuery(frmQuery::Advanced)->click();
    QVERIFY(m_lib->state().LookupOpen());
    // Compared as booleans, so each row also checks that the other collection's lookup did not
    // open.
    QCOMPARE(frmVerse::instance() != nullptr, collection == Bible);
    QCOMPARE(frmQuran::instance() != nullptr, collection == Quran);
    // The query dialog does not set itself up afresh behind the lookup.
    QCOMPARE(frmQuery::instance(), q);
}

void TestLookups::verseOpensAtGenesisOneOne()
{
    frmQuery* q = openQuery(Bible);
    QVERIFY(q);
    q->cmdQuery(frmQuery::Advanced)->click();
    frmVerse* v = frmVerse::instance();
    QVERIFY(v);
    QVERIFY(v->isVisible());
    QVERIFY(q->isVisible()); // stays behind it
    QCOMPARE(v->windowTitle(), u"Find Book, Chapter and Verse"_s);
    QCOMPARE(v->fraBible()->title(), u"Select Book Chapter and Verse"_s);
    QVERIFY(v->optVerse(0)->isChecked());
    QCOMPARE(v->OldBook()->count(), 39);
    QCOMPARE(v->OldBook()->currentText(), u"Genesis"_s);
    QCOMPARE(v->txtOldChapter()->text(), u"1"_s);
    QCOMPARE(v->txtOldVerse()->text(), u"1"_s);
    QCOMPARE(v->scrVerse(0)->value(), 1);
    QCOMPARE(v->scrVerse(1)->value(), 1);
    QCOMPARE(v->scrVerse(0)->maximum(), 100);
    QCOMPARE(v->scrVerse(0)->orientation(), Qt::Vertical);
    QVERIFY(v->cmdChoice(frmVerse::Ok)->isDefault());
    QCOMPARE(v->txtOldChapter()->accessibleName(), u"Chapter"_s);
    QCOMPARE(v->txtOldVerse()->accessibleName(), u"Verse"_s);
    QCOMPARE(v->txtOldChapter()->font().pointSizeF(), 13.5);
    QVERIFY(v->txtOldChapter()->font().bold());
    QCOMPARE(v->findChild<QComboBox*>(u"OldBook"_s), v->OldBook());
    QVERIFY(v->findChild<QLineEdit*>(u"txtOldChapter"_s));
    QCOMPARE(v->cmdChoice(frmVerse::Cancel)->objectName(), u"cmdChoice_1"_s);

    v->optVerse(1)->click();
    QCOMPARE(v->OldBook()->count(), 27);
    QCOMPARE(v->OldBook()->itemText(0), u"Matthew"_s);
    QCOMPARE(v->OldBook()->itemText(26), u"Revelation"_s);
    // A change of testament refills the list and selects its first book.
    QCOMPARE(v->OldBook()->currentText(), u"Matthew"_s);
    v->optVerse(0)->click();
    QCOMPARE(v->OldBook()->itemText(38), u"Malachi"_s);
    QCOMPARE(v->OldBook()->currentText(), u"Genesis"_s);

    // hover help
    const QList<QPair<QWidget*, QString>> help = {{v->txtOldChapter(), u"Enter a Chapter number"_s},
                                                  {v->txtOldVerse(), u"Enter a Verse number"_s},
                                                  {v->optVerse(0), u"Select the New or Old Testament"_s},
                                                  {v->optVerse(1), u"Select the New or Old Testament"_s},
                                                  {v->cmdChoice(0), u"Uses settings"_s},
                                                  {v->cmdChoice(1), u"Cancels operation"_s}};
    for (const auto& [w, line] : help) {
        // A hand-made Enter event does for the mouse, so the check does not depend on where the
        // pointer is. sendEvent() returns after delivery, so the help line can be read at once.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(w, &enter);
        QCOMPARE(v->helpText(), line);
    }
}

// A screen reader turns an option button on by its toggle action, which is no click: the
// testament's books are listed all the same.
void TestLookups::testamentFollowsAScreenReadersToggle()
{
    frmQuery* q = openQuery(Bible);
    QVERIFY(q);
    q->cmdQuery(frmQuery::Advanced)->click();
    frmVerse* v = frmVerse::instance();
    QVERIFY(v);
    const auto toggle = [v](int k) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(v->optVerse(k));
        QVERIFY(a && a->actionInterface());
        // doAction() returns nothing, so a missing toggle action is caught here and not as a
        // puzzling wrong book list later.
        QVERIFY(a->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
        a->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    };
    toggle(1);
    QVERIFY(v->optVerse(1)->isChecked());
    QCOMPARE(v->OldBook()->count(), 27);
    QCOMPARE(v->OldBook()->currentText(), u"Matthew"_s);
    toggle(0);
    QVERIFY(v->optVerse(0)->isChecked());
    QCOMPARE(v->OldBook()->count(), 39);
    QCOMPARE(v->OldBook()->currentText(), u"Genesis"_s);
}

void TestLookups::verseBoxesAndScrollBars()
{
    frmQuery* q = openQuery(Bible);
    QVERIFY(q);
    q->cmdQuery(frmQuery::Advanced)->click();
    frmVerse* v = frmVerse::instance();
    QVERIFY(v);
    QLineEdit* box = v->txtOldChapter();
    QScrollBar* scr = v->scrVerse(0);
    // With the opening "1" selected, the first key replaces it; otherwise typing 10 could come out
    // as 110.
    box->setFocus();
    box->selectAll();

    type(box, u"10"_s);
    QCOMPARE(box->text(), u"10"_s);
    QCOMPARE(scr->value(), 10);
    type(box, u"a"_s); // beeps, nothing typed
    QCOMPARE(box->text(), u"10"_s);
    type(box, u"5"_s); // over 100, taken
    QCOMPARE(box->text(), u"105"_s);
    // 105 has no scroll value, so the bar stays at 10 and does not overwrite the box.
    QCOMPARE(scr->value(), 10);
    // The filter sees 105 before the key acts: the box becomes 100 and the Backspace is dropped.
    // Had it gone through as well, the text would be 10.
    QTest::keyClick(box, Qt::Key_Backspace); // cut back, and itself discarded
    QCOMPARE(box->text(), u"100"_s);
    QCOMPARE(scr->value(), 100);

    // ":" and ";" are taken; the number stops before them.
    box->selectAll();
    type(box, u"3:;"_s);
    // When the bar changes it rewrites the box from its value. ":" and ";" leave the number at 3,
    // so the bar does not move and the typed marks survive.
    QCOMPARE(box->text(), u"3:;"_s);
    QCOMPARE(scr->value(), 3);

    // Empty: the scroll bar stays; then 0 the same.
    box->clear();
    QCOMPARE(scr->value(), 3);
    type(box, u"0"_s);
    // 0 gives no scroll value, so the bar holds 3 and the box keeps its 0 for the next digit.
    QCOMPARE(scr->value(), 3);
    QCOMPARE(box->text(), u"0"_s);
    // 07 moves it to 7, and the box is written afresh from it.
    type(box, u"7"_s);
    QCOMPARE(scr->value(), 7);
    QCOMPARE(box->text(), u"7"_s);

    // The scroll bar writes the box, dragged or stepped; the lower arrow raises the number.
    scr->setSliderDown(true);
    scr->setSliderPosition(42);
    scr->setSliderDown(false);
    QCOMPARE(box->text(), u"42"_s);
    scr->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(box->text(), u"43"_s);
    // Without inversion a vertical bar has its minimum at the top, so the lower arrow adds.
    QVERIFY(!scr->invertedAppearance());

    // The verse pair works alike and on its own.
    QCOMPARE(v->txtOldVerse()->text(), u"1"_s);
    v->scrVerse(1)->setValue(9);
    QCOMPARE(v->txtOldVerse()->text(), u"9"_s);
    QCOMPARE(box->text(), u"43"_s);

    // A press selects the whole number, so that typing replaces it.
    QTest::mouseClick(v->txtOldVerse(), Qt::LeftButton);
    // Retries while events run, so the selection may come after the click has returned.
    QTRY_COMPARE(v->txtOldVerse()->selectedText(), u"9"_s);
}

void TestLookups::verseOkFillsTheQuery()
{
    frmQuery* q = openQuery(Bible);
    QVERIFY(q);
    const QStringList before = fillSentinels(q);
    q->cmdQuery(frmQuery::Advanced)->click();
    frmVerse* v = frmVerse::instance();
    QVERIFY(v);
    v->OldBook()->setCurrentIndex(v->OldBook()->findText(u"Psalms"_s));
    v->txtOldChapter()->selectAll();
    type(v->txtOldChapter(), u"23"_s);
    v->txtOldVerse()->selectAll();
    type(v->txtOldVerse(), u"1"_s);
    // The lookup may be destroyed only once events run, after the click has returned. The guard
    // turns null at that moment, and v must not be used from then on.
    QPointer<frmVerse> guard(v);
    v->cmdChoice(frmVerse::Ok)->click();
    QVERIFY(!m_lib->state().LookupOpen());
    QTRY_VERIFY(guard.isNull());
    QCOMPARE(frmVerse::instance(), nullptr);

    // Three entries change and the sentinels in the others must survive. Entry 7 is the connector
    // between the two texts: it was OR, which would let pages 2 and 4 match as well, and the
    // lookup makes it AND.
    QStringList expected = before;
    expected[0] = u"23:1 "_s;
    expected[1] = u"--Psalms"_s;
    expected[7] = u"AND"_s;
    QCOMPARE(queryState(q), expected);
    QCOMPARE(frmQuery::instance(), q);

    // The query then finds the one page that holds both.
    for (int i = 2; i < modMain::QueryWordCount; ++i)
        q->txtQuery(i)->clear();
    // messages() is judged from a clean start, so the log is emptied right before the click. The
    // sentinel words were cleared above because they stand on none of the test pages.
    Dialogs::clearAsked();
    q->cmdQuery(frmQuery::OK)->click();
    QVERIFY2(messages().isEmpty(), qPrintable(messages().value(0).text));
    QVERIFY(m_lib->state().FoundMode(Bible));
    QCOMPARE(viewer::controls(*m_main).tabMain()->currentIndex(), Bible);
    const QString page = viewer::controls(*m_main).txtholytext(Bible)->text();
    QVERIFY2(page.contains(u"--Psalms"_s) && page.contains(u"23:1 "_s), qPrintable(page));
    QVERIFY(page.startsWith(u"--Psalms 23:1 The LORD"_s));
    Dialogs::clearAsked();
    viewer::controls(*m_main).cmdMain(modMain::at(modMain::MainButton::NextFound))->click();
    QCOMPARE(messages().size(), 1); // no other page holds both

    // A box holding 105 gives 105, an empty one 0.
    q = openQuery(Bible);
    QVERIFY(q);
    q->cmdQuery(frmQuery::Advanced)->click();
    v = frmVerse::instance();
    QVERIFY(v);
    v->txtOldChapter()->selectAll();
    type(v->txtOldChapter(), u"105"_s);
    v->txtOldVerse()->clear();
    v->cmdChoice(frmVerse::Ok)->click();
    QCOMPARE(q->txtQuery(0)->text(), u"105:0 "_s);
    // The new lookup starts at Genesis again; Psalms from the first round is not remembered.
    QCOMPARE(q->txtQuery(1)->text(), u"--Genesis"_s);
}

void TestLookups::verseCancelTouchesNothing()
{
    frmQuery* q = openQuery(Bible);
    QVERIFY(q);
    const QStringList before = fillSentinels(q);
    for (const QString& how : {u"button"_s, u"esc"_s, u"desktop close"_s}) {
        q->cmdQuery(frmQuery::Advanced)->click();
        frmVerse* v = frmVerse::instance();
        QVERIFY(v);
        // Chapter and testament are changed first, so that a way of closing that wrote them to the
        // query would be caught.
        v->txtOldChapter()->setText(u"23"_s);
        v->optVerse(1)->click();
        QPointer<frmVerse> guard(v);
        if (how == u"button"_s)
            v->cmdChoice(frmVerse::Cancel)->click();
        else if (how == u"esc"_s)
            QTest::keyClick(v, Qt::Key_Escape);
        else
            v->close();
        QVERIFY2(!m_lib->state().LookupOpen(), qPrintable(how));
        // Waits until this lookup is gone, so that the next round's instance() is a new one.
        QTRY_VERIFY(guard.isNull());
        QCOMPARE(queryState(q), before);
        QCOMPARE(frmQuery::instance(), q);
    }
}

void TestLookups::quranOpensWithItsLists()
{
    frmQuery* q = openQuery(Quran);
    QVERIFY(q);
    q->cmdQuery(frmQuery::Advanced)->click();
    frmQuran* d = frmQuran::instance();
    QVERIFY(d);
    QVERIFY(d->isVisible());
    QVERIFY(!q->isVisible()); // hidden while the lookup is open
    QCOMPARE(d->windowTitle(), u"Special Qur'\u00e1n Search"_s);
    QCOMPARE(d->fraQuran()->title(), u"Sur\u00e1h"_s);
    QCOMPARE(d->fraVerse()->title(), u"Verse"_s);
    QCOMPARE(d->cboSurah()->accessibleName(), u"Sur\u00e1h"_s);
    QCOMPARE(d->cboVerse()->accessibleName(), u"Verse"_s);
    QVERIFY(d->cboSurah()->isEditable());
    QCOMPARE(d->cboSurah()->count(), 114);
    QCOMPARE(d->cboSurah()->itemText(113), u"114"_s);
    // The verse list does not depend on the surah: with 1 chosen it still runs to 286.
    QCOMPARE(d->cboVerse()->count(), 286);
    QCOMPARE(d->cboVerse()->itemText(285), u"286"_s);
    QCOMPARE(d->cboSurah()->currentText(), u"1"_s);
    QCOMPARE(d->cboVerse()->currentText(), u"1"_s);
    QCOMPARE(d->cmdQuran(frmQuran::OK)->text(), u"&OK"_s);
    QCOMPARE(d->findChild<QPushButton*>(u"cmdQuran_0"_s), d->cmdQuran(frmQuran::OK));
    QVERIFY(d->cmdQuran(frmQuran::OK)->isDefault());

    // Keyboard focus reaches a widget only in the active window, so the focus checks wait for
    // activation.
    QVERIFY(QTest::qWaitForWindowActive(d));
    d->cboVerse()->setFocus(Qt::TabFocusReason);
    QCOMPARE(d->helpText(), u"Selects the Verse to look for"_s);
    QTRY_COMPARE(d->cboVerse()->lineEdit()->selectedText(), u"1"_s);
    d->cboSurah()->setFocus(Qt::TabFocusReason);
    QCOMPARE(d->helpText(), u"Selects the Surah to look for"_s);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(d->cmdQuran(frmQuran::OK), &enter);
    QCOMPARE(d->helpText(), u"Uses settings"_s);
    QCoreApplication::sendEvent(d->cmdQuran(frmQuran::Cancel), &enter);
    QCOMPARE(d->helpText(), u"Cancels operation"_s);
}

void TestLookups::quranOkFillsTheQuery()
{
    frmQuery* q = openQuery(Quran);
    QVERIFY(q);
    const QStringList before = fillSentinels(q);
    q->cmdQuery(frmQuery::Advanced)->click();
    frmQuran* d = frmQuran::instance();
    QVERIFY(d);
    // Typed, beyond nothing in the lists: any number will do.
    d->cboSurah()->lineEdit()->selectAll();
    // Typed into the editable field instead of picked from the list, after selectAll() so that the
    // opening 1 is replaced.
    QTest::keyClicks(d->cboSurah()->lineEdit(), u"114"_s);
    d->cboVerse()->lineEdit()->selectAll();
    QTest::keyClicks(d->cboVerse()->lineEdit(), u"6"_s);
    QPointer<frmQuran> guard(d);
    d->cmdQuran(frmQuran::OK)->click();
    QVERIFY(!m_lib->state().LookupOpen());
    QTRY_VERIFY(guard.isNull());
    // Unlike the Bible lookup, this one hid the query dialog, so closing it has to bring the
    // dialog back.
    QVERIFY(q->isVisible());
    QCOMPARE(frmQuery::instance(), q);

    QStringList expected = before;
    // Surah and verse make one text, so a single word box changes and the connectors keep their
    // OR.
    expected[0] = u"114:6."_s;
    QCOMPARE(queryState(q), expected);

    for (int i = 1; i < modMain::QueryWordCount; ++i)
        q->txtQuery(i)->clear();
    Dialogs::clearAsked();
    q->cmdQuery(frmQuery::OK)->click();
    QVERIFY2(messages().isEmpty(), qPrintable(messages().value(0).text));
    QVERIFY(m_lib->state().FoundMode(Quran));
    QVERIFY(viewer::controls(*m_main).txtholytext(Quran)->text().contains(u"114:6."_s));
}

void TestLookups::quranCancelAndEnter()
{
    frmQuery* q = openQuery(Quran);
    QVERIFY(q);
    const QStringList before = fillSentinels(q);
    q->cmdQuery(frmQuery::Advanced)->click();
    frmQuran* d = frmQuran::instance();
    QVERIFY(d);
    d->cboSurah()->setEditText(u"2"_s);
    d->cmdQuran(frmQuran::Cancel)->click();
    QVERIFY(!m_lib->state().LookupOpen());
    QVERIFY(q->isVisible());
    QCOMPARE(queryState(q), before);

    // Esc cancels as well; Enter in a list's field is "OK".
    q->cmdQuery(frmQuery::Advanced)->click();
    d = frmQuran::instance();
    QVERIFY(d);
    QTest::keyClick(d, Qt::Key_Escape);
    QVERIFY(!m_lib->state().LookupOpen());
    QVERIFY(q->isVisible());
    QCOMPARE(queryState(q), before);

    q->cmdQuery(frmQuery::Advanced)->click();
    d = frmQuran::instance();
    QVERIFY(d);
    d->cboSurah()->setEditText(u"2"_s);
    d->cboVerse()->setFocus();
    d->cboVerse()->lineEdit()->selectAll();
    QTest::keyClicks(d->cboVerse()->lineEdit(), u"255"_s);
    // Return goes to the inner line edit, where the typing took place, and has to reach OK from
    // there.
    QTest::keyClick(d->cboVerse()->lineEdit(), Qt::Key_Return);
    QVERIFY(!m_lib->state().LookupOpen());
    QCOMPARE(q->txtQuery(0)->text(), u"2:255."_s);
    QCOMPARE(d->cboVerse()->count(), 286); // the typed number was not added to the list
}

QTEST_MAIN(TestLookups)
#include "tst_lookups.moc"
