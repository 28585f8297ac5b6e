#include "JetLike.h"

#include <QChar>
#include <algorithm>
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <string_view>

namespace platform::JetLike {

std::u32string foldedCodePoints(QStringView text)
{
    // One pass, no UCS-4 copy between: a page may be megabytes. A lone surrogate reads as
    // U+FFFD, as QStringView::toUcs4 gives it.
    const qsizetype size = text.size();
    const char16_t* t = text.utf16();
    std::u32string out(size_t(size), U'\0');
    size_t n = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = t[i];
        if (c < 0x80) {
            out[n++] = (c >= u'A' && c <= u'Z') ? c + 32 : c;
        } else if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(t[i + 1])) {
            out[n++] = fold(QChar::surrogateToUcs4(c, t[i + 1]));
            ++i;
        } else {
            out[n++] = fold(QChar::isSurrogate(c) ? char32_t(QChar::ReplacementCharacter) : char32_t(c));
        }
    }
    out.resize(n);
    return out;
}

// Pattern and value must both pass through here, or equal letters would compare unequal. ASCII is
// settled by arithmetic: 'G' is 0x47, plus 32 gives 0x67, 'g'. The rest goes to Qt's table, which
// maps one code point to one, so "ß" stays a single character instead of becoming "ss".
char32_t fold(char32_t c)
{
    if (c < 0x80)
        return (c >= U'A' && c <= U'Z') ? c + 32 : c;
    // A keyboard types ' and " where a typeset text has its curly marks.
    switch (c) {
    case U'\u2018':
    case U'\u2019':
        return U'\'';
    case U'\u201C':
    case U'\u201D':
        return U'"';
    default:
        return QChar::toCaseFolded(c);
    }
}

bool isWordCharacter(char32_t c)
{
    if (c < 0x80)
        return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9');
    return QChar::isLetterOrNumber(c) || QChar::isMark(c);
}

QString fold(QStringView text)
{
    const std::u32string folded = foldedCodePoints(text);
    return QString::fromUcs4(folded.data(), qsizetype(folded.size()));
}

