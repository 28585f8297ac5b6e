// SPDX-License-Identifier: GPL-2.0-or-later
// The found pages and found verses of a table of queries, on the library the build wrote, against
// an evaluation of our own over the stores' texts (regular expressions, a verse split of its own),
// and the verse split on pages made for the case.

#include "DataControl.h"
#include "FoundVerses.h"
#include "QueryBuilder.h"
#include "RecordStore.h"
#include "modMain.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <map>

using namespace Qt::StringLiterals;
namespace RS = platform::RecordStore;

// The tests go from small to large: splitVerses and versesOfAPage use pages written out here,
// countText uses bare numbers, and againstTheStores compares whole queries on real stores with the
// evaluation by ourVerses and rule. The helpers of that evaluation deliberately share no splitting
// or matching code with the search functions, since a shared mistake would pass unnoticed.
class TestFoundVerses : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void splitVerses_data();
    void splitVerses();
    void versesOfAPage_data();
    void versesOfAPage();
    void countText_data();
    void countText();
    void againstTheStores_data();
    void againstTheStores();

private:
    const std::vector<RS::Page>& pagesOf(int collection);
    QString storeOf(int collection) const
    {
        return QDir(QStringLiteral(OSEARCH_SHARE_DIR)).filePath(modMain::DbFile[collection]);
    }
    // Keeps the pages of each collection once read, because many rows of againstTheStores go
    // through the same store.
    std::map<int, std::vector<RS::Page>> m_pages;
};

void TestFoundVerses::initTestCase()
{
    // Runs once before all tests. storeOf and ourVerses read file and author names from the
    // catalogue's arrays by collection number.
    modMain::InitCatalogue();
}

// Reads a store at the first request and answers from the map afterwards. The returned reference
// stays valid when another collection is added, because inserting into a std::map does not move
// its existing elements.
const std::vector<RS::Page>& TestFoundVerses::pagesOf(int collection)
{
    auto it = m_pages.find(collection);
    if (it == m_pages.end())
        it = m_pages.emplace(collection, RS::readPages(storeOf(collection))).first;
    return it->second;
}

// The expected strings join a reference and its words with a bar. The splitting rules differ by
// collection: Bible verses take their book from the last "--" line, Qur'án verses need a dot after
// the number, and other texts are split into paragraphs.
void TestFoundVerses::splitVerses_data()
{
    QTest::addColumn<int>("collection");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("verses"); // reference | its words
    QTest::newRow("Bible: verses under their book")
        << modMain::BibleCollection
        << u"--Malachi\n4:6 And he shall turn\n--Matthew\n1:1 The book of the generation"_s
        << QStringList{u"Malachi 4:6|And he shall turn"_s, u"Matthew 1:1|The book of the generation"_s};
    // The line break inside the verse becomes one space, and the final newline adds neither a
    // verse nor a trailing space.
    QTest::newRow("Bible: a line without a number goes on with its verse")
        << modMain::BibleCollection << u"--Psalms\n23:1 The LORD is my shepherd;\nI shall not want.\n"_s
        << QStringList{u"Psalms 23:1|The LORD is my shepherd; I shall not want."_s};
    QTest::newRow("Qur'\u00e1n: a heading is no verse")
        << modMain::QuranCollection
        << u"Surah 2 \u2014 Al-Baqarah\n2:1. Alif, Lam, Meem.\n2:2. This is the Book"_s
        << QStringList{u"2:1|Alif, Lam, Meem."_s, u"2:2|This is the Book"_s};
    // "3:4" has no dot after it, so the line continues 2:255 and its number is kept among the
    // words.
    QTest::newRow("Qur'\u00e1n: a number without its dot is words")
        << modMain::QuranCollection << u"2:255. Allah\n3:4 more of it"_s
        << QStringList{u"2:255|Allah 3:4 more of it"_s};
    // The title counts as paragraph 1. The two empty lines before "Third" make one break, so it is
    // number 3 and not 4.
    QTest::newRow("paragraphs, numbered on their page")
        << 1 << u"Title\n\nFirst line\nsecond line\n\n\nThird"_s
        << QStringList{u"Quorvale, page 40 \u00b61|Title"_s,
                       u"Quorvale, page 40 \u00b62|First line second line"_s,
                       u"Quorvale, page 40 \u00b63|Third"_s};
}

