// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Where a search word stands in a text, as the highlighting marks it: letter case and the form
// of quotation marks ignored as the matcher ignores them (JetLike::fold). Positions count UTF-16
// units of the text, as the page view counts them.

#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

namespace platform::WordSpans {

struct Span {
    int start = 0;
    int length = 0;
};

// The occurrences of word in text, in order and not overlapping. Anywhere (wholeWords false) the
// word is taken literally, as the page view's own find took it, unless patterns is set; with
// whole words it is read as the query reads it ("*" "?" "#" "[..]" keep their meaning) and an
// occurrence may not begin or end inside a word.
std::vector<Span> find(QStringView text, const QString& word, bool wholeWords, bool patterns = false);

// The same on a text folded already (JetLike::foldedCodePoints), with the UTF-16 position of each
// of its code points and one past the end.
std::vector<Span> find(std::u32string_view folded, const std::vector<int>& offsets, const QString& word,
                       bool wholeWords, bool patterns = false);
// A word made ready for many texts: find() of each, the pattern compiled once.
class Finder
{
public:
    Finder(const QString& word, bool wholeWords, bool patterns = false);
    ~Finder();
    Finder(Finder&&) noexcept;
    Finder& operator=(Finder&&) noexcept;
    std::vector<Span> find(std::u32string_view folded, const std::vector<int>& offsets) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The UTF-16 position of each code point of text, and its length at the end.
std::vector<int> codePointOffsets(QStringView text);

} // namespace platform::WordSpans