namespace {

enum class Kind { Literal, AnyOne, Digit, AnyRun, Class };

struct Token {
    Kind kind = Kind::Literal;
    char32_t ch = 0;                                   // Literal: folded code point, or a byte
    bool negated = false;                              // Class
    std::vector<std::pair<char32_t, char32_t>> ranges; // Class, folded bounds
};

// Each token of a segment matches exactly one unit of text, so the segment's length in the text is
// end - begin.
struct Segment {
    size_t begin = 0; // token range between two "*"
    size_t end = 0;
    size_t literalPrefix = 0; // leading literal tokens, searched for directly
};

bool tokenMatches(const Token& t, char32_t c)
{
    switch (t.kind) {
    case Kind::Literal:
        return t.ch == c;
    case Kind::AnyOne:
        return true;
    case Kind::Digit:
        return c >= U'0' && c <= U'9';
    case Kind::Class: {
        bool in = false;
        for (const auto& [lo, hi] : t.ranges) {
            if (c >= lo && c <= hi) {
                in = true;
                break;
            }
        }
        // A negated class turns the answer round; with no ranges, as in "[!]", it accepts any
        // character.
        return in != t.negated;
    }
    case Kind::AnyRun:
        break;
    }
    return false;
}

// The lead byte carries the length and the top bits, each further byte six bits: U+00E9 gives 0xC0
// | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

// One code point from UTF-8; an invalid byte stands for U+FFFD.
char32_t decodeUtf8(const unsigned char* b, size_t size, size_t& i)
{
    // Every path moves i on by at least one byte, so the loops that call this come to an end. C3
    // A9 gives 3 << 6 | 0x29 = 0xE9 and moves i by two.
    const unsigned char c = b[i];
    if (c < 0x80) {
        ++i;
        return c;
    }
    // The bound is checked before the read, so a sequence cut off by the end of the text counts as
    // invalid.
    const auto cont = [&](size_t k) { return i + k < size && (b[i + k] & 0xC0) == 0x80; };
    if ((c >> 5) == 0x6 && cont(1)) {
        const char32_t cp = char32_t(c & 0x1F) << 6 | (b[i + 1] & 0x3F);
        i += 2;
        return cp;
    }
    if ((c >> 4) == 0xE && cont(1) && cont(2)) {
        const char32_t cp = char32_t(c & 0x0F) << 12 | char32_t(b[i + 1] & 0x3F) << 6 | (b[i + 2] & 0x3F);
        i += 3;
        return cp;
    }
    if ((c >> 3) == 0x1E && cont(1) && cont(2) && cont(3)) {
        const char32_t cp = char32_t(c & 0x07) << 18 | char32_t(b[i + 1] & 0x3F) << 12 |
                            char32_t(b[i + 2] & 0x3F) << 6 | (b[i + 3] & 0x3F);
        i += 4;
        return cp;
    }
    ++i;
    return 0xFFFD;
}

constexpr quint64 onesBytes = 0x0101010101010101ull;
constexpr quint64 highBits = 0x80 * onesBytes;

// End of the run of ASCII bytes that starts at i.
size_t asciiRunEnd(const unsigned char* b, size_t size, size_t i)
{
    // A set top bit marks a byte beyond ASCII. The word that holds one is left to the byte loop,
    // which finds the exact place; memcpy allows any alignment.
    for (; i + 8 <= size; i += 8) {
        quint64 w;
        std::memcpy(&w, b + i, 8);
        if (w & highBits)
            break;
    }
    while (i < size && b[i] < 0x80)
        ++i;
    return i;
}

// Offset of needle in text where accept(offset) holds, or npos. Pages are searched for every word
// of a query, so the search compares sixteen places at once on the needle's first, second and last
// byte; the bytes between are compared where all three agree. accept lets whole words go on past a
// piece of a longer word without starting the search again.
template <typename Accept>
size_t findBytesWhere(const char* text, size_t n, const char* needle, size_t k, Accept accept)
{
    if (k > n)
        return std::string_view::npos;
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi8(needle[0]);
    const __m128i second = _mm_set1_epi8(needle[k > 1 ? 1 : 0]);
    const __m128i last = _mm_set1_epi8(needle[k - 1]);
    const size_t secondAt = k > 1 ? 1 : 0;
    const auto middle = [&](size_t at) {
        for (size_t j = 2; j + 1 < k; ++j) {
            if (text[at + j] != needle[j])
                return false;
        }
        return true;
    };
    size_t i = 0;
    for (; i + k - 1 + 16 <= n; i += 16) {
        const __m128i atFirst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        const __m128i atSecond = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + secondAt));
        const __m128i atLast = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + k - 1));
        auto mask = unsigned(_mm_movemask_epi8(
            _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(first, atFirst), _mm_cmpeq_epi8(second, atSecond)),
                          _mm_cmpeq_epi8(last, atLast))));
        while (mask) {
            const int bit = std::countr_zero(mask);
            if (middle(i + size_t(bit)) && accept(i + size_t(bit)))
                return i + size_t(bit);
            mask &= mask - 1;
        }
    }
    for (; i + k <= n; ++i) {
        if (text[i] == needle[0] && std::memcmp(text + i, needle, k) == 0 && accept(i))
            return i;
    }
    return std::string_view::npos;
#else
    const std::string_view all(text, n), word(needle, k);
    for (size_t at = all.find(word); at != std::string_view::npos; at = all.find(word, at + 1)) {
        if (accept(at))
            return at;
    }
    return std::string_view::npos;
#endif
}

// The needle (ASCII, folded) at text + at with letters of either case.
bool equalsIgnoringCase(const unsigned char* at, const char* needle, size_t k)
{
    for (size_t j = 0; j < k; ++j) {
        const unsigned char b = at[j];
        if (char(b + (unsigned(b - 'A') < 26u ? 32 : 0)) != needle[j])
            return false;
    }
    return true;
}