void TestFoundVerses::splitVerses()
{
    QFETCH(int, collection);
    QFETCH(QString, page);
    QFETCH(QStringList, verses);
    QStringList got;
    for (const search::Verse& v : search::SplitVerses(page, collection, 40)) {
        // The page number 40 shows up in the references of the paragraph row; the scripture rows
        // take theirs from the lines themselves.
        search::FoundVerse f{40, page, v, true};
        got << v.reference + u'|' + search::VerseText(f);
        // The verse's place on the page holds its reference's number and its words.
        QVERIFY(page.mid(v.start, v.length).endsWith(search::VerseText(f).section(u' ', -1)));
    }
    QCOMPARE(got, verses);
}

void TestFoundVerses::versesOfAPage_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QStringList>("rows"); // reference, "~" before one that holds only some words
    const QString head = u"SELECT holytext,index FROM holytext WHERE "_s;
    QTest::newRow("both words in one verse")
        << head + u"holytext like \"*faith*\"AND holytext LIKE \"*grace*\""_s
        << QStringList{u"faith"_s, u"grace"_s} << false << QStringList{u"Romans 1:5"_s};
    // "faith" stands in 1:5 and "peace" in 1:7, so the page holds both words but no single verse
    // does. Each verse with one of them is listed with the mark.
    QTest::newRow("the words in different verses")
        << head + u"holytext like \"*faith*\"AND holytext LIKE \"*peace*\""_s
        << QStringList{u"faith"_s, u"peace"_s} << false << QStringList{u"~Romans 1:5"_s, u"~Romans 1:7"_s};
    QTest::newRow("OR takes either") << head + u"holytext like \"*peace*\"OR holytext LIKE \"*obedience*\""_s
                                     << QStringList{u"peace"_s, u"obedience"_s} << false
                                     << QStringList{u"Romans 1:5"_s, u"Romans 1:7"_s};
    // The heading line is not part of any verse, so a verse has to satisfy this clause through the
    // book it stands under. The work is not among the words, as the query names it only in its
    // text.
    QTest::newRow("the work is the verse's book")
        << head + u"(holytext like \"*grace*\") AND holytext like \"*--Romans*\""_s << QStringList{u"grace"_s}
        << false << QStringList{u"Romans 1:5"_s, u"Romans 1:6"_s, u"Romans 1:7"_s};
    // addPage is handed the page directly, although its text has no "--Acts". The verses still
    // hold "grace", so they are listed as partial matches and none counts as a verse of the query.
    QTest::newRow("another book: no verse holds it")
        << head + u"(holytext like \"*grace*\") AND holytext like \"*--Acts*\""_s << QStringList{u"grace"_s}
        << false << QStringList{u"~Romans 1:5"_s, u"~Romans 1:6"_s, u"~Romans 1:7"_s};
    // Here the book is one of the words as well. The verse number belongs to the text searched,
    // and the space after "1:7" keeps the pattern from matching a longer number such as 1:70.
    QTest::newRow("the lookup's book word is the verse's book")
        << head + u"holytext like \"*1:7 *\"AND holytext LIKE \"*--Romans*\""_s
        << QStringList{u"1:7 "_s, u"--Romans"_s} << false << QStringList{u"Romans 1:7"_s};
    // In "disgrace" the match would begin after a letter, so 1:6 drops out, while the next row
    // keeps it.
    QTest::newRow("whole words leave disgrace out")
        << head + u"holytext like \"*grace*\""_s << QStringList{u"grace"_s} << true
        << QStringList{u"Romans 1:5"_s, u"Romans 1:7"_s};
    QTest::newRow("anywhere, disgrace too")
        << head + u"holytext like \"*grace*\""_s << QStringList{u"grace"_s} << false
        << QStringList{u"Romans 1:5"_s, u"Romans 1:6"_s, u"Romans 1:7"_s};
    // The query has a straight apostrophe and the page a curly one, and they must be taken as the
    // same character.
    QTest::newRow("an apostrophe as typed")
        << head + u"holytext like \"*God's*\""_s << QStringList{u"God's"_s} << false
        << QStringList{u"Romans 1:7"_s};
}

