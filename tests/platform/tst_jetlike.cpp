#include "JetLike.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace platform;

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
};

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
    QTest::newRow("star needs backtracking") << u"*ab*abc"_s << u"abxababc"_s << true;
    QTest::newRow("star backtracking fails") << u"*ab*abc"_s << u"abxabab"_s << false;
    QTest::newRow("question is exactly one") << u"p?ace"_s << u"peace"_s << true;
    QTest::newRow("question is not zero") << u"p?ace"_s << u"pace"_s << false;
    QTest::newRow("question is one code point beyond BMP") << u"a?b"_s << u"a\U0001D538b"_s << true;
    QTest::newRow("hash is a digit") << u"*3:1# *"_s << u"John 3:16 For God"_s << true;
    QTest::newRow("hash is not a letter") << u"3:1#"_s << u"3:1a"_s << false;
    QTest::newRow("hash takes ASCII digits only") << u"#"_s << u"\u0663"_s << false;
    QTest::newRow("class list") << u"[bc]at"_s << u"cat"_s << true;
    QTest::newRow("class list miss") << u"[bc]at"_s << u"rat"_s << false;
    QTest::newRow("class range ignores case") << u"[a-c]at"_s << u"Bat"_s << true;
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
    QTest::newRow("long value, @ and [ are not letters") << u"*`{*"_s << u"aaaaaaaaaaaa@[aaaa"_s << false;
    QTest::newRow("long value, ` and { stay themselves") << u"*`{*"_s << u"aaaaaaaaaaaa`{aaaa"_s << true;
    QTest::newRow("long value, anchored both ends")
        << u"In*Genesis"_s << u"in the beginning, --GENESIS"_s << true;
    QTest::newRow("long value beyond ASCII late")
        << u"*qur'án*"_s << u"0123456789012345 The QUR'ÁN"_s << true;
    // Patterns without "?" and "[!..]" are matched over the bytes of folded UTF-8.
    QTest::newRow("letter class refuses a letter beyond ASCII") << u"x[a-z]y"_s << u"xéy"_s << false;
    QTest::newRow("question takes a letter beyond ASCII") << u"x?y"_s << u"xéy"_s << true;
    QTest::newRow("negated class takes a letter beyond ASCII") << u"x[!a]y"_s << u"xÉy"_s << true;
    QTest::newRow("literal beyond ASCII inside a value") << u"*ÉT*"_s << u"un été chaud"_s << true;
    QTest::newRow("literal beyond ASCII anchored at the end") << u"*É"_s << u"café"_s << true;
    QTest::newRow("Kelvin sign folds to k") << u"*kelvin*"_s << u"degrees \u212Aelvin"_s << true;
}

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
    QCOMPARE(p.matchesUtf8(utf8.constData(), size_t(utf8.size())), expected);
    JetLike::FoldedText folded;
    folded.setText(value);
    QCOMPARE(p.matches(folded), expected);
}

void TestJetLike::invalidPattern_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("offset");
    QTest::newRow("unclosed bracket") << u"*[ab*"_s << 1;
    QTest::newRow("unclosed negated bracket") << u"ab[!"_s << 2;
    QTest::newRow("offset counts UTF-16 units") << u"\U0001D538["_s << 2;
}

void TestJetLike::invalidPattern()
{
    QFETCH(QString, pattern);
    QFETCH(int, offset);
    const JetLike::Pattern p(pattern);
    QVERIFY(!p.isValid());
    QCOMPARE(p.error().value_or(-1), offset);
    QVERIFY(!p.matches(pattern));
    QVERIFY(!p.matches(u""_s));
}

void TestJetLike::literalRuns_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("runs");
    QTest::newRow("one word") << u"*Peace*"_s << QStringList{u"peace"_s};
    QTest::newRow("blank is part of the run") << u"*3:16 *"_s << QStringList{u"3:16 "_s};
    QTest::newRow("question splits") << u"p?ace"_s << QStringList{u"p"_s, u"ace"_s};
    QTest::newRow("class splits") << u"ab[cd]efg"_s << QStringList{u"ab"_s, u"efg"_s};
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

QTEST_GUILESS_MAIN(TestJetLike)
#include "tst_jetlike.moc"
