// SPDX-License-Identifier: GPL-2.0-or-later
// The LIKE matcher against a plain reference, in every form the store calls it (text, folded
// UTF-8, folded bytes), and the index query of a pattern against the page it must find.
// Input: pattern, a zero byte, the value.

#include "IndexProbe.h"
#include "JetLike.h"
#include "SearchIndex.h"

#include <QChar>
#include <optional>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;
namespace JetLike = platform::JetLike;

namespace {

// The pattern language as the store documents it, matched the obvious way: dynamic
// programming over every split, each character folded on its own.
struct Item {
    enum Kind { Char, Any, Digit, Run, Set } kind = Char;
    char32_t c = 0;
    bool negated = false;
    std::vector<std::pair<char32_t, char32_t>> ranges;

    bool takes(char32_t v) const
    {
        switch (kind) {
        case Char:
            return v == c;
        case Any:
            return true;
        case Digit:
            return v >= U'0' && v <= U'9';
        case Set: {
            bool in = false;
            for (const auto& [lo, hi] : ranges)
                in = in || (v >= lo && v <= hi);
            return in != negated;
        }
        case Run:
            break;
        }
        return false;
    }
};

char32_t folded(char32_t c)
{
    // The typeset quotation marks stand for the keyboard's.
    if (c == U'\u2018' || c == U'\u2019')
        return U'\'';
    if (c == U'\u201C' || c == U'\u201D')
        return U'"';
    return QChar::toCaseFolded(c);
}

std::u32string codePoints(const QString& s)
{
    std::u32string out;
    for (const char32_t c : s.toUcs4())
        out.push_back(folded(c));
    return out;
}

// nullopt for a "[" without "]".
std::optional<std::vector<Item>> parse(const QString& pattern)
{
    const QList<uint> p = pattern.toUcs4();
    std::vector<Item> items;
    for (qsizetype i = 0; i < p.size(); ++i) {
        Item it;
        const char32_t c = p[i];
        if (c == U'*') {
            it.kind = Item::Run;
        } else if (c == U'?') {
            it.kind = Item::Any;
        } else if (c == U'#') {
            it.kind = Item::Digit;
        } else if (c == U'[') {
            it.kind = Item::Set;
            qsizetype j = i + 1;
            if (j < p.size() && p[j] == U'!') {
                it.negated = true;
                ++j;
            }
            while (j < p.size() && p[j] != U']') {
                if (j + 2 < p.size() && p[j + 1] == U'-' && p[j + 2] != U']') {
                    it.ranges.emplace_back(folded(p[j]), folded(p[j + 2]));
                    j += 3;
                } else {
                    it.ranges.emplace_back(folded(p[j]), folded(p[j]));
                    ++j;
                }
            }
            if (j >= p.size())
                return std::nullopt;
            i = j;
            if (it.ranges.empty() && !it.negated)
                continue; // "[]" stands for nothing
        } else {
            it.c = folded(c);
        }
        items.push_back(std::move(it));
    }
    return items;
}

bool referenceMatches(const QString& pattern, const QString& value)
{
    const auto items = parse(pattern);
    if (!items)
        return false;
    const std::u32string v = codePoints(value);
    // at[j]: the items so far can take exactly the first j characters.
    std::vector<char> at(v.size() + 1, 0), next(v.size() + 1, 0);
    at[0] = 1;
    for (const Item& it : *items) {
        std::fill(next.begin(), next.end(), 0);
        if (it.kind == Item::Run) {
            char reached = 0;
            for (size_t j = 0; j <= v.size(); ++j) {
                reached = reached || at[j];
                next[j] = reached;
            }
        } else {
            for (size_t j = 0; j < v.size(); ++j)
                next[j + 1] = at[j] && it.takes(v[j]);
        }
        at.swap(next);
    }
    return at[v.size()];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static IndexProbe probe;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype cut = bytes.indexOf('\0');
    const QString pattern = QString::fromUtf8(cut < 0 ? bytes : bytes.left(cut));
    const QString value = cut < 0 ? QString() : QString::fromUtf8(bytes.mid(cut + 1));

    const bool expected = referenceMatches(pattern, value);
    const JetLike::Pattern p(pattern);
    const QString shown = u"pattern \"%1\", value \"%2\""_s.arg(pattern, value);
    if (p.isValid() != parse(pattern).has_value())
        fuzzFailure("the pattern is valid for one and not for the other", shown);
    if (JetLike::matches(pattern, value) != expected)
        fuzzFailure("JetLike::matches differs from the reference", shown);
    if (p.matches(value) != expected)
        fuzzFailure("Pattern::matches(text) differs from the reference", shown);
    const QByteArray utf8 = value.toUtf8();
    if (p.matchesUtf8(utf8.constData(), size_t(utf8.size())) != expected)
        fuzzFailure("Pattern::matchesUtf8 differs from the reference", shown);
    // Folded once and kept, as the page cache keeps it.
    JetLike::FoldedText text, kept;
    text.setText(value);
    kept.setFolded(text.bytes());
    if (p.matches(text) != expected || p.matches(kept) != expected)
        fuzzFailure("Pattern::matches(folded) differs from the reference", shown);
    if (QString::fromUtf8(text.bytes().data(), qsizetype(text.bytes().size())) != JetLike::fold(value))
        fuzzFailure("the folded bytes differ from the folded text", shown);

    if (!expected)
        return 0;
    // What the index relies on: each literal run is in every value the pattern matches.
    const QString foldedValue = JetLike::fold(value);
    for (const QString& run : p.literalRuns()) {
        if (!foldedValue.contains(run))
            fuzzFailure("a literal run is not in a matching value", shown + u", run \""_s + run + u'"');
    }
    const QString query = platform::SearchIndex::candidateQuery(pattern);
    if (!query.isEmpty() && !probe.finds(value, query))
        fuzzFailure("the index query leaves out a matching page", shown + u", query "_s + query);
    return 0;
}
