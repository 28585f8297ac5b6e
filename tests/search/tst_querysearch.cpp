/*
 * Runs queries through the real query dialog and main window, and compares the pages visited with
 * those that a small matcher written here picks from the same texts. Seeded generators make the
 * pages and most of the rows, so a failing row fails again on the next run. The page texts fill
 * the stores during set-up and are evaluated again for each row, so both uses go through one pair
 * of vectors. Window and library live across the rows, which means that found-page mode and the
 * chosen tab carry over from one row to the next.
 */
#include "DataControl.h"
#include "Dialogs.h"
#include "SearchOpeners.h"
#include "TestSupport.h"
#include "frmMain.h"
#include "frmQuery.h"
#include "modMain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <memory>
#include <random>

using namespace Qt::StringLiterals;
using platform::Dialogs;
using platform::RecordStore::Page;
using testsupport::messages;

// Queries typed into the query dialog and stepped through with the main window's next found
// page command, against an evaluation of the same words written here.
class TestQuerySearch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void stepsThroughTheMatchingPages_data();
    void stepsThroughTheMatchingPages();

private:
    std::unique_ptr<testsupport::Library> m_lib;
    // Declared after m_lib so that it is destroyed first even without the clean-up: the window is
    // opened by the library.
    std::unique_ptr<frmMain> m_main;
};