// The first place of an ASCII needle (folded) in text with letters of either case, or npos;
// ascii then says whether every byte of the text is ASCII.
size_t findIgnoringCase(const unsigned char* text, size_t n, const char* needle, size_t k, bool& ascii)
{
    ascii = true;
    if (k == 0 || n < k) {
        ascii = std::all_of(text, text + n, [](unsigned char b) { return b < 0x80; });
        return std::string_view::npos;
    }
    size_t i = 0;
    unsigned char seen = 0;
#if defined(__SSE2__)
    // Letters compared with the case bit set: of the bytes, only the letter's two cases give it.
    const auto caseBit = [](char c) { return char(c >= 'a' && c <= 'z' ? 0x20 : 0); };
    const __m128i first = _mm_set1_epi8(needle[0]), last = _mm_set1_epi8(needle[k - 1]);
    const __m128i firstCase = _mm_set1_epi8(caseBit(needle[0])),
                  lastCase = _mm_set1_epi8(caseBit(needle[k - 1]));
    __m128i all = _mm_setzero_si128();
    for (; i + k - 1 + 16 <= n; i += 16) {
        const __m128i atFirst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        const __m128i atLast = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + k - 1));
        all = _mm_or_si128(all, atFirst);
        auto mask =
            unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(atFirst, firstCase), first),
                                                     _mm_cmpeq_epi8(_mm_or_si128(atLast, lastCase), last))));
        while (mask) {
            const int bit = std::countr_zero(mask);
            if (equalsIgnoringCase(text + i + size_t(bit), needle, k))
                return i + size_t(bit);
            mask &= mask - 1;
        }
    }
    if (_mm_movemask_epi8(all) != 0)
        seen = 0x80;
#endif
    for (; i + k <= n; ++i) {
        seen |= text[i];
        if (equalsIgnoringCase(text + i, needle, k))
            return i;
    }
    for (; i < n; ++i)
        seen |= text[i];
    ascii = seen < 0x80;
    return std::string_view::npos;
}

// A byte that can begin an overlong form, which reads as an ASCII character: text with one is
// folded before it is said not to hold an ASCII needle.
bool hasOverlongLead(const unsigned char* text, size_t n)
{
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i c0 = _mm_set1_epi8(char(0xC0)), c1 = _mm_set1_epi8(char(0xC1));
    const __m128i e0 = _mm_set1_epi8(char(0xE0)), f0 = _mm_set1_epi8(char(0xF0));
    for (; i + 16 <= n; i += 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(b, c0), _mm_cmpeq_epi8(b, c1)),
                                         _mm_or_si128(_mm_cmpeq_epi8(b, e0), _mm_cmpeq_epi8(b, f0)));
        if (_mm_movemask_epi8(hit) != 0)
            return true;
    }
#endif
    for (; i < n; ++i) {
        if (text[i] == 0xC0 || text[i] == 0xC1 || text[i] == 0xE0 || text[i] == 0xF0)
            return true;
    }
    return false;
}

size_t findBytes(const char* text, size_t n, const char* needle, size_t k)
{
    return findBytesWhere(text, n, needle, k, [](size_t) { return true; });
}

} // namespace

struct Pattern::Program {
    std::vector<Token> tokens;
    std::vector<Segment> segments;
    bool anchoredStart = true;
    bool anchoredEnd = true;
    bool hasStar = false;
    // The literal prefixes of the segments, concatenated, as units of the text matched.
    std::u32string prefixes32;
    std::string prefixes8;
    std::vector<size_t> prefixOffset;

    // The flag tells whether literal tokens hold bytes or code points, and so which prefix string
    // is filled. "ab*?c" gives the segments [0, 2) with prefix "ab" and [3, 5) with no prefix.
    void build(bool bytes)
    {
        anchoredStart = tokens.empty() || tokens.front().kind != Kind::AnyRun;
        anchoredEnd = tokens.empty() || tokens.back().kind != Kind::AnyRun;
        hasStar =
            std::any_of(tokens.begin(), tokens.end(), [](const Token& t) { return t.kind == Kind::AnyRun; });
        size_t begin = 0;
        for (size_t i = 0; i <= tokens.size(); ++i) {
            if (i < tokens.size() && tokens[i].kind != Kind::AnyRun)
                continue;
            // A "*" at either end leaves an empty range, which is dropped. Without a "*" the one
            // segment is kept even when empty, because match() and findSpan() read
            // segments.front().
            if (i > begin || !hasStar) {
                Segment seg{begin, i, 0};
                while (begin + seg.literalPrefix < i &&
                       tokens[begin + seg.literalPrefix].kind == Kind::Literal)
                    ++seg.literalPrefix;
                segments.push_back(seg);
            }
            begin = i + 1;
        }
        for (const Segment& seg : segments) {
            prefixOffset.push_back(bytes ? prefixes8.size() : prefixes32.size());
            for (size_t k = 0; k < seg.literalPrefix; ++k) {
                if (bytes)
                    prefixes8.push_back(char(tokens[seg.begin + k].ch));
                else
                    prefixes32.push_back(tokens[seg.begin + k].ch);
            }
        }
    }

