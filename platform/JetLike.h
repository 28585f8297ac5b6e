#pragma once
// The pattern language of the store's "like": * any run, ? one character, # one digit,
// [abc], [a-z], [!abc]. The whole value must match; letter case is ignored, also beyond
// ASCII. Pure functions: no database, no state.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <string>
#include <vector>

namespace platform::JetLike {

// The case-insensitive form of a code point or a text, one code point for one.
char32_t fold(char32_t c);
QString fold(QStringView text);

class Pattern
{
public:
    // Throws nothing; an invalid pattern matches no value (see error()).
    explicit Pattern(QStringView pattern);

    bool isValid() const { return !m_error; }
    // Offset in the pattern where it went wrong (an unclosed "["), when invalid.
    std::optional<qsizetype> error() const { return m_error; }

    bool matches(QStringView value) const;
    // Literal pieces every matching value contains, folded, in pattern order.
    QStringList literalRuns() const;

private:
    enum class Kind { Literal, AnyOne, Digit, AnyRun, Class };
    struct Token
    {
        Kind kind = Kind::Literal;
        char32_t ch = 0;                                  // Literal, folded
        bool negated = false;                             // Class
        std::vector<std::pair<char32_t, char32_t>> ranges; // Class, folded bounds
    };
    bool tokenMatches(const Token& t, char32_t c) const;

    std::vector<Token> m_tokens;
    std::optional<qsizetype> m_error;
};

// One-off match; compile a Pattern when matching many values.
bool matches(QStringView pattern, QStringView value);

} // namespace platform::JetLike