namespace {
constexpr int Bible = modMain::BibleCollection;
constexpr int Sample = 3;
const QString NoMore = u"There are no more pages containing your query."_s;
const QString NoMatch = u"No pages contained the text you are looking for."_s;

// joins[i - 1] stands between boxes i - 1 and i, so six connectors serve seven boxes. An empty
// string in words is a box left blank.
struct Query {
    QStringList words; // seven
    QStringList joins; // six
    QString work;      // "" for all texts
};

// ---- the evaluation: case ignored, * ? # [..] [!..], AND before OR ----

bool charInClass(QStringView cls, QChar c)
{
    for (qsizetype i = 0; i < cls.size(); ++i) {
        // A range needs a character on both sides of the dash: in "a-c" the letter b matches,
        // while the dash in "a-" is compared as a plain character. The extra step of 2 moves past
        // the dash and the upper end.
        if (i + 2 < cls.size() && cls[i + 1] == u'-') {
            if (cls[i] <= c && c <= cls[i + 2])
                return true;
            i += 2;
        } else if (cls[i] == c) {
            return true;
        }
    }
    return false;
}

// Matches the whole of v, taking one pattern element off the front per call. It compares
// characters as they are, so the caller folds the case of both sides first.
bool globAt(QStringView p, QStringView v)
{
    if (p.isEmpty())
        return v.isEmpty();
    const QChar c = p[0];
    if (c == u'*') {
        // The star is tried against each possible length, from nothing up to the whole rest. k ==
        // v.size() has to be included, or a star at the end could not swallow the last characters.
        for (qsizetype k = 0; k <= v.size(); ++k)
            if (globAt(p.mid(1), v.mid(k)))
                return true;
        return false;
    }
    if (v.isEmpty())
        return false;
    if (c == u'?')
        return globAt(p.mid(1), v.mid(1));
    if (c == u'#')
        return v[0] >= u'0' && v[0] <= u'9' && globAt(p.mid(1), v.mid(1));
    if (c == u'[') {
        const qsizetype close = p.indexOf(u']', 1);
        // An opening bracket without its closing one matches nothing.
        if (close < 0)
            return false;
        QStringView cls = p.mid(1, close - 1);
        const bool negated = cls.startsWith(u'!');
        if (negated)
            cls = cls.mid(1);
        // Membership equal to the negation means failure: for [!dl] the letter d is in the class
        // and negated is true, so it fails, while b gives false against true and goes on.
        if (charInClass(cls, v[0]) == negated)
            return false;
        return globAt(p.mid(close + 1), v.mid(1));
    }
    return c == v[0] && globAt(p.mid(1), v.mid(1));
}

bool contains(const QString& text, const QString& word)
{
    // The stars on both sides turn the whole-text match into a search anywhere in the page.
    const QString p = (u'*' + word + u'*').toCaseFolded();
    return globAt(p, text.toCaseFolded());
}

// Evaluates the words left to right without building a tree: group is the AND chain still open,
// any collects the chains already closed by an OR. For god OR earth AND peace, any takes god,
// group becomes earth and then earth && peace, and the result is god || (earth && peace).
bool pageMatches(const Query& q, int collection, const QString& text)
{
    // Groups of AND terms joined by OR; a word's connector is the one beside it.
    bool any = false, group = true, started = false;
    for (int i = 0; i < 7; ++i) {
        const QString& w = q.words[i];
        if (w.isEmpty())
            continue;
        const bool m = contains(text, w);
        if (!started) {
            group = m;
            // Blank boxes are skipped together with the connector before them. The first filled
            // box also ignores its connector, since nothing stands to its left.
            started = true;
        } else if (q.joins[i - 1] == u"AND"_s) {
            group = group && m;
        } else {
            any = any || group;
            group = m;
        }
    }
    // A query without words accepts each page, so that a work alone can select. The work then
    // narrows the whole result, not just the last OR group. As it is a plain text search, "--John"
    // is also found in the pages of John I.
    bool result = started ? (any || group) : true;
    if (!q.work.isEmpty())
        result = result && contains(text, (collection == Bible ? u"--"_s : QString()) + q.work);
    return result;
}

// ---- the fixture ----

const char16_t* const Vocabulary[] = {u"light", u"darkness",  u"God",    u"LORD",  u"peace",   u"justice",
                                      u"earth", u"heaven",    u"waters", u"Moses", u"day",     u"night",
                                      u"lay",   u"say",       u"bay",    u"way",   u"42",      u"3:16",
                                      u"unity", u"\u00c9lan", u"Light",  u"days",  u"lighted", u"7:12"};
constexpr int VocabularySize = int(sizeof(Vocabulary) / sizeof(Vocabulary[0]));

const QStringList BibleBooks = {u"Genesis"_s, u"Exodus"_s, u"John"_s, u"John I"_s, u"Revelation"_s};
const QStringList SampleWorks = {u"The Day of Promise"_s, u"The Order Unfolded"_s, u"Letters to the East"_s,
                                 u"The Path of Unity"_s};

std::vector<Page> makePages(int collection, int count)
{
    // The output of mt19937 is fixed by the C++ standard, so the seed alone determines the texts.
    std::mt19937 rng(collection * 7919u + 17u);
    std::vector<Page> pages;
    // Integer division hands the pages out in equal runs: with 30 pages and 5 books, pages 1 to 6
    // are Genesis and 7 to 12 Exodus. Page 3 begins "--Genesis 3:4 ", which the row on chapter and
    // verse relies on.
    for (int n = 1; n <= count; ++n) {
        QString text;
        if (collection == Bible)
            text =
                u"--%1 %2:%3 "_s.arg(BibleBooks[(n - 1) * BibleBooks.size() / count]).arg(n).arg(n % 9 + 1);
        else
            text = SampleWorks[(n - 1) * SampleWorks.size() / count] + u". "_s;
        const int words = 6 + int(rng() % 10);
        for (int k = 0; k < words; ++k)
            text += QString::fromUtf16(Vocabulary[rng() % VocabularySize]) + (k % 4 == 3 ? u". "_s : u" "_s);
        pages.push_back({n, text, QVariant()});
    }
    return pages;
}

// A trailing blank is part of the word: "ay " finds "day " but not "days" or "day. ".
const QStringList QueryWords = {u"light"_s,   u"LIGHT"_s,     u"l?ght"_s, u"d*ness"_s, u"#:1#"_s, u"[dl]ay"_s,
                                u"[!dl]ay"_s, u"[a-c]ay"_s,   u"god"_s,   u"earth"_s,  u"zzz"_s,  u"ay "_s,
                                u"3:16 "_s,   u"\u00e9lan"_s, u"peace"_s, u"night"_s,  u"lord"_s, u"#"_s,
                                u"days"_s,    u"unity"_s,     u"w?ter*"_s};

QList<int> expectedPages(const std::vector<Page>& pages, int collection, const Query& q)
{
    QList<int> out;
    for (const Page& p : pages)
        if (pageMatches(q, collection, p.text))
            out << int(p.index);
    return out;
}

// Built once, on first use, so stores and evaluation see identical texts.
std::vector<Page>& pagesOf(int collection)
{
    static std::vector<Page> bible = makePages(Bible, 30);
    static std::vector<Page> sample = makePages(Sample, 24);
    return collection == Bible ? bible : sample;
}

int currentPage(frmMain& w, int t)
{
    return viewer::controls(w).data(t).recordset().field(u"index"_s).toInt();
}
} // namespace