    // The caller makes sure that the whole segment fits at v. The unsigned cast keeps byte 0xC3 as
    // 0xC3; a signed char would widen to 0xFFFFFFC3 and equal no literal.
    template <typename Char> bool segmentAt(const Segment& s, const Char* v) const
    {
        for (size_t k = s.begin; k < s.end; ++k) {
            if (!tokenMatches(tokens[k], char32_t(std::make_unsigned_t<Char>(v[k - s.begin]))))
                return false;
        }
        return true;
    }

    template <typename Char> size_t find(const Char* v, size_t n, size_t from, size_t i, size_t len) const
    {
        if constexpr (sizeof(Char) == 1) {
            const size_t at = findBytes(v + from, n - from, prefixes8.data() + prefixOffset[i], len);
            return at == std::string_view::npos ? at : from + at;
        } else {
            return std::u32string_view(v, n).find(
                std::u32string_view(prefixes32).substr(prefixOffset[i], len), from);
        }
    }

    // Segments between stars have fixed lengths, so the leftmost place of each middle
    // segment is always a good choice: no backtracking is needed.
    template <typename Char> bool match(const Char* v, size_t n) const
    {
        if (!hasStar)
            return n == tokens.size() && segmentAt(segments.front(), v);
        size_t first = 0, last = segments.size();
        size_t from = 0, to = n;
        // The fixed ends come off first; the middle segments then share what lies between from and
        // to.
        if (anchoredStart && first < last) {
            const Segment& s = segments[first++];
            if (s.end - s.begin > n || !segmentAt(s, v))
                return false;
            from = s.end - s.begin;
        }
        if (anchoredEnd && first < last) {
            const Segment& s = segments[--last];
            const size_t len = s.end - s.begin;
            // The two ends may not overlap: for "ab*ba" on "aba", from is 2 and to is 3, so one
            // unit is left for a segment of two.
            if (len > to - from || !segmentAt(s, v + (to - len)))
                return false;
            to -= len;
        }
        for (size_t i = first; i < last; ++i) {
            const Segment& s = segments[i];
            const size_t len = s.end - s.begin;
            bool found = false;
            while (from + len <= to) {
                if (s.literalPrefix > 0) {
                    const size_t at = find(v, n, from, i, s.literalPrefix);
                    // Later hits lie further right still, so none of them would fit either.
                    if (at == std::string_view::npos || at + len > to)
                        return false;
                    from = at;
                }
                if (segmentAt(s, v + from)) {
                    found = true;
                    break;
                }
                ++from;
            }
            if (!found)
                return false;
            from += len;
        }
        return true;
    }

    // The leftmost place at or after from where segment i fits before to, or npos.
    template <typename Char> size_t place(size_t i, const Char* v, size_t n, size_t from, size_t to) const
    {
        const Segment& s = segments[i];
        const size_t len = s.end - s.begin;
        while (from + len <= to) {
            if (s.literalPrefix > 0) {
                const size_t at = find(v, n, from, i, s.literalPrefix);
                if (at == std::string_view::npos || at + len > to)
                    return std::string_view::npos;
                from = at;
            }
            if (segmentAt(s, v + from))
                return from;
            ++from;
        }
        return std::string_view::npos;
    }

