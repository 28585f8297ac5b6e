/*
 * Turns a record source or a criteria text into a condition tree and tests rows against it. The
 * lexer splits the whole text into tokens, and a recursive descent parser builds Condition nodes
 * from them, stopping at the first error with a StoreError. The tree can then be asked directly
 * with evaluate(), or be copied into a CompiledCondition, which keeps the compiled patterns and
 * folds a row's text only when a term needs it. Whole-word matching must be set on the tree before
 * that copy is made, because the copy takes over the patterns it finds.
 */
#include "QueryDialect.h"

#include "JetLike.h"

#include <QCoreApplication>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace platform::QueryDialect {

namespace {

// Keywords have no kind of their own: SELECT, LIKE or AND arrive as Name and are told apart by
// where the parser expects them.
enum class Tok { Name, String, Number, Comma, LParen, RParen, Star, Equals, Semicolon, End };

// For a mark such as a comma, text holds the character itself, so that error messages can quote
// any token but End in the same way.
struct Token {
    Tok kind = Tok::End;
    QString text;      // Name: as written; String: the value, undoubled
    qsizetype pos = 0; // 0-based offset in the text
};

// Messages count characters from 1, as a user reads them.
QString at(qsizetype pos)
{
    // Offset 0 is reported as character 1.
    return QCoreApplication::translate("QueryDialect", "at character %1").arg(pos + 1);
}

// Numbers are written in ASCII digits; other digits would read as a number that is not there.
bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Cuts the text into tokens and words the errors for the parser too, since it knows what the text
// is called (m_what).
class Lexer
{
public:
    Lexer(const QString& text, const QString& what) : m_text(text), m_what(what) {}

    [[noreturn]] void fail(const QString& reason) const
    {
        throw StoreError(
            QCoreApplication::translate("QueryDialect", "Syntax error in %1: %2.").arg(m_what, reason));
    }

    // The whole text is cut up before any grammar is checked, so a stray character near the end is
    // reported ahead of a wrong table name at the start. The list closes with one End token in
    // every case, also for a blank text, and the parser relies on that to stop.
    std::vector<Token> run()
    {
        std::vector<Token> out;
        qsizetype i = 0;
        const qsizetype n = m_text.size();
        while (true) {
            while (i < n && m_text[i].isSpace())
                ++i;
            Token t;
            t.pos = i;
            if (i >= n) {
                out.push_back(t);
                return out;
            }
            const QChar c = m_text[i];
            if (c.isLetter() || c == u'_') {
                qsizetype j = i;
                while (j < n && (m_text[j].isLetterOrNumber() || m_text[j] == u'_'))
                    ++j;
                t.kind = Tok::Name;
                t.text = m_text.mid(i, j - i);
                // Moves past the word; each branch must leave i behind its token, or the loop
                // would read the same one for ever.
                i = j;
            } else if (isAsciiDigit(c) || (c == u'-' && i + 1 < n && isAsciiDigit(m_text[i + 1]))) {
                qsizetype j = i + 1;
                while (j < n && isAsciiDigit(m_text[j]))
                    ++j;
                // Digits that run into a letter, another script's digit or a point are refused as
                // a whole. In "index = 1.5" the digits stop after "1", the point is seen, and
                // wordAt() supplies "1.5" for the message; without this check the text would split
                // into 1 and a stray point.
                if (j < n && (m_text[j].isLetterOrNumber() || m_text[j] == u'.'))
                    fail(u"\"%1\" is not a whole number (%2)"_s.arg(wordAt(i), at(i)));
                // Only the shape is checked here. Whether the digits fit 64 bits is found out in
                // Parser::term().
                t.kind = Tok::Number;
                t.text = m_text.mid(i, j - i);
                i = j;
            } else if (c == u'"' || c == u'\'') {
                QString value;
                qsizetype j = i + 1;
                bool closed = false;
                while (j < n) {
                    if (m_text[j] == c) {
                        // Two delimiters in a row stand for one and do not end the text: 'it''s'
                        // gives it's. The other kind of quote is an ordinary character, so "it's"
                        // needs no doubling.
                        if (j + 1 < n && m_text[j + 1] == c) {
                            value += c;
                            j += 2;
                            continue;
                        }
                        closed = true;
                        ++j;
                        break;
                    }
                    value += m_text[j++];
                }
                if (!closed)
                    fail(QCoreApplication::translate("QueryDialect",
                                                     "the text starting %1 has no closing quote")
                             .arg(at(i)));
                t.kind = Tok::String;
                t.text = value;
                i = j;
            } else {
                switch (c.unicode()) {
                case u',':
                    t.kind = Tok::Comma;
                    break;
                case u'(':
                    t.kind = Tok::LParen;
                    break;
                case u')':
                    t.kind = Tok::RParen;
                    break;
                case u'*':
                    t.kind = Tok::Star;
                    break;
                case u'=':
                    t.kind = Tok::Equals;
                    break;
                case u';':
                    t.kind = Tok::Semicolon;
                    break;
                default:
                    fail(u"unexpected \"%1\" %2"_s.arg(c, at(i)));
                }
                t.text = c;
                ++i;
            }
            out.push_back(t);
        }
    }

