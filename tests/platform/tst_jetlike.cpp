/*
 * Checks JetLike pattern matching, and the word search of WordSpans, against tables of small
 * examples. A slot ending in _data fills named columns, and Qt Test then runs the slot of the same
 * name once for each row, which fetches its values by those names. The matching tests put one
 * pattern through several entry points (QString, UTF-8 bytes, text folded beforehand) and demand
 * one answer from them. The quick answer from unfolded bytes may also be Unknown, so it has a
 * table of its own. The last test needs no table: it runs through Unicode to confirm the constant
 * on which the quick answers rest.
 */
#include "JetLike.h"
#include "WordSpans.h"

#include <QTest>

#include <algorithm>
#include <string>

using namespace Qt::StringLiterals;
using namespace platform;

// Has no fields, so no test or row depends on one run before it. Qt Test finds the slots through
// the meta-object, which is why they are private slots and why a table slot must keep its test's
// name plus _data.
class TestJetLike : public QObject
{
    Q_OBJECT
private slots:
    void matches_data();
    void matches();
    void invalidPattern_data();
    void invalidPattern();
    void literalRuns_data();
    void literalRuns();
    void wholeWords_data();
    void wholeWords();
    void wordSpans_data();
    void wordSpans();
    void quickAnswers_data();
    void quickAnswers();
    void foldedIntoAscii();
};