    // The first match of these tokens at or after from. floatStart and floatEnd: an outer "*"
    // stood there (else the match takes the text's start or end); edge(p) tells whether a match
    // may begin or end at p. Middle segments are placed leftmost, as in match(); only the first
    // and last segments need to be tried further on, for an edge.
    template <typename Char, typename Edge>
    std::optional<Span> findSpan(const Char* v, size_t n, size_t from, bool floatStart, bool floatEnd,
                                 Edge edge) const
    {
        constexpr size_t npos = std::string_view::npos;
        const size_t count = segments.size();
        if (!floatStart && from != 0)
            return std::nullopt;
        if (!hasStar) {
            const Segment& s = segments.front();
            const size_t len = s.end - s.begin;
            if constexpr (sizeof(Char) == 1) {
                // A word of letters only, the commonest whole-words query: one search over the
                // bytes that passes over the places where the word is part of a longer one.
                if (floatStart && len > 0 && s.literalPrefix == len) {
                    const size_t at =
                        findBytesWhere(v + from, n - from, prefixes8.data(), len, [&](size_t a) {
                            a += from;
                            return edge(a) && (floatEnd ? edge(a + len) : a + len == n);
                        });
                    if (at == npos)
                        return std::nullopt;
                    return Span{from + at, from + at + len};
                }
            }
            for (size_t a = from;; ++a) {
                if (!floatStart) {
                    if (len > n || !segmentAt(s, v))
                        return std::nullopt;
                } else {
                    a = place(0, v, n, a, n);
                    if (a == npos)
                        return std::nullopt;
                }
                if (edge(a) && (floatEnd ? edge(a + len) : a + len == n))
                    return Span{a, a + len};
                if (!floatStart)
                    return std::nullopt;
            }
        }
        size_t first = 0, last = count, begin = from, pos = from;
        if (anchoredStart) {
            const size_t len = segments.front().end - segments.front().begin;
            first = 1;
            if (!floatStart) {
                if (len > n || !segmentAt(segments.front(), v))
                    return std::nullopt;
            } else {
                for (;; ++begin) {
                    begin = place(0, v, n, begin, n);
                    if (begin == npos)
                        return std::nullopt;
                    if (edge(begin))
                        break;
                }
            }
            pos = begin + len;
        }
        if (anchoredEnd)
            last = count - 1;
        for (size_t i = first; i < last; ++i) {
            const size_t at = place(i, v, n, pos, n);
            if (at == npos)
                return std::nullopt;
            if (i == first && !anchoredStart)
                begin = at;
            pos = at + (segments[i].end - segments[i].begin);
        }
        if (!anchoredEnd)
            return Span{begin, floatEnd ? pos : n};
        const size_t len = segments.back().end - segments.back().begin;
        if (!floatEnd) {
            if (pos + len > n || !segmentAt(segments.back(), v + (n - len)))
                return std::nullopt;
            return Span{begin, n};
        }
        for (size_t p = pos;; ++p) {
            p = place(count - 1, v, n, p, n);
            if (p == npos)
                return std::nullopt;
            if (edge(p + len))
                return Span{last == 0 && !anchoredStart ? p : begin, p + len};
        }
    }
};

namespace {

// The tokens over the bytes of folded UTF-8, or nothing where that would not give the same
// answers: "?" and "[!..]" may take a character of several bytes, and so may a class beyond ASCII.
std::unique_ptr<Pattern::Program> bytesProgram(const std::vector<Token>& tokens)
{
    // Digits and ASCII classes take one byte each, and no byte of a longer UTF-8 sequence is below
    // 0x80, so they cannot match inside a character.
    const bool bytewise = std::none_of(tokens.begin(), tokens.end(), [](const Token& t) {
        return t.kind == Kind::AnyOne ||
               (t.kind == Kind::Class &&
                (t.negated || std::any_of(t.ranges.begin(), t.ranges.end(),
                                          [](const auto& r) { return r.second >= 0x80; })));
    });
    if (!bytewise)
        return nullptr;
    auto bytes = std::make_unique<Pattern::Program>();
    for (const Token& t : tokens) {
        if (t.kind != Kind::Literal) {
            bytes->tokens.push_back(t);
            continue;
        }
        // A literal beyond ASCII becomes one token per byte: "é" gives 0xC3 and 0xA9.
        std::string utf8;
        appendUtf8(utf8, t.ch);
        for (const char b : utf8) {
            Token byte;
            byte.ch = char32_t(static_cast<unsigned char>(b));
            bytes->tokens.push_back(byte);
        }
    }
    bytes->build(true);
    return bytes;
}

// Setting 0x20 turns capitals into small letters, and the unsigned subtraction makes values below
// the range huge, so one comparison tests both bounds: 'G' gives 0x67 - 0x61 = 6.
bool asciiWord(unsigned char c)
{
    return unsigned((c | 0x20) - 'a') < 26u || unsigned(c - '0') < 10u;
}

// Whether a match may begin or end at p without splitting a word, over code points or over
// the bytes of UTF-8 (p is then where a code point starts).
struct WideEdge {
    const char32_t* v;
    size_t n;
    bool operator()(size_t p) const
    {
        return p == 0 || p >= n || !isWordCharacter(v[p - 1]) || !isWordCharacter(v[p]);
    }
};
struct ByteEdge {
    const char* v;
    size_t n;
    bool operator()(size_t p) const
    {
        if (p == 0 || p >= n)
            return true;
        const auto* b = reinterpret_cast<const unsigned char*>(v);
        // Most edges lie between two ASCII bytes.
        if (b[p - 1] < 0x80 && b[p] < 0x80)
            return !asciiWord(b[p - 1]) || !asciiWord(b[p]);
        // Steps back over continuation bytes to the start of the character before p; p itself
        // already starts one.
        size_t k = p - 1;
        while (k > 0 && (b[k] & 0xC0) == 0x80)
            --k;
        size_t at = p;
        return !isWordCharacter(decodeUtf8(b, n, k)) || !isWordCharacter(decodeUtf8(b, n, at));
    }
};
constexpr auto anyEdge = [](size_t) { return true; };

} // namespace