    // The piece from i up to a space, a closing bracket or a comma, for quoting in a message; it
    // has no part in how tokens are cut.
    QString wordAt(qsizetype i) const
    {
        qsizetype j = i;
        while (j < m_text.size() && !m_text[j].isSpace() && m_text[j] != u')' && m_text[j] != u',')
            ++j;
        return m_text.mid(i, j - i);
    }

private:
    // Held by reference, so the text must outlive the lexer. Both parse functions use their Parser
    // within a single expression, while the caller's text is still there.
    const QString& m_text;
    QString m_what;
};

// Reads the tokens left to right with one token of lookahead. A method that accepts a token steps
// m_i past it; one that refuses throws while m_i still points at the culprit.
class Parser
{
public:
    // Brackets open at one time, not brackets in all: the 257th one inside the others is refused,
    // while any number may stand side by side.
    static constexpr int MaxNesting = 256;

    Parser(const QString& text, const QString& what) : m_lexer(text, what), m_tokens(m_lexer.run()) {}

    // A bare table name gives the same result as SELECT * without a WHERE. It cannot be followed
    // by a WHERE of its own: that word is then left over and expectEnd() refuses it.
    Query recordSource()
    {
        Query q;
        if (isKeyword(peek(), u"SELECT")) {
            ++m_i;
            if (peek().kind == Tok::Star) {
                ++m_i;
                q.columns = {Column::Holytext, Column::Index, Column::Note};
            } else {
                while (true) {
                    // Columns are kept in the order written, and one named twice is listed twice.
                    q.columns.push_back(column());
                    if (peek().kind != Tok::Comma)
                        break;
                    ++m_i;
                }
            }
            expectKeyword(u"FROM");
            table();
            if (isKeyword(peek(), u"WHERE")) {
                ++m_i;
                q.where = orExpr();
            }
        } else if (peek().kind == Tok::End) {
            m_lexer.fail(QCoreApplication::translate("QueryDialect", "the record source is empty"));
        } else {
            table();
            q.columns = {Column::Holytext, Column::Index, Column::Note};
        }
        // A single closing semicolon is accepted here; criteria() accepts none.
        if (peek().kind == Tok::Semicolon)
            ++m_i;
        expectEnd();
        return q;
    }

    Condition criteria()
    {
        if (peek().kind == Tok::End)
            m_lexer.fail(QCoreApplication::translate("QueryDialect", "the criteria are empty"));
        Condition c = orExpr();
        expectEnd();
        return c;
    }

private:
    // Needs no bounds check: the list ends with End, and m_i is stepped only past a token already
    // seen to be of another kind.
    const Token& peek() const { return m_tokens[size_t(m_i)]; }

    static bool isKeyword(const Token& t, QStringView word)
    {
        return t.kind == Tok::Name && t.text.compare(word, Qt::CaseInsensitive) == 0;
    }

    QString shown(const Token& t) const
    {
        switch (t.kind) {
        case Tok::End:
            return QCoreApplication::translate("QueryDialect", "the end of the text");
        case Tok::String:
            // Text and position go in through one arg() call. With chained calls, a "%2" typed by
            // the user would itself be replaced by the position.
            return u"the text \"%1\" %2"_s.arg(t.text, at(t.pos));
        default:
            return u"\"%1\" %2"_s.arg(t.text, at(t.pos));
        }
    }

    // Names the current token as the one found, so it must be called before m_i is stepped.
    [[noreturn]] void expected(const QString& what) const
    {
        m_lexer.fail(
            QCoreApplication::translate("QueryDialect", "expected %1 but found %2").arg(what, shown(peek())));
    }

    void expectKeyword(QStringView word)
    {
        if (!isKeyword(peek(), word))
            expected(word.toString());
        ++m_i;
    }

    void expectEnd()
    {
        if (peek().kind != Tok::End)
            m_lexer.fail(QCoreApplication::translate("QueryDialect", "unexpected %1").arg(shown(peek())));
    }