// Values in a row must follow the order and exact types of the columns, which Qt Test checks only
// at run time. Row names show up in failure output, so they state the rule that the row guards.
void TestJetLike::matches_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("expected");

    QTest::newRow("star inside a value") << u"*peace*"_s << u"Blessed are the peacemakers"_s << true;
    QTest::newRow("star runs may be empty") << u"*peace*"_s << u"peace"_s << true;
    QTest::newRow("whole value must match") << u"peace"_s << u"peacemakers"_s << false;
    QTest::newRow("trailing literal must end the value") << u"*peace"_s << u"peacemakers"_s << false;
    QTest::newRow("leading literal must start the value") << u"make*"_s << u"peacemakers"_s << false;
    QTest::newRow("star only matches empty") << u"*"_s << u""_s << true;
    QTest::newRow("repeated stars") << u"**a**"_s << u"xax"_s << true;
    // The first "ab" matches at 0. "abc" then fails at 3, where the value has "aba", and must be
    // tried again at 5, leaving "xab" to the second star.
    QTest::newRow("star needs backtracking") << u"*ab*abc"_s << u"abxababc"_s << true;
    QTest::newRow("star backtracking fails") << u"*ab*abc"_s << u"abxabab"_s << false;
    QTest::newRow("question is exactly one") << u"p?ace"_s << u"peace"_s << true;
    QTest::newRow("question is not zero") << u"p?ace"_s << u"pace"_s << false;
    // U+1D538 is two UTF-16 units and four UTF-8 bytes, so a matcher counting either of those
    // would refuse it.
    QTest::newRow("question is one code point beyond BMP") << u"a?b"_s << u"a\U0001D538b"_s << true;
    QTest::newRow("hash is a digit") << u"*3:1# *"_s << u"John 3:16 For God"_s << true;
    QTest::newRow("hash is not a letter") << u"3:1#"_s << u"3:1a"_s << false;
    // U+0663 is a decimal digit to Unicode, so a general digit test would wrongly accept it.
    QTest::newRow("hash takes ASCII digits only") << u"#"_s << u"\u0663"_s << false;
    QTest::newRow("class list") << u"[bc]at"_s << u"cat"_s << true;
    QTest::newRow("class list miss") << u"[bc]at"_s << u"rat"_s << false;
    QTest::newRow("class range ignores case") << u"[a-c]at"_s << u"Bat"_s << true;
    // The ends of a range need the same folding as the value; compared as written, "q" lies
    // outside A to Z.
    QTest::newRow("class upper range, lower value") << u"[A-Z]"_s << u"q"_s << true;
    QTest::newRow("class range miss") << u"[a-c]at"_s << u"rat"_s << false;
    QTest::newRow("negated class") << u"[!bc]at"_s << u"rat"_s << true;
    QTest::newRow("negated class miss") << u"[!bc]at"_s << u"Cat"_s << false;
    QTest::newRow("brackets quote a star") << u"a[*]b"_s << u"a*b"_s << true;
    QTest::newRow("quoted star is not a wildcard") << u"a[*]b"_s << u"axb"_s << false;
    QTest::newRow("brackets quote question and hash") << u"[?][#]"_s << u"?#"_s << true;
    QTest::newRow("brackets quote an open bracket") << u"[[]x"_s << u"[x"_s << true;
    QTest::newRow("close bracket alone is literal") << u"a]b"_s << u"a]b"_s << true;
    QTest::newRow("empty brackets stand for nothing") << u"a[]b"_s << u"ab"_s << true;
    QTest::newRow("dash at class end is literal") << u"[a-]"_s << u"-"_s << true;
    QTest::newRow("case ignored ASCII") << u"*PEACE*"_s << u"peace be"_s << true;
    QTest::newRow("case ignored beyond ASCII") << u"Qur'ÁN"_s << u"qur'án"_s << true;
    // Capital sigma has two small forms, and the value ends in the final one. Plain lower-casing
    // of the pattern gives the other, so both must fold to one character.
    QTest::newRow("case ignored Greek with final sigma") << u"ΛΌΓΟΣ"_s << u"λόγος"_s << true;
    QTest::newRow("accents are not ignored") << u"quran"_s << u"qur'án"_s << false;
    QTest::newRow("apostrophe is plain") << u"*don't*"_s << u"I don't know"_s << true;
    QTest::newRow("empty pattern empty value") << u""_s << u""_s << true;
    QTest::newRow("empty pattern non-empty value") << u""_s << u"a"_s << false;
    QTest::newRow("one character pattern on empty value") << u"?"_s << u""_s << false;
    QTest::newRow("star-literal on empty value") << u"*a*"_s << u""_s << false;
    // Long values are folded eight bytes at a time: words across those steps, and the
    // neighbours of A and Z, which have no other case.
    QTest::newRow("long value, word across steps")
        << u"*ZEBRA crossing*"_s << u"0123456789abcdezebRA CROSSING and more text"_s << true;
    // "@" and "`", like "[" and "{", differ only in bit 0x20, the bit that separates upper from
    // lower case. A fold that set it outside A to Z would turn "@[" into "`{" and match here.
    QTest::newRow("long value, @ and [ are not letters") << u"*`{*"_s << u"aaaaaaaaaaaa@[aaaa"_s << false;
    QTest::newRow("long value, ` and { stay themselves") << u"*`{*"_s << u"aaaaaaaaaaaa`{aaaa"_s << true;
    QTest::newRow("long value, anchored both ends")
        << u"In*Genesis"_s << u"in the beginning, --GENESIS"_s << true;
    // The letter beyond ASCII sits at byte 25, after three full steps of plain ASCII, so the fold
    // has to change its way of working in the middle of a value.
    QTest::newRow("long value beyond ASCII late")
        << u"*qur'án*"_s << u"0123456789012345 The QUR'ÁN"_s << true;
    // Patterns without "?" and "[!..]" are matched over the bytes of folded UTF-8.
    QTest::newRow("letter class refuses a letter beyond ASCII") << u"x[a-z]y"_s << u"xéy"_s << false;
    // The accented letter is two bytes in UTF-8. A "?" that took one byte would leave the second
    // where "y" is expected.
    QTest::newRow("question takes a letter beyond ASCII") << u"x?y"_s << u"xéy"_s << true;
    QTest::newRow("negated class takes a letter beyond ASCII") << u"x[!a]y"_s << u"xÉy"_s << true;
    QTest::newRow("literal beyond ASCII inside a value") << u"*ÉT*"_s << u"un été chaud"_s << true;
    QTest::newRow("literal beyond ASCII anchored at the end") << u"*É"_s << u"café"_s << true;
    // The Kelvin sign is three bytes as stored but folds to the single byte "k", so offsets in
    // folded text are not offsets in the stored value.
    QTest::newRow("Kelvin sign folds to k") << u"*kelvin*"_s << u"degrees \u212Aelvin"_s << true;
    // Quotation marks as a keyboard types them stand for the typeset ones, and the reverse.
    QTest::newRow("apostrophe finds a right single quote")
        << u"*Pharaoh's*"_s << u"unto Pharaoh\u2019s house"_s << true;
    QTest::newRow("apostrophe finds a left single quote") << u"*'tis*"_s << u"\u2018Tis so"_s << true;
    QTest::newRow("right single quote finds an apostrophe") << u"*qur\u2019án*"_s << u"The Qur'án"_s << true;
    QTest::newRow("double quote finds curly ones")
        << u"*\"peace\"*"_s << u"say \u201CPeace\u201D to"_s << true;
    QTest::newRow("a single quote is no double one") << u"*\"a*"_s << u"\u2019a"_s << false;
    QTest::newRow("quote in a class") << u"*h[']s*"_s << u"h\u2019s"_s << true;
}

