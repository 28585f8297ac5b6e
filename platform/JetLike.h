// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The pattern language of the store's "like": * any run, ? one character, # one digit,
// [abc], [a-z], [!abc]. The whole value must match; letter case is ignored, also beyond
// ASCII, and so is the form of a quotation mark: ' stands for ’ and ‘, " for “ and ”, as a
// keyboard types them. Pure functions: no database, no state.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::JetLike {

// The case-insensitive form of a code point or a text, one code point for one; the typeset
// quotation marks take the keyboard's form.
char32_t fold(char32_t c);
// The ASCII characters that a code point beyond ASCII folds into.
inline constexpr char32_t FoldedIntoAscii[] = U"'\"ks";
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

// Whole words: where the pattern's outer "*" meet the rest of it, the match may not begin or end
// inside a word (a letter, digit or mark on both sides). "*grace*" then finds "grace" and
// "grace." but not "disgrace"; the pattern characters keep their meaning inside.
enum class Words { Anywhere, Whole };

// A match in code points of the folded text: the part of the pattern between its outer "*".
struct Span {
    size_t begin = 0;
    size_t end = 0;
};

class Pattern
{
public:
    // Throws nothing; an invalid pattern matches no value (see error()).
    explicit Pattern(QStringView pattern, Words words = Words::Anywhere);
    ~Pattern();
    Pattern(Pattern&&) noexcept;
    Pattern& operator=(Pattern&&) noexcept;

    bool isValid() const { return !m_error; }
    Words words() const { return m_words; }
    // Offset in the pattern where it went wrong (an unclosed "["), when invalid.
    std::optional<qsizetype> error() const { return m_error; }

    bool matches(QStringView value) const;
    bool matches(const FoldedText& value) const;
    // The same on UTF-8 text, as SQLite hands it over, without building a QString.
    bool matchesUtf8(const char* data, size_t size) const;
    // A pattern that looks for ASCII characters anywhere answers most values from their bytes as
    // stored: found there with letters of either case, or not found in a text of ASCII only.
    // Unknown otherwise (and for any other pattern): then the folded value decides.
    enum class Quick { No, Yes, Unknown };
    Quick quickMatchUtf8(const char* data, size_t size) const;
    bool answersQuickly() const { return !m_quick.empty(); }
    // Literal pieces every matching value contains, folded, in pattern order.
    QStringList literalRuns() const;
    // What a pattern of literals only, with an outer "*" at each end, finds anywhere in a value,
    // folded: exactly the values that contain it match. Empty for any other pattern and for
    // whole words.
    std::u32string plainSubstring() const;
    // The first match at or after code point from of a text folded code point by code point;
    // the outer "*" of the pattern take no part in it.
    std::optional<Span> find(std::u32string_view folded, size_t from = 0) const;

    // The pattern compiled over code points, and, where that gives the same answers, over
    // the bytes of folded UTF-8 (then a literal is found with a byte search).
    struct Program;

private:
    std::unique_ptr<Program> m_wide;
    std::unique_ptr<Program> m_bytes;
    // The pattern less its outer "*", for find() and whole words.
    std::unique_ptr<Program> m_innerWide;
    std::unique_ptr<Program> m_innerBytes;
    std::string m_quick; // the ASCII plainSubstring(), for quickMatchUtf8()
    // m_quick holds no character that one beyond ASCII folds into (FoldedIntoAscii).
    bool m_quickBeyondAscii = false;
    bool m_floatStart = false;
    bool m_floatEnd = false;
    Words m_words = Words::Anywhere;
    std::optional<qsizetype> m_error;
};

// One-off match; compile a Pattern when matching many values.
bool matches(QStringView pattern, QStringView value);

// A text folded code point by code point, for find(): positions stay those of the text's code points.
std::u32string foldedCodePoints(QStringView text);
// A letter, digit or mark: what whole words may not begin or end inside of.
bool isWordCharacter(char32_t c);

} // namespace platform::JetLike