void TestFoundVerses::versesOfAPage()
{
    QFETCH(QString, sql);
    QFETCH(QStringList, words);
    QFETCH(bool, whole);
    QFETCH(QStringList, rows);
    const QString page =
        u"--Romans\n1:5 By whom we have received grace and apostleship, for obedience to the faith\n"
        u"1:6 Among whom are ye also in disgrace\n"
        u"1:7 To all that be in Rome, beloved of God\u2019s grace and peace\n"_s;
    // The query takes a fixed number of word slots. Those not filled stay empty, and a row may not
    // give more words than there are slots.
    std::array<QString, modMain::QueryWordCount> w;
    for (qsizetype i = 0; i < words.size(); ++i)
        w[size_t(i)] = words[i];
    const search::VerseQuery q(sql, whole, w);
    search::FoundVerseList list;
    q.addPage(list, page, modMain::BibleCollection, 2800);
    QStringList got;
    for (const search::FoundVerse& v : list.rows)
        got << (v.alone ? u""_s : u"~"_s) + v.verse.reference;
    QCOMPARE(got, rows);
    // Looking at the first row is enough, because a page lists its complete verses or, when it has
    // none, its partial ones, never a mixture. The expected rows of this table must keep to that.
    const bool alone = !rows.isEmpty() && !rows.first().startsWith(u'~');
    // Partial verses are rows but are not counted as verses, so a page that has nothing else adds
    // 0 here and 1 to pagesWithoutVerse.
    QCOMPARE(list.verses, alone ? int(rows.size()) : 0);
    QCOMPARE(list.pagesWithoutVerse, alone ? 0 : 1);
    QCOMPARE(list.pagesWithVerse, alone ? 1 : 0);
    // Shown: the verses that hold the query alone; the others only when asked for.
    QCOMPARE(int(search::ShownVerses(list, false).rows.size()), alone ? int(rows.size()) : 0);
    QCOMPARE(int(search::ShownVerses(list, true).rows.size()), int(rows.size()));
}

// The rows cover singular and plural in both halves, including the verb: "1 more page holds"
// against "32 more pages hold". With no page apart the second half is left out, whereas zero
// verses are still stated.
void TestFoundVerses::countText_data()
{
    QTest::addColumn<int>("verses");
    QTest::addColumn<int>("withVerse");
    QTest::addColumn<int>("apart");
    QTest::addColumn<QString>("text");
    QTest::newRow("both") << 14 << 13 << 32
                          << u"14 verses on 13 pages; 32 more pages hold the words in different verses"_s;
    QTest::newRow("none apart") << 52 << 45 << 0 << u"52 verses on 45 pages"_s;
    QTest::newRow("one of each") << 1 << 1 << 1
                                 << u"1 verse on 1 page; 1 more page holds the words in different verses"_s;
    QTest::newRow("only apart") << 0 << 0 << 3
                                << u"0 verses on 0 pages; 3 more pages hold the words in different verses"_s;
}

void TestFoundVerses::countText()
{
    QFETCH(int, verses);
    QFETCH(int, withVerse);
    QFETCH(int, apart);
    QFETCH(QString, text);
    search::FoundVerseList list;
    // Every page falls in exactly one of the two groups, so the total is their sum: 13 and 32 make
    // 45 in the first row. The list has no rows, so the text must come from these counts.
    list.pages = withVerse + apart;
    list.verses = verses;
    list.pagesWithVerse = withVerse;
    list.pagesWithoutVerse = apart;
    QCOMPARE(search::VerseCountText(list), text);
}