Pattern::Pattern(QStringView pattern, Words words) : m_wide(std::make_unique<Program>()), m_words(words)
{
    std::vector<Token>& tokens = m_wide->tokens;
    const QList<uint> cps = pattern.toUcs4();
    // Offsets are reported in UTF-16 units, as the caller sees the text.
    std::vector<qsizetype> offsetOf(size_t(cps.size()) + 1, 0);
    for (qsizetype i = 0; i < cps.size(); ++i)
        offsetOf[size_t(i) + 1] = offsetOf[size_t(i)] + (cps[i] > 0xFFFF ? 2 : 1);

    for (qsizetype i = 0; i < cps.size(); ++i) {
        const char32_t c = cps[i];
        Token t;
        if (c == U'*') {
            if (!tokens.empty() && tokens.back().kind == Kind::AnyRun)
                continue;
            t.kind = Kind::AnyRun;
        } else if (c == U'?') {
            t.kind = Kind::AnyOne;
        } else if (c == U'#') {
            t.kind = Kind::Digit;
        } else if (c == U'[') {
            qsizetype j = i + 1;
            t.kind = Kind::Class;
            if (j < cps.size() && cps[j] == U'!') {
                t.negated = true;
                ++j;
            }
            bool closed = false;
            while (j < cps.size()) {
                const char32_t lo = cps[j];
                if (lo == U']') {
                    closed = true;
                    break;
                }
                if (j + 2 < cps.size() && cps[j + 1] == U'-' && cps[j + 2] != U']') {
                    t.ranges.emplace_back(fold(lo), fold(cps[j + 2]));
                    j += 3;
                } else {
                    t.ranges.emplace_back(fold(lo), fold(lo));
                    ++j;
                }
            }
            if (!closed) {
                m_error = offsetOf[size_t(i)];
                tokens.clear();
                return;
            }
            i = j;
            // "[]" stands for nothing at all; "[x]" is the plain character x.
            if (t.ranges.empty() && !t.negated)
                continue;
            if (!t.negated && t.ranges.size() == 1 && t.ranges[0].first == t.ranges[0].second) {
                Token lit;
                lit.ch = t.ranges[0].first;
                tokens.push_back(std::move(lit));
                continue;
            }
        } else {
            t.ch = fold(c);
        }
        tokens.push_back(std::move(t));
    }
    m_wide->build(false);
    // Whole words match through the programs without the outer "*" below, never this one.
    if (m_words == Words::Anywhere)
        m_bytes = bytesProgram(tokens);

    // The part between the outer "*": one "*" at either end of the text written stands outside
    // the match, a second one inside it ("**grace" is "grace" at the end of a word).
    const auto stars = [&](bool atEnd) {
        qsizetype k = 0;
        while (k < pattern.size() && pattern[atEnd ? pattern.size() - 1 - k : k] == u'*')
            ++k;
        return k;
    };
    const qsizetype leading = stars(false);
    const qsizetype trailing = leading == pattern.size() ? 0 : stars(true);
    m_floatStart = leading > 0;
    m_floatEnd = trailing > 0 || leading == pattern.size();
    m_innerWide = std::make_unique<Program>();
    std::vector<Token>& inner = m_innerWide->tokens;
    inner = tokens;
    if (leading == 1 && !inner.empty())
        inner.erase(inner.begin());
    if (trailing == 1 && !inner.empty())
        inner.pop_back();
    m_innerWide->build(false);
    // Only whole words match over bytes without the outer "*"; find() takes code points.
    if (m_words == Words::Whole)
        m_innerBytes = bytesProgram(inner);
    const std::u32string literal = plainSubstring();
    if (std::all_of(literal.begin(), literal.end(), [](char32_t c) { return c < 0x80; })) {
        m_quick.assign(literal.begin(), literal.end());
        m_quickBeyondAscii = std::none_of(literal.begin(), literal.end(), [](char32_t c) {
            return std::u32string_view(FoldedIntoAscii).find(c) != std::u32string_view::npos;
        });
    }
}