// Puts one expectation through the one-shot call, the compiled pattern, UTF-8 input, folded text
// and the quick answer. A difference between them means that a result would depend on the route
// taken.
void TestJetLike::matches()
{
    QFETCH(QString, pattern);
    QFETCH(QString, value);
    QFETCH(bool, expected);
    QCOMPARE(JetLike::matches(pattern, value), expected);
    // The compiled form is reused for many rows: it must not keep state between calls.
    const JetLike::Pattern p(pattern);
    (void)p.matches(u"zzz-unrelated value"_s);
    QCOMPARE(p.matches(value), expected);
    // The store hands values over as UTF-8 and folds each once for all its patterns.
    const QByteArray utf8 = value.toUtf8();
    // The length is in bytes, not characters: "λόγος" has five letters but ten bytes.
    QCOMPARE(p.matchesUtf8(utf8.constData(), size_t(utf8.size())), expected);
    JetLike::FoldedText folded;
    folded.setText(value);
    QCOMPARE(p.matches(folded), expected);
    // Answered from the bytes as stored, where they tell.
    const JetLike::Pattern::Quick q = p.quickMatchUtf8(utf8.constData(), size_t(utf8.size()));
    // Unknown is accepted on any row here; quickAnswers() pins down where a definite answer is
    // due.
    if (q != JetLike::Pattern::Quick::Unknown)
        QCOMPARE(q == JetLike::Pattern::Quick::Yes, expected);
}

void TestJetLike::invalidPattern_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("offset");
    QTest::newRow("unclosed bracket") << u"*[ab*"_s << 1;
    QTest::newRow("unclosed negated bracket") << u"ab[!"_s << 2;
    // The bracket is the second character, but the one before it takes two UTF-16 units, so the
    // offset is 2, not 1.
    QTest::newRow("offset counts UTF-16 units") << u"\U0001D538["_s << 2;
}

void TestJetLike::invalidPattern()
{
    QFETCH(QString, pattern);
    QFETCH(int, offset);
    const JetLike::Pattern p(pattern);
    QVERIFY(!p.isValid());
    // An error that is missing becomes -1, which no row expects, so the comparison fails instead
    // of reading an empty optional.
    QCOMPARE(p.error().value_or(-1), offset);
    // An invalid pattern matches nothing, neither its own text nor an empty value.
    QVERIFY(!p.matches(pattern));
    QVERIFY(!p.matches(u""_s));
}

// A literal run is a stretch of folded text that any matching value must contain. Runs come in
// pattern order, and wildcards cut them.
void TestJetLike::literalRuns_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("runs");
    QTest::newRow("one word") << u"*Peace*"_s << QStringList{u"peace"_s};
    QTest::newRow("blank is part of the run") << u"*3:16 *"_s << QStringList{u"3:16 "_s};
    QTest::newRow("question splits") << u"p?ace"_s << QStringList{u"p"_s, u"ace"_s};
    QTest::newRow("class splits") << u"ab[cd]efg"_s << QStringList{u"ab"_s, u"efg"_s};
    // A bracket holding one character is just that character, so "a", "*" and "b" form the single
    // run "a*b".
    QTest::newRow("quoted star joins") << u"a[*]b"_s << QStringList{u"a*b"_s};
    QTest::newRow("folded beyond ASCII") << u"*ÁN*"_s << QStringList{u"án"_s};
    QTest::newRow("wildcards only") << u"*?#*"_s << QStringList{};
}