namespace {

// joins[i - 1] stands between words[i - 1] and words[i], so there is one connector fewer than
// there are words. At least one word is needed, because rule tries word 0 without a check.
struct Query {
    int collection = 0;
    QStringList words; // joined by the connectors
    QStringList joins;
    QString work; // "" for all texts
    bool whole = false;
};
} // namespace
// The declaration specialises a Qt template and has to stand at global scope, so the unnamed
// namespace is closed before it and opened again after it. Without it a Query could not be a
// column of test data.
Q_DECLARE_METATYPE(Query)
namespace {

// Our own reading of a word: the store's patterns as a regular expression, the quotation marks
// as a keyboard types them, and for whole words no match that begins or ends inside a word.
QRegularExpression wordExpression(const QString& word, bool whole)
{
    QString re;
    // Goes character by character so that the three pattern signs are translated and everything
    // else is escaped: "gr?ce" becomes "gr.ce" and "forgiv*" becomes "forgiv.*".
    for (qsizetype i = 0; i < word.size(); ++i) {
        const QChar c = word[i];
        if (c == u'*')
            re += u".*"_s;
        else if (c == u'?')
            re += u'.';
        else if (c == u'#')
            re += u"[0-9]"_s;
        else
            re += QRegularExpression::escape(QString(c));
    }
    // Matches no characters. It holds at a place unless there is a letter, digit or mark on both
    // sides of it. Before the "grace" of "disgrace" there is an s on one side and a g on the
    // other, so both alternatives fail.
    const QString edge = u"(?:(?<![\\p{L}\\p{N}\\p{M}])|(?![\\p{L}\\p{N}\\p{M}]))"_s;
    if (whole)
        re = edge + u"(?:"_s + re + u')' + edge;
    // The dot has to match line breaks too, so that a star can reach across the lines of a page or
    // of a verse.
    return QRegularExpression(re, QRegularExpression::CaseInsensitiveOption |
                                      QRegularExpression::DotMatchesEverythingOption |
                                      QRegularExpression::UseUnicodePropertiesOption);
}

// Applied to the words and to the text alike, so "Pharaoh's" matches whichever apostrophe the
// store uses. Each mark is replaced by a single character, so the length does not change.
QString plainQuotes(QString s)
{
    return s.replace(u'\u2018', u'\'')
        .replace(u'\u2019', u'\'')
        .replace(u'\u201C', u'"')
        .replace(u'\u201D', u'"');
}

// The words' rule, AND before OR, on a text; word i tried by holds(i).
bool rule(const Query& q, const std::function<bool(int)>& holds)
{
    // group is the run of ANDed words being read, and any tells whether an earlier run held. For
    // lamb OR wolf AND feed, the OR moves lamb into any and starts a group with wolf, the AND
    // narrows it with feed, and the result is lamb or (wolf and feed).
    bool any = false, group = holds(0);
    for (qsizetype i = 1; i < q.words.size(); ++i) {
        if (q.joins[i - 1] == u"OR"_s) {
            any = any || group;
            group = holds(int(i));
        } else {
            group = group && holds(int(i));
        }
    }
    return any || group;
}

// book keeps the heading line with its "--", because the work of a query is matched against that
// form, while reference carries the name as readers write it. Paragraphs leave book empty.
struct OurVerse {
    QString reference;
    QString text;
    QString book;
};

// "Corinthians II" as readers write it: "2 Corinthians".
QString readerName(const QString& book)
{
    // The numeral is turned into a digit by its length, which works because I, II and III are the
    // only ones accepted. A name without such an ending is returned unchanged.
    static const QRegularExpression numbered(u"^(.*) (I{1,3})$"_s);
    const QRegularExpressionMatch m = numbered.match(book);
    return m.hasMatch() ? QString::number(m.captured(2).size()) + u' ' + m.captured(1) : book;
}

// Our own verse split: lines and paragraphs by regular expressions.
std::vector<OurVerse> ourVerses(const QString& page, int collection, int number)
{
    std::vector<OurVerse> out;
    if (collection == modMain::BibleCollection || collection == modMain::QuranCollection) {
        static const QRegularExpression bible(u"^(\\d+:\\d+)(?:\\s|$)"_s);
        static const QRegularExpression quran(u"^(\\d+:\\d+)\\."_s);
        QString book;
        for (const QString& line : page.split(u'\n')) {
            // A heading sets the book for the verses after it and belongs to no verse's text.
            // Until one appears on the page, book is empty and a reference is the bare number.
            if (collection == modMain::BibleCollection && line.startsWith(u"--"_s)) {
                book = line;
                continue;
            }
            const QRegularExpressionMatch m =
                (collection == modMain::BibleCollection ? bible : quran).match(line);
            // A verse keeps its number in its text, so a query for a number can match it. Other
            // lines are added to the verse before them; lines ahead of the first verse, blank
            // lines and Surah headings are dropped.
            if (m.hasMatch())
                out.push_back({book.isEmpty() ? m.captured(1)
                                              : readerName(book.mid(2).trimmed()) + u' ' + m.captured(1),
                               line, book});
            else if (!out.empty() && !line.trimmed().isEmpty() && !line.startsWith(u"Surah "_s))
                out.back().text += u'\n' + line;
        }
        return out;
    }
    // Takes a whole run of blank lines as one separator, including lines that hold only spaces or
    // tabs, so such a run does not yield empty paragraphs between two others.
    static const QRegularExpression blank(u"\\n[ \\t\\r]*(?:\\n[ \\t\\r]*)*\\n"_s);
    int k = 0;
    for (const QString& para : page.split(blank)) {
        // A page that begins or ends with a break can still give an empty piece. It is skipped
        // before k is raised, so it uses up no paragraph number.
        if (para.trimmed().isEmpty())
            continue;
        out.push_back(
            {u"%1, page %2 \u00b6%3"_s.arg(modMain::AuthorName[collection]).arg(number).arg(++k), para, {}});
    }
    return out;
}

} // namespace

