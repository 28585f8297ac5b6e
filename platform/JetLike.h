#pragma once
// The pattern language of the store's "like": * any run, ? one character, # one digit,
// [abc], [a-z], [!abc]. The whole value must match; letter case is ignored, also beyond
// ASCII. Pure functions: no database, no state.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::JetLike {

// The case-insensitive form of a code point or a text, one code point for one.
char32_t fold(char32_t c);
QString fold(QStringView text);

// A value folded once, to be matched against many patterns: each code point folded, the
// result kept as UTF-8 and, when a pattern needs it, as code points.
class FoldedText
{
public:
    FoldedText() = default;
    // bytes() may point into the object itself.
    FoldedText(const FoldedText&) = delete;
    FoldedText& operator=(const FoldedText&) = delete;
    // data as SQLite hands text over: UTF-8, not necessarily ended by a zero.
    void setUtf8(const char* data, size_t size);
    void setText(QStringView text);
    // Text folded before (bytes() of another FoldedText), kept elsewhere while in use.
    void setFolded(std::string_view folded);

    std::string_view bytes() const { return m_view; }
    std::u32string_view codePoints() const;

private:
    std::string_view m_view;
    std::string m_bytes;
    std::string m_spare; // kept from value to value, like m_bytes, to spare allocations
    mutable bool m_haveWide = false;
    mutable std::u32string m_wide;
};

class Pattern
{
public:
    // Throws nothing; an invalid pattern matches no value (see error()).
    explicit Pattern(QStringView pattern);
    ~Pattern();
    Pattern(Pattern&&) noexcept;
    Pattern& operator=(Pattern&&) noexcept;

    bool isValid() const { return !m_error; }
    // Offset in the pattern where it went wrong (an unclosed "["), when invalid.
    std::optional<qsizetype> error() const { return m_error; }

    bool matches(QStringView value) const;
    bool matches(const FoldedText& value) const;
    // The same on UTF-8 text, as SQLite hands it over, without building a QString.
    bool matchesUtf8(const char* data, size_t size) const;
    // Literal pieces every matching value contains, folded, in pattern order.
    QStringList literalRuns() const;

    // The pattern compiled over code points, and, where that gives the same answers, over
    // the bytes of folded UTF-8 (then a literal is found with a byte search).
    struct Program;

private:
    std::unique_ptr<Program> m_wide;
    std::unique_ptr<Program> m_bytes;
    std::optional<qsizetype> m_error;
};

// One-off match; compile a Pattern when matching many values.
bool matches(QStringView pattern, QStringView value);

} // namespace platform::JetLike