Pattern::Quick Pattern::quickMatchUtf8(const char* data, size_t size) const
{
    if (m_quick.empty())
        return Quick::Unknown;
    bool ascii = false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    if (findIgnoringCase(bytes, size, m_quick.data(), m_quick.size(), ascii) != std::string_view::npos)
        return Quick::Yes;
    // Beyond ASCII a character folds into none of the needle's, so a match would have stood in
    // the ASCII bytes as they are.
    return ascii || (m_quickBeyondAscii && !hasOverlongLead(bytes, size)) ? Quick::No : Quick::Unknown;
}

// These stand here, where Program is a complete type, as unique_ptr needs that to delete it. A
// Pattern that was moved from has lost its programs and may not be matched with until it is
// assigned again.
Pattern::~Pattern() = default;
Pattern::Pattern(Pattern&&) noexcept = default;
Pattern& Pattern::operator=(Pattern&&) noexcept = default;

bool Pattern::matches(QStringView value) const
{
    if (m_error)
        return false;
    const std::u32string v = foldedCodePoints(value);
    // Whole words need findSpan(), which tests edges; the float flags still hold an end without an
    // outer "*" to the end of the value.
    if (m_words == Words::Whole)
        return m_innerWide
            ->findSpan(v.data(), v.size(), 0, m_floatStart, m_floatEnd, WideEdge{v.data(), v.size()})
            .has_value();
    return m_wide->match(v.data(), v.size());
}

std::optional<Span> Pattern::find(std::u32string_view v, size_t from) const
{
    if (m_error || from > v.size())
        return std::nullopt;
    if (m_words == Words::Whole)
        return m_innerWide->findSpan(v.data(), v.size(), from, m_floatStart, m_floatEnd,
                                     WideEdge{v.data(), v.size()});
    return m_innerWide->findSpan(v.data(), v.size(), from, m_floatStart, m_floatEnd, anyEdge);
}

bool Pattern::matches(const FoldedText& value) const
{
    if (m_error)
        return false;
    if (m_words == Words::Whole) {
        if (m_innerBytes) {
            const std::string_view v = value.bytes();
            return m_innerBytes
                ->findSpan(v.data(), v.size(), 0, m_floatStart, m_floatEnd, ByteEdge{v.data(), v.size()})
                .has_value();
        }
        const std::u32string_view v = value.codePoints();
        return m_innerWide
            ->findSpan(v.data(), v.size(), 0, m_floatStart, m_floatEnd, WideEdge{v.data(), v.size()})
            .has_value();
    }
    if (m_bytes) {
        const std::string_view v = value.bytes();
        return m_bytes->match(v.data(), v.size());
    }
    const std::u32string_view v = value.codePoints();
    return m_wide->match(v.data(), v.size());
}

bool Pattern::matchesUtf8(const char* data, size_t size) const
{
    // One per thread, so threads do not share it, and its buffers serve from value to value.
    thread_local FoldedText folded;
    folded.setUtf8(data, size);
    return matches(folded);
}