// Each row is chosen for a different path: connectors, a work, patterns, quotation marks, whole
// words, and texts split by number or by paragraph.
void TestFoundVerses::againstTheStores_data()
{
    QTest::addColumn<Query>("query");
    const int bible = modMain::BibleCollection, quran = modMain::QuranCollection;
    QTest::newRow("one word") << Query{bible, {u"grace"_s}, {}, {}, false};
    QTest::newRow("one word, whole") << Query{bible, {u"grace"_s}, {}, {}, true};
    QTest::newRow("AND") << Query{bible, {u"faith"_s, u"grace"_s}, {u"AND"_s}, {}, false};
    QTest::newRow("AND, whole") << Query{bible, {u"faith"_s, u"grace"_s}, {u"AND"_s}, {}, true};
    QTest::newRow("OR in a work") << Query{
        bible, {u"light"_s, u"darkness"_s}, {u"OR"_s}, u"Genesis"_s, false};
    // Read strictly from left to right this would be (lamb or wolf) and feed, which leaves out
    // pages that hold only lamb. The row therefore tells the two readings apart.
    QTest::newRow("AND before OR") << Query{
        bible, {u"lamb"_s, u"wolf"_s, u"feed"_s}, {u"OR"_s, u"AND"_s}, {}, false};
    QTest::newRow("patterns") << Query{bible, {u"sanctif*"_s, u"gr?ce"_s}, {u"AND"_s}, {}, false};
    QTest::newRow("patterns, whole") << Query{bible, {u"right*ness"_s}, {}, {}, true};
    QTest::newRow("an apostrophe typed as '") << Query{bible, {u"Pharaoh's"_s}, {}, {}, false};
    QTest::newRow("Qur'\u00e1n") << Query{quran, {u"mercy"_s, u"forgiv*"_s}, {u"AND"_s}, {}, false};
    QTest::newRow("Qur'\u00e1n, whole") << Query{quran, {u"Lord"_s}, {}, {}, true};
    QTest::newRow("paragraphs") << Query{1, {u"hope"_s, u"wisdom"_s}, {u"AND"_s}, {}, false};
    QTest::newRow("paragraphs, whole") << Query{1, {u"grace"_s, u"rest"_s}, {u"OR"_s}, {}, true};
    // Found on so many pages that they are read and matched in parts on the worker pool.
    QTest::newRow("nearly every page") << Query{bible, {u"the"_s}, {}, {}, false};
    QTest::newRow("nearly every page, whole") << Query{bible, {u"the"_s}, {}, {}, true};
    QTest::newRow("nearly every page, OR") << Query{bible, {u"lord"_s, u"god"_s}, {u"OR"_s}, {}, false};
    QTest::newRow("paragraphs, nearly every page") << Query{1, {u"the"_s, u"and"_s}, {u"AND"_s}, {}, false};
}

