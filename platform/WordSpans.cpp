/*
 * Finds where a search word stands in a text and gives each place as a start and length in UTF-16
 * units. The matching runs on folded code points, so a table of offsets leads every match back to
 * the text as it was given. Finder holds the compiled pattern for use on many texts; the free find
 * functions build one for a single call.
 */
#include "WordSpans.h"

#include "JetLike.h"

namespace platform::WordSpans {

namespace {

// The word as a pattern that stands for its own characters.
QString literalPattern(const QString& word)
{
    QString p;
    p.reserve(word.size() + 8);
    for (const QChar c : word) {
        // Each character with a meaning in patterns goes into a class of its own, so "a*b" becomes
        // "a[*]b".
        if (c == u'*' || c == u'?' || c == u'#' || c == u'[')
            p += u'[' + QString(c) + u']';
        else
            p += c;
    }
    return p;
}

} // namespace

std::vector<int> codePointOffsets(QStringView text)
{
    // A surrogate pair is one code point but two units: "a", a pair and "b" give 0, 1, 3, 4. A
    // lone surrogate counts as a code point by itself.
    std::vector<int> offsets;
    offsets.reserve(size_t(text.size()) + 1);
    for (qsizetype i = 0; i < text.size(); ++i) {
        offsets.push_back(int(i));
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    }
    offsets.push_back(int(text.size()));
    return offsets;
}

struct Finder::Impl {
    JetLike::Pattern pattern;
    // Kept because the pattern of an empty word is still "**", from which the emptiness can't be
    // told.
    bool empty;
};

Finder::Finder(const QString& word, bool wholeWords, bool patterns)
    : d(std::make_unique<Impl>(
          Impl{JetLike::Pattern(u'*' + (wholeWords || patterns ? word : literalPattern(word)) + u'*',
                                wholeWords ? JetLike::Words::Whole : JetLike::Words::Anywhere),
               word.isEmpty()}))
{
}

// Defined here, where Impl is complete, as unique_ptr needs for deleting it.
Finder::~Finder() = default;
Finder::Finder(Finder&&) noexcept = default;
Finder& Finder::operator=(Finder&&) noexcept = default;

std::vector<Span> find(std::u32string_view folded, const std::vector<int>& offsets, const QString& word,
                       bool wholeWords, bool patterns)
{
    return Finder(word, wholeWords, patterns).find(folded, offsets);
}

std::vector<Span> Finder::find(std::u32string_view folded, const std::vector<int>& offsets) const
{
    std::vector<Span> spans;
    // The extra entry is the text's length, needed when a match ends at the very end.
    if (d->empty || offsets.size() != folded.size() + 1)
        return spans;
    const JetLike::Pattern& pattern = d->pattern;
    size_t from = 0;
    while (from <= folded.size()) {
        const std::optional<JetLike::Span> s = pattern.find(folded, from);
        if (!s)
            break;
        // An empty match marks nothing; going on from its end could find it again for ever.
        if (s->end == s->begin) {
            from = s->begin + 1;
            continue;
        }
        // With offsets 0, 1, 3, 4 a match from code point 1 to 2 becomes start 1, length 2.
        spans.push_back(Span{offsets[s->begin], offsets[s->end] - offsets[s->begin]});
        from = s->end;
    }
    return spans;
}

std::vector<Span> find(QStringView text, const QString& word, bool wholeWords, bool patterns)
{
    if (word.isEmpty())
        return {};
    return find(JetLike::foldedCodePoints(text), codePointOffsets(text), word, wholeWords, patterns);
}

} // namespace platform::WordSpans