void TestQuerySearch::initTestCase()
{
    // The library comes first because stores, state and window are all taken from it. The openers
    // are registered on its state before the window opens.
    m_lib = std::make_unique<testsupport::Library>();
    QVERIFY(m_lib->isValid());
    m_lib->makeStore(0, testsupport::standardPages(0));
    m_lib->makeStore(Bible, pagesOf(Bible));
    m_lib->makeStore(Sample, pagesOf(Sample));
    search::RegisterOpeners(m_lib->state());
    m_main = m_lib->openWindow();
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
}

void TestQuerySearch::cleanupTestCase()
{
    m_main.reset();
    m_lib.reset();
}

void TestQuerySearch::stepsThroughTheMatchingPages_data()
{
    QTest::addColumn<int>("collection");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("joins");
    QTest::addColumn<QString>("work");

    // Short lists are padded to seven words and six connectors, the sizes that the evaluation and
    // the dialog loop index without checking.
    const auto row = [](const char* name, int c, QStringList words, QStringList joins, const QString& work) {
        while (words.size() < 7)
            words << QString();
        while (joins.size() < 6)
            joins << u"OR"_s;
        QTest::newRow(name) << c << words << joins << work;
    };
    row("bible: one word", Bible, {u"light"_s}, {}, {});
    row("bible: AND binds before OR", Bible, {u"god"_s, u"earth"_s, u"peace"_s}, {u"OR"_s, u"AND"_s}, {});
    row("bible: a book only", Bible, {}, {}, u"Exodus"_s);
    row("bible: John's name inside John I", Bible, {u"day"_s}, {}, u"John"_s);
    row("bible: OR restricted to a book", Bible, {u"night"_s, u"peace"_s}, {u"OR"_s}, u"Genesis"_s);
    // The first filled box is the third, so of the three connectors given just the OR between lord
    // and way counts.
    row("bible: no first word, a book", Bible, {QString(), QString(), u"lord"_s, u"way"_s},
        {u"AND"_s, u"AND"_s, u"OR"_s}, u"Revelation"_s);
    row("bible: nothing matches", Bible, {u"zzz"_s}, {}, {});
    row("bible: a book without pages", Bible, {}, {}, u"Numbers"_s);
    row("bible: chapter and verse in a book", Bible, {u"3:4 "_s, u"--Genesis"_s}, {u"AND"_s}, {});
    // The sample pages carry no chapter numbers, so a digit can come only from the words 42, 3:16
    // and 7:12.
    row("sample: classes and digits", Sample, {u"[!dl]ay"_s, u"#"_s}, {u"AND"_s}, {});
    row("sample: a work", Sample, {u"unity"_s, u"god"_s}, {u"OR"_s}, u"The Order Unfolded"_s);
    row("sample: beyond ASCII, any case", Sample, {u"\u00e9LAN"_s}, {}, {});
    row("sample: seven words", Sample,
        {u"light"_s, u"peace"_s, u"god"_s, u"earth"_s, u"night"_s, u"days"_s, u"42"_s},
        {u"AND"_s, u"OR"_s, u"AND"_s, u"OR"_s, u"OR"_s, u"AND"_s}, {});

    // Generated: one to seven words, mixed connectors, with and without a work.
    std::mt19937 rng(20240611u);
    for (int n = 0; n < 60; ++n) {
        const int c = n % 2 ? Bible : Sample;
        const int count = 1 + int(rng() % 7);
        QStringList words(7), joins;
        // The words fill boxes in order, now and then leaving one empty.
        int box = 0;
        for (int k = 0; k < count && box < 7; ++k, ++box) {
            // Skipping may push box to 7, in which case the word is dropped. A row can thus hold
            // fewer words than the count in its name.
            if (box > 0 && rng() % 5 == 0)
                ++box;
            if (box < 7)
                words[box] = QueryWords[int(rng() % QueryWords.size())];
        }
        for (int j = 0; j < 6; ++j)
            joins << (rng() % 2 ? u"AND"_s : u"OR"_s);
        QString work;
        if (rng() % 3 == 0) {
            const QStringList& works = c == Bible ? BibleBooks : SampleWorks;
            work = works[int(rng() % works.size())];
            // The first box is emptied only when a work is set, so a generated query is never
            // blank altogether.
            if (rng() % 4 == 0)
                words[0].clear(); // the text starts at the first filled box
        }
        if (words[0].isEmpty() && work.isEmpty())
            words[0] = u"light"_s;
        QTest::addRow("generated %d: %s, %d words%s", n, c == Bible ? "bible" : "sample", count,
                      work.isEmpty() ? "" : ", a work")
            << c << words << joins << work;
    }
}

