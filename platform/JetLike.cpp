#include "JetLike.h"

#include <QChar>
#include <algorithm>
#include <cstring>
#include <string_view>

namespace platform::JetLike {

namespace {

std::u32string foldedCodePoints(QStringView text)
{
    std::u32string out;
    out.reserve(size_t(text.size()));
    for (const char32_t c : text.toUcs4())
        out.push_back(fold(c));
    return out;
}

} // namespace

char32_t fold(char32_t c)
{
    if (c < 0x80)
        return (c >= U'A' && c <= U'Z') ? c + 32 : c;
    return QChar::toCaseFolded(c);
}

QString fold(QStringView text)
{
    const std::u32string folded = foldedCodePoints(text);
    return QString::fromUcs4(folded.data(), qsizetype(folded.size()));
}

Pattern::Pattern(QStringView pattern)
{
    const QList<uint> cps = pattern.toUcs4();
    // Offsets are reported in UTF-16 units, as the caller sees the text.
    std::vector<qsizetype> offsetOf(size_t(cps.size()) + 1, 0);
    for (qsizetype i = 0; i < cps.size(); ++i)
        offsetOf[size_t(i) + 1] = offsetOf[size_t(i)] + (cps[i] > 0xFFFF ? 2 : 1);

    for (qsizetype i = 0; i < cps.size(); ++i) {
        const char32_t c = cps[i];
        Token t;
        if (c == U'*') {
            if (!m_tokens.empty() && m_tokens.back().kind == Kind::AnyRun)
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
                m_tokens.clear();
                return;
            }
            i = j;
            // "[]" stands for nothing at all; "[x]" is the plain character x.
            if (t.ranges.empty() && !t.negated)
                continue;
            if (!t.negated && t.ranges.size() == 1 && t.ranges[0].first == t.ranges[0].second) {
                Token lit;
                lit.ch = t.ranges[0].first;
                m_tokens.push_back(std::move(lit));
                continue;
            }
        } else {
            t.ch = fold(c);
        }
        m_tokens.push_back(std::move(t));
    }
    buildSegments();
}

void Pattern::buildSegments()
{
    m_anchoredStart = m_tokens.empty() || m_tokens.front().kind != Kind::AnyRun;
    m_anchoredEnd = m_tokens.empty() || m_tokens.back().kind != Kind::AnyRun;
    size_t begin = 0;
    for (size_t i = 0; i <= m_tokens.size(); ++i) {
        if (i == m_tokens.size() || m_tokens[i].kind == Kind::AnyRun) {
            if (i < m_tokens.size())
                m_hasStar = true;
            if (i > begin || (!m_hasStar && i == m_tokens.size())) {
                Segment seg{begin, i, 0};
                while (begin + seg.literalPrefix < i && m_tokens[begin + seg.literalPrefix].kind == Kind::Literal)
                    ++seg.literalPrefix;
                m_segments.push_back(seg);
            }
            begin = i + 1;
        }
    }
    for (const Segment& seg : m_segments) {
        m_prefixOffset.push_back(m_prefixCodePoints.size());
        for (size_t k = 0; k < seg.literalPrefix; ++k) {
            const char32_t c = m_tokens[seg.begin + k].ch;
            m_prefixCodePoints.push_back(c);
            m_prefixBytes.push_back(c < 0x80 ? char(c) : '\0');
        }
    }
    m_prefixOffset.push_back(m_prefixCodePoints.size());
    for (size_t i = 0; i < m_segments.size(); ++i) {
        const size_t len = m_segments[i].literalPrefix;
        if (len == 0) {
            m_searchers.emplace_back();
            continue;
        }
        const auto first = m_prefixBytes.cbegin() + qsizetype(m_prefixOffset[i]);
        m_searchers.emplace_back(std::in_place, first, first + qsizetype(len));
    }
}

bool Pattern::tokenMatches(const Token& t, char32_t c)
{
    switch (t.kind) {
    case Kind::Literal: return t.ch == c;
    case Kind::AnyOne: return true;
    case Kind::Digit: return c >= U'0' && c <= U'9';
    case Kind::Class: {
        bool in = false;
        for (const auto& [lo, hi] : t.ranges) {
            if (c >= lo && c <= hi) {
                in = true;
                break;
            }
        }
        return in != t.negated;
    }
    case Kind::AnyRun: break;
    }
    return false;
}

template<typename Char>
bool Pattern::segmentAt(const Segment& s, const Char* v) const
{
    for (size_t k = s.begin; k < s.end; ++k) {
        if (!tokenMatches(m_tokens[k], char32_t(v[k - s.begin])))
            return false;
    }
    return true;
}