    void table()
    {
        const Token& t = peek();
        if (t.kind != Tok::Name)
            expected(QCoreApplication::translate("QueryDialect", "the table name holytext"));
        if (t.text.compare(u"holytext", Qt::CaseInsensitive) != 0)
            m_lexer.fail(
                u"there is no table \"%1\" (%2); the store has only holytext"_s.arg(t.text, at(t.pos)));
        ++m_i;
    }

    Column column()
    {
        const Token& t = peek();
        if (t.kind != Tok::Name)
            expected(QCoreApplication::translate("QueryDialect", "a column name"));
        const auto c = columnFromName(t.text);
        if (!c)
            m_lexer.fail(u"there is no column \"%1\" (%2)"_s.arg(t.text, at(t.pos)));
        ++m_i;
        return *c;
    }

    // OR is split first and its operands are read by andExpr(), which makes AND bind tighter: "a
    // OR b AND c" becomes Or(a, And(b, c)).
    Condition orExpr() { return joined(u"OR", Condition::Kind::Or, &Parser::andExpr); }
    Condition andExpr() { return joined(u"AND", Condition::Kind::And, &Parser::primary); }

    // One operand alone, or a run of operands joined by the keyword.
    Condition joined(const char16_t* keyword, Condition::Kind kind, Condition (Parser::*operand)())
    {
        // One object returned on every path, so that the usual lone operand is never copied
        // or moved on its way up.
        Condition c = (this->*operand)();
        if (!isKeyword(peek(), keyword))
            return c;
        Condition first = std::move(c);
        // After the move the contents of c are not to be relied on, so it is reset before it
        // becomes the joining node. A run such as "a OR b OR c" ends as one node with three
        // operands, not as nested pairs.
        c = Condition();
        c.kind = kind;
        c.operands.push_back(std::move(first));
        while (isKeyword(peek(), keyword)) {
            ++m_i;
            c.operands.push_back((this->*operand)());
        }
        return c;
    }

    Condition primary()
    {
        if (peek().kind == Tok::LParen) {
            const qsizetype open = peek().pos;
            // Each bracket is a level of recursion here and in everything that walks the condition.
            if (m_depth == MaxNesting)
                m_lexer.fail(QCoreApplication::translate("QueryDialect",
                                                         "the brackets are nested more than %1 deep (%2)")
                                 .arg(MaxNesting)
                                 .arg(at(open)));
            ++m_i;
            ++m_depth;
            // Brackets leave no node behind: "(a)" is just a, and "(a OR b) OR c" stays an Or
            // whose first operand is an Or.
            Condition c = orExpr();
            --m_depth;
            if (peek().kind != Tok::RParen)
                m_lexer.fail(u"the bracket %1 is not closed: expected \")\" but found %2"_s.arg(
                    at(open), shown(peek())));
            ++m_i;
            return c;
        }
        return term();
    }

    Condition term()
    {
        const Token& name = peek();
        // AND and OR are turned away here so that "a AND OR b" is told that a column name was
        // expected, not that there is no column named "OR".
        if (name.kind != Tok::Name || isKeyword(name, u"AND") || isKeyword(name, u"OR"))
            expected(QCoreApplication::translate("QueryDialect", "a column name"));
        Condition c;
        c.column = column();
        if (isKeyword(peek(), u"LIKE")) {
            ++m_i;
            const Token& lit = peek();
            if (lit.kind != Tok::String)
                expected(QCoreApplication::translate("QueryDialect", "a quoted pattern after LIKE"));
            // Compiled while parsing so that a bad pattern is reported with its position, and kept
            // so that later users need not compile it again.
            auto pattern = std::make_shared<const JetLike::Pattern>(lit.text);
            if (!pattern->isValid())
                m_lexer.fail(u"the pattern \"%1\" %2 has a \"[\" without \"]\""_s.arg(lit.text, at(lit.pos)));
            c.kind = Condition::Kind::Like;
            c.pattern = lit.text;
            c.compiled = std::move(pattern);
            ++m_i;
            return c;
        }
        if (peek().kind == Tok::Equals) {
            ++m_i;
            const Token& num = peek();
            if (num.kind != Tok::Number)
                expected(u"a whole number after \"=\""_s);
            // LIKE may be used on any column, the page number included, but "=" only on index.
            if (c.column != Column::Index)
                m_lexer.fail(
                    QCoreApplication::translate(
                        "QueryDialect", "the column %1 holds text and cannot equal the number %2 (%3)")
                        .arg(columnName(c.column), num.text, at(num.pos)));
            // toLongLong() clears ok outside the 64-bit range: 9223372036854775807 is accepted,
            // 9223372036854775808 is refused.
            bool ok = false;
            c.number = num.text.toLongLong(&ok);
            if (!ok)
                m_lexer.fail(QCoreApplication::translate("QueryDialect", "the number %1 %2 is too large")
                                 .arg(num.text, at(num.pos)));
            c.kind = Condition::Kind::Equals;
            ++m_i;
            return c;
        }
        expected(u"LIKE or \"=\""_s);
    }