// Folds into the object's own buffer: first as if all were ASCII, then, if some byte was not,
// again by code point. The input must not lie in this object's buffers, which are overwritten
// while it is read.
void FoldedText::setUtf8(const char* data, size_t size)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    m_haveWide = false;
    m_bytes.resize(size);
    char* out = m_bytes.data();
    // Eight bytes at a time: every page is folded before it is matched.
    constexpr quint64 ones = onesBytes;
    quint64 seen = 0;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 w;
        std::memcpy(&w, bytes + i, 8);
        seen |= w;
        // Tests all eight bytes at once. Without its top bit, a byte plus 0x3F reaches 0x80 from
        // 'A' on, and plus 0x25 only past 'Z'; no sum exceeds 0xBE, so nothing carries into the
        // next byte. For 'G', 0x47 + 0x3F = 0x86 and 0x47 + 0x25 = 0x6C, so it is marked and 0x20
        // makes it 0x67.
        const quint64 low7 = w & ~highBits;
        const quint64 atLeastA = low7 + (0x80 - 'A') * ones;
        const quint64 beyondZ = low7 + (0x80 - 'Z' - 1) * ones;
        const quint64 upper = atLeastA & ~beyondZ & ~w & highBits;
        w |= upper >> 2; // 0x80 >> 2 is the case bit 0x20
        std::memcpy(out + i, &w, 8);
    }
    for (; i < size; ++i) {
        const unsigned char c = bytes[i];
        seen |= c;
        out[i] = char(c + (unsigned(c - 'A') < 26u ? 32 : 0));
    }
    m_view = m_bytes;
    if ((seen & highBits) == 0)
        return;
    // Beyond ASCII: fold code point by code point, taking the runs of ASCII bytes, already
    // folded, as they are.
    m_spare.clear();
    // Here k counts in the input and in m_bytes alike, as both still have the same length. The
    // result may differ in length, hence the second buffer: a curly quotation mark of three bytes
    // becomes one byte, and an invalid byte becomes the three of U+FFFD.
    for (size_t k = 0; k < size;) {
        const size_t end = asciiRunEnd(bytes, size, k);
        m_spare.append(m_bytes, k, end - k);
        for (k = end; k < size && bytes[k] >= 0x80;)
            appendUtf8(m_spare, fold(decodeUtf8(bytes, size, k)));
    }
    m_bytes.swap(m_spare);
    m_view = m_bytes;
}

void FoldedText::setFolded(std::string_view folded)
{
    m_view = folded;
    m_haveWide = false;
}

void FoldedText::setText(QStringView text)
{
    const QByteArray utf8 = text.toUtf8();
    // The text is copied into m_bytes, so utf8 may end with this function.
    setUtf8(utf8.constData(), size_t(utf8.size()));
}

// Decodes on the first call after a new value and keeps the result, so many patterns share one
// decoding. That call writes to mutable members although the method is const: threads sharing an
// object must not make it at the same time.
std::u32string_view FoldedText::codePoints() const
{
    if (!m_haveWide) {
        m_wide.clear();
        const auto* b = reinterpret_cast<const unsigned char*>(m_view.data());
        for (size_t i = 0; i < m_view.size();)
            m_wide.push_back(decodeUtf8(b, m_view.size(), i));
        m_haveWide = true;
    }
    return m_wide;
}

// A run ends at the first token that is not a literal: "*grace[x]?of*" gives "gracex" and "of". An
// invalid pattern has no tokens and gives an empty list.
QStringList Pattern::literalRuns() const
{
    QStringList runs;
    std::u32string run;
    auto flush = [&] {
        if (!run.empty())
            runs << QString::fromUcs4(run.data(), qsizetype(run.size()));
        run.clear();
    };
    for (const Token& t : m_wide->tokens) {
        if (t.kind == Kind::Literal)
            run.push_back(t.ch);
        else
            flush();
    }
    flush();
    return runs;
}

std::u32string Pattern::plainSubstring() const
{
    if (m_error || m_words != Words::Anywhere)
        return {};
    const std::vector<Token>& tokens = m_wide->tokens;
    size_t begin = 0, end = tokens.size();
    while (begin < end && tokens[begin].kind == Kind::AnyRun)
        ++begin;
    while (end > begin && tokens[end - 1].kind == Kind::AnyRun)
        --end;
    if (begin == 0 || end == tokens.size() || begin == end)
        return {};
    std::u32string literal;
    for (size_t i = begin; i < end; ++i) {
        if (tokens[i].kind != Kind::Literal)
            return {};
        literal.push_back(tokens[i].ch);
    }
    return literal;
}

bool matches(QStringView pattern, QStringView value)
{
    return Pattern(pattern).matches(value);
}

} // namespace platform::JetLike