// Segments between stars have fixed lengths, so the leftmost place of each middle
// segment is always a good choice: no backtracking is needed.
template<typename Char>
bool Pattern::matchFolded(const Char* v, size_t n) const
{
    if (m_error)
        return false;
    if (!m_hasStar)
        return n == m_tokens.size() && (m_segments.empty() || segmentAt(m_segments.front(), v));
    size_t first = 0, last = m_segments.size();
    size_t from = 0, to = n;
    if (m_anchoredStart && first < last) {
        const Segment& s = m_segments[first++];
        if (s.end - s.begin > n || !segmentAt(s, v))
            return false;
        from = s.end - s.begin;
    }
    if (m_anchoredEnd && first < last) {
        const Segment& s = m_segments[--last];
        const size_t len = s.end - s.begin;
        if (len > to - from || !segmentAt(s, v + (to - len)))
            return false;
        to -= len;
    }
    const std::basic_string_view<Char> view(v, n);
    for (size_t i = first; i < last; ++i) {
        const Segment& s = m_segments[i];
        const size_t len = s.end - s.begin;
        std::basic_string_view<Char> prefix;
        if constexpr (sizeof(Char) == 1)
            prefix = std::string_view(m_prefixBytes).substr(m_prefixOffset[i], s.literalPrefix);
        else
            prefix = std::u32string_view(m_prefixCodePoints).substr(m_prefixOffset[i], s.literalPrefix);
        bool found = false;
        while (from + len <= to) {
            if (!prefix.empty()) {
                size_t at = view.npos;
                if constexpr (sizeof(Char) == 1) {
                    // Common first letters make a plain find slow on long pages.
#if defined(__GLIBC__)
                    const void* hit = memmem(v + from, n - from, prefix.data(), prefix.size());
                    at = hit ? size_t(static_cast<const Char*>(hit) - v) : view.npos;
#else
                    const auto hit = std::search(v + from, v + n, *m_searchers[i]);
                    at = hit == v + n ? view.npos : size_t(hit - v);
#endif
                } else {
                    at = view.find(prefix, from);
                }
                if (at == view.npos || at + len > to)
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

bool Pattern::matches(QStringView value) const
{
    const std::u32string v = foldedCodePoints(value);
    return matchFolded(v.data(), v.size());
}

bool Pattern::matches(const FoldedText& value) const
{
    if (m_error)
        return false;
    // A prefix with a character beyond ASCII cannot be searched for among bytes.
    if (value.isAscii() && m_prefixBytes.find('\0') == std::string::npos) {
        const std::string_view v = value.bytes();
        return matchFolded(v.data(), v.size());
    }
    const std::u32string_view v = value.codePoints();
    return matchFolded(v.data(), v.size());
}

bool Pattern::matchesUtf8(const char* data, size_t size) const
{
    thread_local FoldedText folded;
    folded.setUtf8(data, size);
    return matches(folded);
}

void FoldedText::setUtf8(const char* data, size_t size)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    m_bytes.resize(size);
    char* out = m_bytes.data();
    // Eight bytes at a time: every page is folded before it is matched.
    constexpr quint64 ones = 0x0101010101010101ull;
    constexpr quint64 highBits = 0x80 * ones;
    quint64 seen = 0;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 w;
        std::memcpy(&w, bytes + i, 8);
        seen |= w;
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
    m_ascii = (seen & highBits) == 0;
    m_haveWide = false;
    if (m_ascii)
        return;
    m_wide.clear();
    for (size_t i = 0; i < size;) {
        const unsigned char c = bytes[i];
        char32_t cp = 0xFFFD;
        size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6 && i + 1 < size) {
            cp = char32_t(c & 0x1F) << 6 | (bytes[i + 1] & 0x3F);
            len = 2;
        } else if ((c >> 4) == 0xE && i + 2 < size) {
            cp = char32_t(c & 0x0F) << 12 | char32_t(bytes[i + 1] & 0x3F) << 6 | (bytes[i + 2] & 0x3F);
            len = 3;
        } else if ((c >> 3) == 0x1E && i + 3 < size) {
            cp = char32_t(c & 0x07) << 18 | char32_t(bytes[i + 1] & 0x3F) << 12
               | char32_t(bytes[i + 2] & 0x3F) << 6 | (bytes[i + 3] & 0x3F);
            len = 4;
        }
        m_wide.push_back(fold(cp));
        i += len;
    }
    m_haveWide = true;
}

void FoldedText::setText(QStringView text)
{
    const QByteArray utf8 = text.toUtf8();
    setUtf8(utf8.constData(), size_t(utf8.size()));
}

std::u32string_view FoldedText::codePoints() const
{
    if (!m_haveWide) {
        // Only ASCII text gets here: its bytes are its code points.
        m_wide.assign(m_bytes.begin(), m_bytes.end());
        m_haveWide = true;
    }
    return m_wide;
}

QStringList Pattern::literalRuns() const
{
    QStringList runs;
    std::u32string run;
    auto flush = [&] {
        if (!run.empty())
            runs << QString::fromUcs4(run.data(), qsizetype(run.size()));
        run.clear();
    };
    for (const Token& t : m_tokens) {
        if (t.kind == Kind::Literal)
            run.push_back(t.ch);
        else
            flush();
    }
    flush();
    return runs;
}

bool matches(QStringView pattern, QStringView value) { return Pattern(pattern).matches(value); }

} // namespace platform::JetLike