    Lexer m_lexer;
    std::vector<Token> m_tokens;
    qsizetype m_i = 0;
    int m_depth = 0; // brackets open
};

QString valueText(const QVariant& v)
{
    return v.toString();
}

} // namespace

QString columnName(Column c)
{
    switch (c) {
    case Column::Holytext:
        return u"holytext"_s;
    case Column::Index:
        return u"index"_s;
    case Column::Note:
        return u"note"_s;
    }
    return {};
}

std::optional<Column> columnFromName(QStringView name)
{
    for (const Column c : {Column::Holytext, Column::Index, Column::Note}) {
        if (name.compare(columnName(c), Qt::CaseInsensitive) == 0)
            return c;
    }
    return std::nullopt;
}

QString Condition::describe() const
{
    switch (kind) {
    case Kind::Like:
        return u"%1 like \"%2\""_s.arg(columnName(column), pattern);
    case Kind::Equals:
        return u"%1 = %2"_s.arg(columnName(column)).arg(number);
    case Kind::And:
    case Kind::Or: {
        QStringList parts;
        // Only joined operands get brackets, as in: index = 1 OR (index = 2 AND note like "x").
        for (const Condition& o : operands)
            parts << ((o.kind == Kind::And || o.kind == Kind::Or) ? u"(%1)"_s.arg(o.describe())
                                                                  : o.describe());
        return parts.join(kind == Kind::And ? u" AND "_s : u" OR "_s);
    }
    }
    return {};
}

bool Query::selects(Column c) const
{
    return std::find(columns.begin(), columns.end(), c) != columns.end();
}

Query parseRecordSource(const QString& text)
{
    return Parser(text, QCoreApplication::translate("QueryDialect", "the query")).recordSource();
}

Condition parseCriteria(const QString& text)
{
    return Parser(text, QCoreApplication::translate("QueryDialect", "the criteria")).criteria();
}

// Puts a new pattern in place of the compiled one, which is const and may be shared. A
// CompiledCondition built earlier keeps the pattern it took, so call this first.
void matchWholeWords(Condition& c)
{
    if (c.kind == Condition::Kind::Like)
        c.compiled = std::make_shared<const JetLike::Pattern>(c.pattern, JetLike::Words::Whole);
    for (Condition& o : c.operands)
        matchWholeWords(o);
}

// Walks the tree afresh for each record and asks value() again for each term. AND stops at the
// first operand that fails and OR at the first that holds, so later columns may never be asked
// for.
bool evaluate(const Condition& c, const std::function<QVariant(Column)>& value)
{
    switch (c.kind) {
    case Condition::Kind::Like: {
        const QVariant v = value(c.column);
        return v.isValid() && !v.isNull() && JetLike::matches(c.pattern, valueText(v));
    }
    case Condition::Kind::Equals: {
        const QVariant v = value(c.column);
        bool ok = false;
        // ok is false for a value that does not convert to a number; such a value equals nothing,
        // not even 0.
        const qint64 n = v.toLongLong(&ok);
        return v.isValid() && !v.isNull() && ok && n == c.number;
    }
    case Condition::Kind::And:
        for (const Condition& o : c.operands) {
            if (!evaluate(o, value))
                return false;
        }
        return true;
    case Condition::Kind::Or:
        for (const Condition& o : c.operands) {
            if (evaluate(o, value))
                return true;
        }
        return false;
    }
    return false;
}

namespace {
struct RowValues;
}

// A copy of the condition tree in which each Like node has its pattern compiled. It holds no
// reference to the Condition, which may go away afterwards.
struct CompiledCondition::Node {
    Condition::Kind kind = Condition::Kind::Like;
    Column column = Column::Holytext;
    std::shared_ptr<const JetLike::Pattern> pattern;
    qint64 number = 0;
    std::vector<Node> operands;

    explicit Node(const Condition& c) : kind(c.kind), column(c.column), number(c.number)
    {
        // The condition's own pattern comes first, since it may have been made for whole words;
        // compiling from the text alone would lose that.
        if (kind == Condition::Kind::Like)
            pattern = c.compiled ? c.compiled : std::make_shared<const JetLike::Pattern>(c.pattern);
        for (const Condition& o : c.operands)
            operands.emplace_back(o);
    }
    bool eval(qint64 index, bool indexIsNull, RowValues& row) const;
};

