#pragma once
// The pattern language of the store's "like": * any run, ? one character, # one digit,
// [abc], [a-z], [!abc]. The whole value must match; letter case is ignored, also beyond
// ASCII. Pure functions: no database, no state.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::JetLike {

// The case-insensitive form of a code point or a text, one code point for one.
char32_t fold(char32_t c);
QString fold(QStringView text);

// A value folded once, to be matched against many patterns.
class FoldedText
{
public:
    FoldedText() = default;
    // data as SQLite hands text over: UTF-8, not necessarily ended by a zero.
    void setUtf8(const char* data, size_t size);
    void setText(QStringView text);

    bool isAscii() const { return m_ascii; }
    std::string_view bytes() const { return m_bytes; } // when isAscii()
    std::u32string_view codePoints() const;              // always

private:
    bool m_ascii = true;
    std::string m_bytes;
    mutable bool m_haveWide = false;
    mutable std::u32string m_wide;
};

class Pattern
{
public:
    // Throws nothing; an invalid pattern matches no value (see error()).
    explicit Pattern(QStringView pattern);
    // The searchers point into the pattern's own storage: no copies.
    Pattern(const Pattern&) = delete;
    Pattern& operator=(const Pattern&) = delete;

    bool isValid() const { return !m_error; }
    // Offset in the pattern where it went wrong (an unclosed "["), when invalid.
    std::optional<qsizetype> error() const { return m_error; }

    bool matches(QStringView value) const;
    bool matches(const FoldedText& value) const;
    // The same on UTF-8 text, as SQLite hands it over, without building a QString.
    bool matchesUtf8(const char* data, size_t size) const;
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
    struct Segment
    {
        size_t begin = 0; // token range between two "*"
        size_t end = 0;
        size_t literalPrefix = 0; // leading literal tokens, searched for directly
    };
    static bool tokenMatches(const Token& t, char32_t c);
    template<typename Char>
    bool segmentAt(const Segment& s, const Char* v) const;
    template<typename Char>
    bool matchFolded(const Char* v, size_t n) const;
    void buildSegments();

    std::vector<Token> m_tokens;
    std::vector<Segment> m_segments;
    bool m_anchoredStart = true;
    bool m_anchoredEnd = true;
    bool m_hasStar = false;
    std::string m_prefixBytes;        // ASCII literal prefixes of the segments, concatenated
    std::u32string m_prefixCodePoints; // the same as code points
    std::vector<size_t> m_prefixOffset;
    // Skip-table searchers over m_prefixBytes, one per segment (empty without a prefix).
    using ByteSearcher = std::boyer_moore_horspool_searcher<std::string::const_iterator>;
    std::vector<std::optional<ByteSearcher>> m_searchers;
    std::optional<qsizetype> m_error;
};

// One-off match; compile a Pattern when matching many values.
bool matches(QStringView pattern, QStringView value);

} // namespace platform::JetLike