void TestQuerySearch::stepsThroughTheMatchingPages()
{
    QFETCH(int, collection);
    QFETCH(QStringList, words);
    QFETCH(QStringList, joins);
    QFETCH(QString, work);
    const Query q{words, joins, work};
    const QList<int> expected = expectedPages(pagesOf(collection), collection, q);

    // Each row runs over whatever the row before left: found-page mode, another tab.
    viewer::controls(*m_main).cmdMain(modMain::at(modMain::MainButton::Search))->click();
    frmQuery* d = frmQuery::instance();
    QVERIFY(d);
    d->cboAuthor()->setCurrentIndex(m_lib->state().AuthorComboPos(collection));
    QCOMPARE(viewer::controls(*m_main).tabMain()->currentIndex(), collection);
    for (int i = 0; i < 7; ++i)
        d->txtQuery(i)->setText(words[i]);
    for (int i = 0; i < 6; ++i)
        d->cboAndOr(i)->setCurrentIndex(d->cboAndOr(i)->findText(joins[i]));
    // findText gives -1 for a work missing from the list, which the check below turns into a
    // failure instead of a silently cleared choice.
    const int workAt = work.isEmpty() ? 0 : d->cboBooks()->findText(work);
    QVERIFY(workAt >= 0);
    d->cboBooks()->setCurrentIndex(workAt);

    // Emptied right before OK, so that whatever is recorded afterwards belongs to this query.
    Dialogs::clearAsked();
    d->cmdQuery(frmQuery::OK)->click();
    QVERIFY(m_lib->state().FoundMode(collection));

    if (expected.isEmpty()) {
        const auto asked = messages();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].text, NoMatch);
        // A search without a match still leaves found-page mode on, but the tab shows the full
        // table again, at page 1.
        QCOMPARE(viewer::controls(*m_main).data(collection).recordSource(), u"holytext"_s);
        QCOMPARE(currentPage(*m_main, collection), 1);
        return;
    }

    QVERIFY2(messages().isEmpty(), qPrintable(messages().value(0).text));
    // OK itself moves to the first match, so that page is noted before the first click on next.
    QList<int> visited{currentPage(*m_main, collection)};
    QPushButton* next = viewer::controls(*m_main).cmdMain(modMain::at(modMain::MainButton::NextFound));
    // With m matches the closing message comes on click m, and m is at most the number of pages.
    // The bound ends the loop if the message never comes, and the count of messages then fails.
    for (int guard = 0; guard <= int(pagesOf(collection).size()); ++guard) {
        next->click();
        if (!messages().isEmpty())
            break;
        visited << currentPage(*m_main, collection);
    }
    const auto asked = messages();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].text, NoMore);
    QCOMPARE(visited, expected);
    // At the end the last found page stays.
    QCOMPARE(currentPage(*m_main, collection), expected.last());
}

// A full application is needed here, since the window and the dialog are widgets.
QTEST_MAIN(TestQuerySearch)
#include "tst_querysearch.moc"