// One buffer for each Column, indexed by its enum value. A further column needs larger arrays
// here, in RowValues and in any scratch a caller passes.
CompiledCondition::CompiledCondition(const Condition& c)
    : m_root(std::make_unique<Node>(c)), m_scratch(std::make_unique<JetLike::FoldedText[]>(3))
{
}
// Defined here, where Node and FoldedText are complete types, as the unique_ptr members require. A
// condition that has been moved from has no root and must not be matched.
CompiledCondition::~CompiledCondition() = default;
CompiledCondition::CompiledCondition(CompiledCondition&&) noexcept = default;
CompiledCondition& CompiledCondition::operator=(CompiledCondition&&) noexcept = default;

namespace {

// The values of one row, each asked for once however many terms read it.
struct RowValues {
    const std::function<const JetLike::FoldedText*(Column)>& folded;
    // The values as stored, where at hand: a term answers from them before any is folded.
    const std::function<RowText(Column)>* stored = nullptr;
    // nullptr here means a Null value, so done records separately whether the column has been
    // asked for.
    const JetLike::FoldedText* values[3] = {nullptr, nullptr, nullptr};
    bool done[3] = {false, false, false};

    const JetLike::FoldedText* value(Column c)
    {
        const int i = int(c);
        if (!done[i]) {
            values[i] = folded(c);
            done[i] = true;
        }
        return values[i];
    }
};

} // namespace

bool CompiledCondition::Node::eval(qint64 index, bool indexIsNull, RowValues& row) const
{
    switch (kind) {
    case Condition::Kind::Like: {
        // The raw UTF-8 is tried first to save folding. If the column is already folded for an
        // earlier term there is nothing to save, and an Unknown answer falls through to the full
        // match below.
        if (row.stored && !row.done[int(column)] && pattern->answersQuickly()) {
            const RowText t = (*row.stored)(column);
            if (!t.data)
                return false;
            const JetLike::Pattern::Quick q = pattern->quickMatchUtf8(t.data, t.size);
            if (q != JetLike::Pattern::Quick::Unknown)
                return q == JetLike::Pattern::Quick::Yes;
        }
        const JetLike::FoldedText* v = row.value(column);
        return v && pattern->matches(*v);
    }
    case Condition::Kind::Equals:
        // Compares the number the caller passes in, so neither text nor folding is needed; the
        // parser allows Equals on the index column alone.
        return !indexIsNull && index == number;
    case Condition::Kind::And:
        for (const Node& o : operands) {
            if (!o.eval(index, indexIsNull, row))
                return false;
        }
        return true;
    case Condition::Kind::Or:
        for (const Node& o : operands) {
            if (o.eval(index, indexIsNull, row))
                return true;
        }
        return false;
    }
    return false;
}

// Folds into the condition's own buffers although it is const, so two threads must not call it on
// one condition at the same time. The overload with scratch is for that.
bool CompiledCondition::matches(qint64 index, bool indexIsNull,
                                const std::function<RowText(Column)>& text) const
{
    return matches(index, indexIsNull, text, m_scratch.get());
}

bool CompiledCondition::matches(qint64 index, bool indexIsNull, const std::function<RowText(Column)>& text,
                                JetLike::FoldedText* scratch) const
{
    const std::function<const JetLike::FoldedText*(Column)> fold =
        [&](Column c) -> const JetLike::FoldedText* {
        const RowText t = text(c);
        if (!t.data)
            return nullptr;
        // Each column has its own slot, so folding one leaves the pointer already handed out for
        // another valid for the rest of the row.
        JetLike::FoldedText& f = scratch[int(c)];
        f.setUtf8(t.data, t.size);
        return &f;
    };
    RowValues row{fold};
    row.stored = &text;
    return m_root->eval(index, indexIsNull, row);
}

bool CompiledCondition::matchesFolded(qint64 index, bool indexIsNull,
                                      const std::function<const JetLike::FoldedText*(Column)>& folded) const
{
    // stored remains null, so eval() skips the quick test on raw text and goes straight to the
    // folded values.
    RowValues row{folded};
    return m_root->eval(index, indexIsNull, row);
}

bool CompiledCondition::reads(Column c) const
{
    const std::function<bool(const Node&)> uses = [&](const Node& n) {
        // Joining nodes carry a column as well, left at its default Holytext, so only the terms
        // below them are asked. Otherwise "index = 1 OR index = 2" would seem to read holytext.
        if (n.kind == Condition::Kind::And || n.kind == Condition::Kind::Or)
            return std::any_of(n.operands.begin(), n.operands.end(), uses);
        return n.column == c;
    };
    return uses(*m_root);
}

} // namespace platform::QueryDialect