void TestFoundVerses::againstTheStores()
{
    QFETCH(Query, query);
    // The stores come from a separate build step, so a missing one skips the row and does not fail
    // it.
    if (!QFileInfo::exists(storeOf(query.collection)))
        QSKIP("The library has not been built: build the target library.");

    // The system's way: the builder's text, the choice beside it, the page store and the verses.
    search::QueryInput in;
    for (qsizetype i = 0; i < query.words.size(); ++i)
        in.words[size_t(i)] = query.words[i];
    for (qsizetype i = 0; i < query.joins.size(); ++i)
        in.joins[size_t(i)] = query.joins[i];
    in.collection = query.collection;
    // Position 0 stands for all texts. Any other position restricts the query to the work, and the
    // title carries its name.
    in.workPosition = query.work.isEmpty() ? 0 : 1;
    in.workTitle = query.work;
    const search::QueryOutput out = search::MakeSQLString(in);
    QVERIFY(out.ok);
    platform::DataControl data(query.collection);
    data.setReadOnly(true);
    data.setDatabaseName(storeOf(query.collection));
    // The SQL text does not carry the choice of whole words, so the same flag must go to the
    // control here and to VerseQuery below. If they differed, pages and verses would be judged by
    // different rules.
    data.setWholeWords(query.whole);
    data.setRecordSource(out.sql);
    data.refresh();
    const std::vector<qint64> pages = data.recordset().pageNumbers();
    const search::VerseQuery vq(out.sql, query.whole, in.words);
    const search::FoundVerseList list =
        search::FindVerses(storeOf(query.collection), query.collection, pages, vq);

    // Ours.
    std::vector<QRegularExpression> res;
    for (const QString& w : query.words)
        res.push_back(wordExpression(plainQuotes(w), query.whole));
    // Bible books are found by their heading lines, hence the prefix. With no work given the
    // expression means nothing, and both places that use it test for an empty work first.
    const QRegularExpression work = wordExpression(
        (query.collection == modMain::BibleCollection ? u"--"_s : u""_s) + query.work, query.whole);
    std::vector<qint64> ourPages;
    QStringList ourRows, ourAlone;
    int ourVerseCount = 0, ourPagesApart = 0;
    for (const RS::Page& p : pagesOf(query.collection)) {
        const QString text = plainQuotes(p.text);
        const bool inWork = query.work.isEmpty() || work.match(text).hasMatch();
        // First the page as a whole: its words may stand in different verses. The verses are
        // judged one by one afterwards, which is how a page can be found without holding a
        // complete verse.
        if (!inWork || !rule(query, [&](int i) { return res[size_t(i)].match(text).hasMatch(); }))
            continue;
        ourPages.push_back(p.index);
        QStringList alone, some;
        for (const OurVerse& v : ourVerses(p.text, query.collection, p.index)) {
            const QString vt = plainQuotes(v.text);
            // A page can hold the end of one book and the start of the next. Its text then matches
            // the work, but only the verses under that book's heading may count as complete.
            const bool verseInWork = query.work.isEmpty() || work.match(plainQuotes(v.book)).hasMatch();
            if (verseInWork && rule(query, [&](int i) { return res[size_t(i)].match(vt).hasMatch(); }))
                alone << v.reference;
            else if (std::any_of(res.begin(), res.end(),
                                 [&](const QRegularExpression& r) { return r.match(vt).hasMatch(); }))
                some << u'~' + v.reference;
        }
        ourVerseCount += int(alone.size());
        ourPagesApart += alone.isEmpty();
        // The partial verses count only when the page has no complete one, the same rule that
        // versesOfAPage checks on a single page.
        ourRows << (alone.isEmpty() ? some : alone);
        ourAlone << alone;
    }

    // Compares order as well as content, so the control has to deliver its pages in the order in
    // which readPages returns them.
    QCOMPARE(pages, ourPages);
    const auto rowsOf = [](const search::FoundVerseList& l) {
        QStringList rows;
        for (const search::FoundVerse& v : l.rows)
            rows << (v.alone ? u""_s : u"~"_s) + v.verse.reference;
        return rows;
    };
    QCOMPARE(rowsOf(list), ourRows);
    // As the window lists them: the verses that hold the whole query, and with the choice the
    // pages whose words are in different verses too.
    QCOMPARE(rowsOf(search::ShownVerses(list, false)), ourAlone);
    QCOMPARE(rowsOf(search::ShownVerses(list, true)), ourRows);
    // The same from one list, its rows taken out and put back.
    search::FoundVerseList one = list;
    // Taking out changes the list in place and hands back the removed rows. They are moved into
    // the call that puts them back, and comparing with ourRows shows that each returned to its old
    // place.
    search::ApartRows apart = search::TakeApartRows(one);
    QCOMPARE(rowsOf(one), ourAlone);
    search::PutBackApartRows(one, std::move(apart));
    QCOMPARE(rowsOf(one), ourRows);
    QCOMPARE(list.pages, int(ourPages.size()));
    QCOMPARE(list.verses, ourVerseCount);
    QCOMPARE(list.pagesWithoutVerse, ourPagesApart);
    QCOMPARE(list.pagesWithVerse, int(ourPages.size()) - ourPagesApart);
    // Two empty results would agree in every comparison above, so a row that finds no page must
    // fail.
    QVERIFY2(!pages.empty(), "a query of the table finds nothing: it tests nothing");
    // A fixed count does not depend on either evaluation, so it also catches a mistake that both
    // of them make.
    if (query.words == QStringList{u"Pharaoh's"_s})
        QCOMPARE(int(pages.size()), 34);
    // The reader's own count of the verses that hold both words.
    if (query.words == QStringList{u"faith"_s, u"grace"_s} && !query.whole)
        QCOMPARE(list.verses, 14);
}

// No widget or window is used, so the program runs without a GUI application and needs no display.
QTEST_GUILESS_MAIN(TestFoundVerses)
#include "tst_foundverses.moc"
