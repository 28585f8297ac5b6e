/*
 * Drives viewer::History and viewer::PendingPlace with short scripts and compares the results as
 * text. In walks, each word of a script becomes a call to record, confirm, back or forward;
 * placeOf turns the word into a Place, and textOf and entries turn places back into the same
 * notation, so a row reads alike on both sides. The history tests start from a fresh History,
 * whose current position decides what the next record keeps, joins or drops. PendingPlace is
 * tested apart from it: several moves are fed in and a single History::Move is taken out.
 */
#include "History.h"

#include <QTest>

using namespace Qt::StringLiterals;
using viewer::History;
using viewer::Place;

// Walks through the history of places: each kind of move, Back and Forward across tabs and
// modes, and the joining of page-by-page moves.
class TestHistory : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs walks_data first and then walks once for each row, so the column names and
    // types there must match the QFETCH lines.
    void walks_data();
    void walks();
    void keepsTheNewestWithinItsLimit();
    void pendingMoveComesToOneStep_data();
    void pendingMoveComesToOneStep();
};

namespace {
// "6:3/q": tab 6, page 3, found pages of the query "q"; "0:5": tab 0, page 5, all pages.
Place placeOf(QStringView text)
{
    Place p;
    const qsizetype colon = text.indexOf(u':');
    const qsizetype slash = text.indexOf(u'/');
    p.tab = text.left(colon).toInt();
    // Without a slash the length is -1, which means up to the end. For "6:3/q" the colon is at 1
    // and the slash at 3, so one character, "3", is read. Text that is no number becomes 0 without
    // an error.
    p.page = text.mid(colon + 1, slash < 0 ? -1 : slash - colon - 1).toLongLong();
    if (slash >= 0) {
        p.found = true;
        p.query = text.mid(slash + 1).toString();
    }
    return p;
}

QString textOf(const Place& p)
{
    // The query is added after both arg calls, so a percent sign in it is never taken for a
    // placeholder.
    return u"%1:%2"_s.arg(p.tab).arg(p.page) + (p.found ? u'/' + p.query : QString());
}

QString entries(const History& h)
{
    QStringList out;
    for (int i = 0; i < h.count(); ++i)
        out << (i == h.position() ? u'[' + textOf(h.at(i)) + u']' : textOf(h.at(i)));
    return out.join(u' ');
}
} // namespace

void TestHistory::walks_data()
{
    // Steps: "c0:5" a command to a place, "p0:6" a page-by-page move, "s3:1" a change of tab,
    // "!" the reader doing something, "<" Back, ">" Forward.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("shown");   // what each Back and Forward gave, "-" for nothing
    QTest::addColumn<QString>("entries"); // the steps kept, the current one in brackets
    QTest::newRow("commands are steps") << u"c0:1 c0:5 c0:9 < <"_s << u"0:5 0:1"_s << u"[0:1] 0:5 0:9"_s;
    QTest::newRow("nothing before the first place") << u"c0:1 <"_s << u"-"_s << u"[0:1]"_s;
    QTest::newRow("nothing after the newest") << u"c0:1 c0:2 >"_s << u"-"_s << u"0:1 [0:2]"_s;
    QTest::newRow("forward again") << u"c0:1 c0:5 < >"_s << u"0:1 0:5"_s << u"0:1 [0:5]"_s;
    // The move to 0:2 opens a new step after the command at 0:1; 0:3 and 0:4 then overwrite it, so
    // a single Back from 0:40 reaches 0:4 and the next one 0:1.
    QTest::newRow("page-by-page moves join into one step")
        << u"c0:1 p0:2 p0:3 p0:4 c0:40 < <"_s << u"0:4 0:1"_s << u"[0:1] 0:4 0:40"_s;
    QTest::newRow("a command ends a run")
        << u"c0:1 p0:2 c0:9 p0:10 p0:11"_s << QString() << u"0:1 0:2 0:9 [0:11]"_s;
    // Back leaves 0:5 current with 0:9 ahead. Recording 3:2 there discards 0:9, so Forward has
    // nothing to give.
    QTest::newRow("a new step after Back drops the steps ahead")
        << u"c0:1 c0:5 c0:9 < c3:2 >"_s << u"0:5 -"_s << u"0:1 0:5 [3:2]"_s;
    // 0:3 was itself made by page moves, yet once Back has returned to it, it must survive: 0:4
    // goes in after it and replaces only 0:9.
    QTest::newRow("a page move after Back is a new step, not a join")
        << u"c0:1 p0:2 p0:3 c0:9 < p0:4"_s << u"0:3"_s << u"0:1 0:3 [0:4]"_s;
    QTest::newRow("across tabs and modes") << u"c0:1 c6:3/q c6:7/q c6:7 c7:2 < < < >"_s
                                           << u"6:7 6:7/q 6:3/q 6:7/q"_s << u"0:1 6:3/q [6:7/q] 6:7 7:2"_s;
    QTest::newRow("found pages step by step join too")
        << u"c6:3/q p6:8/q p6:20/q <"_s << u"6:3/q"_s << u"[6:3/q] 6:20/q"_s;
    QTest::newRow("a page move on another tab or mode is a step of its own")
        << u"c0:1 p0:2 p3:2 p3:3 p3:4/q"_s << QString() << u"0:1 0:2 3:3 [3:4/q]"_s;
    QTest::newRow("the same place again is no step") << u"c0:5 c0:5 p0:5 c0:5"_s << QString() << u"[0:5]"_s;
    // The entry 3:1 left by the tab change is provisional: 3:9 takes its slot, and Back goes
    // straight to 0:5.
    QTest::newRow("a tab change the command goes on from is the command's step")
        << u"c0:5 s3:1 c3:9 <"_s << u"0:5"_s << u"[0:5] 3:9"_s;
    // Here confirm, called for "!", makes 3:1 lasting before the command comes.
    QTest::newRow("a tab change the reader stayed on is a step")
        << u"c0:5 s3:1 ! c3:9 <"_s << u"3:1"_s << u"0:5 [3:1] 3:9"_s;
    QTest::newRow("a page move after a tab change keeps it")
        << u"c0:5 s3:1 p3:2"_s << QString() << u"0:5 3:1 [3:2]"_s;
    QTest::newRow("tab changes one after another")
        << u"c0:5 s3:1 s4:1 s6:2 <"_s << u"0:5"_s << u"[0:5] 6:2"_s;
    QTest::newRow("another query is another place")
        << u"c6:3/q c6:3/r <"_s << u"6:3/q"_s << u"[6:3/q] 6:3/r"_s;
}