void TestJetLike::literalRuns()
{
    QFETCH(QString, pattern);
    QFETCH(QStringList, runs);
    QCOMPARE(JetLike::Pattern(pattern).literalRuns(), runs);
}

// With an outer star, the matched text has to begin or end at a word edge on that side. Letters,
// digits and combining marks continue a word; blanks and punctuation end it.
void TestJetLike::wholeWords_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("expected");
    QTest::newRow("word alone") << u"*grace*"_s << u"grace"_s << true;
    QTest::newRow("inside a longer word") << u"*grace*"_s << u"in disgrace"_s << false;
    QTest::newRow("prefix of a longer word") << u"*peace*"_s << u"peaceful"_s << false;
    // The first hit, at 0, runs on into "ful", so the search must go on to the one at 9.
    QTest::newRow("a later occurrence is whole") << u"*peace*"_s << u"peaceful peace."_s << true;
    QTest::newRow("punctuation is an edge") << u"*grace*"_s << u"(grace),"_s << true;
    QTest::newRow("apostrophe is an edge") << u"*Pharaoh*"_s << u"Pharaoh\u2019s"_s << true;
    QTest::newRow("digits are word characters") << u"*3:16 *"_s << u"13:16 and"_s << false;
    // The blank ending the pattern is no word character, so the "F" after it does no harm. In the
    // row before, the "1" in front of "3" spoils the match.
    QTest::newRow("a trailing blank needs no edge") << u"*3:16 *"_s << u"3:16 For God"_s << true;
    QTest::newRow("letters beyond ASCII are word characters") << u"*qur*"_s << u"qurán"_s << false;
    QTest::newRow("a mark continues the word") << u"*cafe*"_s << u"cafe\u0301"_s << false;
    QTest::newRow("star keeps its meaning inside") << u"*gr*ce*"_s << u"great peace"_s << true;
    QTest::newRow("star inside, edges still count") << u"*gr*ce*"_s << u"great peaceful"_s << false;
    // One star stands for the text outside the word; the other belongs to the match and can take
    // "dis", which starts at an edge.
    QTest::newRow("a second star lets the word begin anywhere") << u"**grace*"_s << u"disgrace"_s << true;
    QTest::newRow("a second star at the end") << u"*peace**"_s << u"peaceful"_s << true;
    QTest::newRow("question mark inside") << u"*g?ace*"_s << u"grace"_s << true;
    QTest::newRow("question mark, not whole") << u"*g?ace*"_s << u"graceful"_s << false;
    QTest::newRow("hash inside") << u"*#:#*"_s << u"verse 3:4."_s << true;
    QTest::newRow("class inside") << u"*[gt]race*"_s << u"retrace trace"_s << true;
    // The "b" at 2 is followed by another "b", so the one at 3, before a blank, has to be tried.
    // Giving up after the first would lose the match.
    QTest::newRow("last segment tried further on") << u"*a*b*"_s << u"a bb b"_s << true;
    QTest::newRow("last segment never whole") << u"*a*b*"_s << u"a bc"_s << false;
    QTest::newRow("case still ignored") << u"*GRACE*"_s << u"Grace"_s << true;
    QTest::newRow("no outer stars: the whole value") << u"grace"_s << u"grace"_s << true;
}

// Whole words give the same answers in every form the store matches in; a whole-word match is
// always a match anywhere, so the prefilters built from the same literal runs stay sound.
void TestJetLike::wholeWords()
{
    QFETCH(QString, pattern);
    QFETCH(QString, value);
    QFETCH(bool, expected);
    const JetLike::Pattern p(pattern, JetLike::Words::Whole);
    QCOMPARE(p.matches(value), expected);
    JetLike::FoldedText folded;
    folded.setText(value);
    QCOMPARE(p.matches(folded), expected);
    const QByteArray utf8 = value.toUtf8();
    QCOMPARE(p.matchesUtf8(utf8.constData(), size_t(utf8.size())), expected);
    if (expected)
        QVERIFY(JetLike::Pattern(pattern).matches(value));
    QCOMPARE(p.literalRuns(), JetLike::Pattern(pattern).literalRuns());
}

