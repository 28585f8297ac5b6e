#include "JetLike.h"

#include <QChar>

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
}

bool Pattern::tokenMatches(const Token& t, char32_t c) const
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

bool Pattern::matches(QStringView value) const
{
    if (m_error)
        return false;
    const std::u32string v = foldedCodePoints(value);
    const size_t n = m_tokens.size();
    size_t p = 0, s = 0;
    // Greedy match with one backtrack point at the last "*": linear in practice.
    size_t starP = size_t(-1), starS = 0;
    while (s < v.size()) {
        if (p < n && m_tokens[p].kind == Kind::AnyRun) {
            starP = p++;
            starS = s;
        } else if (p < n && tokenMatches(m_tokens[p], v[s])) {
            ++p;
            ++s;
        } else if (starP != size_t(-1)) {
            p = starP + 1;
            s = ++starS;
        } else {
            return false;
        }
    }
    while (p < n && m_tokens[p].kind == Kind::AnyRun)
        ++p;
    return p == n;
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