void TestHistory::walks()
{
    QFETCH(QString, steps);
    QFETCH(QString, shown);
    QFETCH(QString, entries);
    History h;
    QStringList gave;
    // Empty words are not skipped here, and step[0] below needs a character, so a script must have
    // exactly one space between steps.
    for (const QString& step : steps.split(u' ')) {
        std::optional<Place> p;
        if (step == u"<"_s || step == u">"_s) {
            p = step == u"<"_s ? h.back() : h.forward();
            // A "-" is noted even when there is no place, so the shown column has one word for
            // each "<" and ">".
            gave << (p ? textOf(*p) : u"-"_s);
            continue;
        }
        if (step == u"!"_s) {
            h.confirm();
            continue;
        }
        const History::Move how = step[0] == u'p'   ? History::Move::Plain
                                  : step[0] == u's' ? History::Move::Switch
                                                    : History::Move::Command;
        h.record(placeOf(QStringView(step).mid(1)), how);
    }
    QCOMPARE(gave.join(u' '), shown);
    // The fetched variable hides the helper of the same name, hence the leading colons.
    QCOMPARE(::entries(h), entries);
    QCOMPARE(h.canGoBack(), h.position() > 0);
    QCOMPARE(h.canGoForward(), h.position() < h.count() - 1);
}

void TestHistory::keepsTheNewestWithinItsLimit()
{
    // With room for three, recording pages 1 to 5 pushes out 1 and 2, the oldest. The amend after
    // Back then changes only the current entry and leaves 0:5 ahead of it, unlike a record, which
    // would drop it.
    History h(3);
    for (int page = 1; page <= 5; ++page)
        h.record(placeOf(u"0:%1"_s.arg(page)), History::Move::Command);
    QCOMPARE(entries(h), u"0:3 0:4 [0:5]"_s);
    QCOMPARE(textOf(*h.back()), u"0:4"_s);
    // A place that could not be shown as kept is kept as it was shown.
    h.amend(placeOf(u"0:44"));
    QCOMPARE(entries(h), u"0:3 [0:44] 0:5"_s);
    h.record(Place{}, History::Move::Command); // no place: nothing
    QCOMPARE(entries(h), u"0:3 [0:44] 0:5"_s);
}

void TestHistory::pendingMoveComesToOneStep_data()
{
    // Moves before the place settles: "m" a move, "t" a change of tab alone, "p" the move just
    // made marked page-by-page. What it is recorded as: "command", "plain", "switch", "-" none.
    QTest::addColumn<QString>("moves");
    QTest::addColumn<QString>("recorded");
    QTest::newRow("nothing moved") << QString() << u"-"_s;
    QTest::newRow("a move") << u"m"_s << u"command"_s;
    QTest::newRow("a page-by-page move") << u"m p"_s << u"plain"_s;
    QTest::newRow("a mark without a move is none") << u"p"_s << u"-"_s;
    // The page-by-page mark covers only the move before it; one unmarked move, before or after,
    // makes the whole a command. Likewise "switch" needs tab changes and nothing else.
    QTest::newRow("a move after a page-by-page one is a command's") << u"m p m"_s << u"command"_s;
    QTest::newRow("a tab change alone") << u"t"_s << u"switch"_s;
    QTest::newRow("tab changes alone") << u"t t"_s << u"switch"_s;
    QTest::newRow("a move after a tab change") << u"t m"_s << u"command"_s;
    QTest::newRow("a tab change after a move") << u"m t"_s << u"command"_s;
    QTest::newRow("a tab change after a page-by-page move") << u"m p t"_s << u"command"_s;
}

void TestHistory::pendingMoveComesToOneStep()
{
    QFETCH(QString, moves);
    QFETCH(QString, recorded);
    viewer::PendingPlace pending;
    // Splitting an empty string gives one empty word, which would count as a move in the else
    // branch; skipping it lets the "nothing moved" row test an untouched object.
    for (const QString& m : moves.split(u' ', Qt::SkipEmptyParts)) {
        if (m == u"p"_s)
            pending.plainMove();
        else
            pending.moved(m == u"t"_s);
    }
    QString got = u"-"_s;
    // take is called only when something is pending; otherwise the "-" stands for no record.
    if (pending.pending()) {
        switch (pending.take()) {
        case History::Move::Command:
            got = u"command"_s;
            break;
        case History::Move::Plain:
            got = u"plain"_s;
            break;
        case History::Move::Switch:
            got = u"switch"_s;
            break;
        }
    }
    QCOMPARE(got, recorded);
    // Holds for every row: taking the move must also clear it, or the next place would be recorded
    // with an old kind.
    QVERIFY(!pending.pending());
}

// No application object is created, as these tests need neither widgets nor an event loop.
QTEST_APPLESS_MAIN(TestHistory)
#include "tst_history.moc"