// The word is given without outer stars. Spans are written as text, so a failure shows all of them
// at once.
void TestJetLike::wordSpans_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QString>("spans"); // start+length, blank-separated
    QTest::newRow("anywhere, inside words") << u"grace disgrace"_s << u"grace"_s << false << u"0+5 9+5"_s;
    QTest::newRow("whole words") << u"grace disgrace Grace"_s << u"grace"_s << true << u"0+5 15+5"_s;
    // The search resumes behind each hit: after 1 to 2 it goes on at 3, and the overlapping "aa"
    // at 2 is not reported.
    QTest::newRow("no overlaps") << u"xaaaa"_s << u"aa"_s << false << u"1+2 3+2"_s;
    QTest::newRow("apostrophe as typed")
        << u"Pharaoh\u2019s, Pharaoh's"_s << u"pharaoh's"_s << false << u"0+9 11+9"_s;
    QTest::newRow("anywhere, a star is a star") << u"gr*ce grace"_s << u"gr*ce"_s << false << u"0+5"_s;
    QTest::newRow("whole, a star is a pattern") << u"great peace"_s << u"gr*ce"_s << true << u"0+11"_s;
    // The first character counts as two units and the blank as one, so the word starts at 3.
    QTest::newRow("positions in UTF-16 units") << u"\U0001D538 peace"_s << u"peace"_s << true << u"3+5"_s;
    QTest::newRow("blanks kept") << u"3:16 and 13:16 x"_s << u"3:16 "_s << true << u"0+5"_s;
}

void TestJetLike::wordSpans()
{
    QFETCH(QString, text);
    QFETCH(QString, word);
    QFETCH(bool, whole);
    QFETCH(QString, spans);
    QStringList got;
    for (const auto& s : platform::WordSpans::find(text, word, whole))
        got << u"%1+%2"_s.arg(s.start).arg(s.length);
    QCOMPARE(got.join(u' '), spans);
}

// Yes and No are allowed only where the stored bytes settle the matter. Unknown is due wherever
// folding could produce a match that the bytes do not show.
void TestJetLike::quickAnswers_data()
{
    using Q = JetLike::Pattern::Quick;
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QByteArray>("value"); // UTF-8, as stored
    QTest::addColumn<int>("quick");        // JetLike::Pattern::Quick
    const QString filler = u"And the waters prevailed exceedingly upon the earth; "_s;
    const auto utf8 = [](const QString& s) { return s.toUtf8(); };
    QTest::newRow("found, other case") << u"*lord*"_s << utf8(u"the LoRd said"_s) << int(Q::Yes);
    QTest::newRow("not found, ASCII only") << u"*lord*"_s << utf8(u"the lor d said"_s) << int(Q::No);
    // Characters beyond ASCII do not by themselves prevent a No; these two fold to nothing in
    // ASCII.
    QTest::newRow("not found, beyond ASCII") << u"*lord*"_s << utf8(u"the l\u00f6rd \u00b6"_s) << int(Q::No);
    QTest::newRow("found beside a character beyond ASCII")
        << u"*lord*"_s << utf8(u"\u00b6 LORD"_s) << int(Q::Yes);
    // Two fillers of 53 bytes put LORD at byte 106 of 110, in the incomplete block left after six
    // blocks of sixteen.
    QTest::newRow("far in, at the very end")
        << u"*lord*"_s << utf8(filler + filler + u"LORD"_s) << int(Q::Yes);
    QTest::newRow("far in, none") << u"*lord*"_s << utf8(filler + filler + filler) << int(Q::No);
    QTest::newRow("far in, beyond ASCII at the end")
        << u"*lord*"_s << utf8(filler + filler + u"\u00e6"_s) << int(Q::No);
    // The word runs from byte 12 to byte 20, over the boundary at 16.
    QTest::newRow("across sixteen bytes")
        << u"*prevailed*"_s << utf8(u"0123456789abPREVAILED"_s) << int(Q::Yes);
    QTest::newRow("the needle's last letter, not the first")
        << u"*lord*"_s << utf8(u"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxword"_s) << int(Q::No);
    QTest::newRow("shorter than the word") << u"*lord*"_s << utf8(u"lor"_s) << int(Q::No);
    QTest::newRow("empty value") << u"*lord*"_s << QByteArray() << int(Q::No);
    QTest::newRow("apostrophe typed, typeset in the text")
        << u"*pharaoh's*"_s << utf8(u"Pharaoh\u2019s house"_s) << int(Q::Unknown);
    QTest::newRow("apostrophe as typed") << u"*pharaoh's*"_s << utf8(u"PHARAOH'S house"_s) << int(Q::Yes);
    // Folded, the value reads "king" and matches, yet the bytes hold no "k"; a No would be wrong.
    QTest::newRow("a sign that folds to an ASCII letter")
        << u"*kin*"_s << utf8(u"\u212Aing"_s) << int(Q::Unknown);
    QTest::newRow("long s, not found in the bytes")
        << u"*sin*"_s << utf8(u"\u017Fin \u00e6"_s) << int(Q::Unknown);
    // C1 AF is an overlong two-byte form: 1 shifted left by six, plus 2F, gives 6F, the letter
    // "o". Converting a QString never yields such bytes, so they are written out raw.
    QTest::newRow("an overlong o, beyond the first sixteen bytes")
        << u"*lord*"_s << QByteArray("0123456789abcdefl\xC1\xAFrd") << int(Q::Unknown);
    QTest::newRow("an overlong o") << u"*lord*"_s << QByteArray("l\xC1\xAFrd") << int(Q::Unknown);
    // U+0915 is an ordinary letter, but its first byte, E0, also begins overlong three-byte forms.
    // That byte is enough to withhold the No.
    QTest::newRow("a script led by the overlong lead byte")
        << u"*lord*"_s << utf8(u"lor\u0915d"_s) << int(Q::Unknown);
    QTest::newRow("a digit and a colon") << u"*3:16*"_s << utf8(u"John 3:16 For"_s) << int(Q::Yes);
    QTest::newRow("beyond ASCII in the pattern") << u"*\u00e6*"_s << utf8(u"\u00c6"_s) << int(Q::Unknown);
    QTest::newRow("not anywhere") << u"lord*"_s << utf8(u"lord"_s) << int(Q::Unknown);
    QTest::newRow("a pattern character") << u"*l?rd*"_s << utf8(u"lord"_s) << int(Q::Unknown);
}

void TestJetLike::quickAnswers()
{
    QFETCH(QString, pattern);
    QFETCH(QByteArray, value);
    QFETCH(int, quick);
    const JetLike::Pattern p(pattern);
    const JetLike::Pattern::Quick q = p.quickMatchUtf8(value.constData(), size_t(value.size()));
    QCOMPARE(int(q), quick);
    // Where it answers, it answers as the folded value does.
    if (q != JetLike::Pattern::Quick::Unknown)
        QCOMPARE(q == JetLike::Pattern::Quick::Yes, p.matchesUtf8(value.constData(), size_t(value.size())));
    // This depends on the pattern alone: "*kin*" qualifies although its row gives Unknown. The
    // condition covers just the kinds of pattern in this table, so a row with another wildcard
    // needs it looked at again.
    QCOMPARE(p.answersQuickly(), pattern.startsWith(u'*') && pattern.endsWith(u'*') &&
                                     !pattern.contains(u'?') && !pattern.contains(u'\u00e6'));
}

// The constant lists the ASCII results of such folds, not their sources. Were one missing, a quick
// No could contradict the folded match.
void TestJetLike::foldedIntoAscii()
{
    // What the quick answers take for the only characters beyond ASCII that fold into ASCII.
    std::u32string found;
    for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
        // Surrogates are halves of UTF-16 pairs, not characters, so they have no fold to test.
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const char32_t f = JetLike::fold(c);
        // Several characters may share a result, as both typeset single quotes give an apostrophe,
        // so each result is kept once. The constant must not repeat any either.
        if (f < 0x80 && found.find(f) == std::u32string::npos)
            found.push_back(f);
    }
    // Results are found in the order of their source characters, so both sides are sorted to
    // compare them as sets.
    std::sort(found.begin(), found.end());
    std::u32string expected(JetLike::FoldedIntoAscii);
    std::sort(expected.begin(), expected.end());
    QCOMPARE(QString::fromUcs4(found.data(), qsizetype(found.size())),
             QString::fromUcs4(expected.data(), qsizetype(expected.size())));
}

// Runs without a GUI application, so no display is needed. The moc include after it is required
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestJetLike)
#include "tst_jetlike.moc"
