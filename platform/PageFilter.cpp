#include "PageFilter.h"

#include "JetLike.h"

#include <algorithm>
#include <bit>

namespace platform::PageFilter {

using QueryDialect::Column;
using QueryDialect::Condition;

namespace {

// 24 bits of three bytes spread over the 12 bits of a position among MaxBits.
static_assert(Sketches::MaxBits == 1u << 12);
inline unsigned bitOf(quint32 trigram)
{
    return (trigram * 0x9E3779B1u) >> 20;
}

// Each trigram of the bytes as its 24 bits.
template <typename Each> void forEachTrigram(const char* data, size_t size, Each each)
{
    quint32 t = 0;
    for (size_t i = 0; i < size; ++i) {
        t = ((t << 8) | quint8(data[i])) & 0xFFFFFF;
        if (i >= 2)
            each(t);
    }
}

} // namespace

void Sketches::build(size_t count, const std::function<std::string_view(size_t)>& folded)
{
    m_pages = count;
    m_words = (count + 63) / 64;
    // As many bits as a page has bytes on the mean (the next power of two): a page of n bytes
    // has at most n trigrams, and prose far fewer distinct ones, so that a quarter to a third of
    // a sketch's bits are set. Twice the bits would cost memory for every page and leave out
    // few more pages; half of them lets many more through to the matcher.
    size_t bytes = 0;
    for (size_t i = 0; i < count; ++i)
        bytes += folded(i).size();
    const size_t mean = count ? bytes / count : 0;
    m_shift = 0;
    while ((MaxBits >> m_shift) > MinBits && (MaxBits >> (m_shift + 1)) >= mean)
        ++m_shift;
    const unsigned bits = this->bits();
    m_rows.assign(size_t(bits) * m_words, 0);
    m_rows.shrink_to_fit();
    // Sixty-four pages at a time into one word of every row: the trigrams of a page land in a
    // block small enough to stay in the processor's cache, not all over the rows.
    std::vector<quint64> block(bits);
    // Every trigram of the store, exactly, one bit each of all 2^24 while building.
    std::vector<quint64> present(size_t(1) << 18);
    for (size_t word = 0; word < m_words; ++word) {
        std::fill(block.begin(), block.end(), 0);
        for (size_t i = word * 64; i < count && i < word * 64 + 64; ++i) {
            const quint64 bit = quint64(1) << (i % 64);
            const std::string_view text = folded(i);
            forEachTrigram(text.data(), text.size(), [&](quint32 t) {
                block[bitOf(t) >> m_shift] |= bit;
                present[t >> 6] |= quint64(1) << (t & 63);
            });
        }
        for (unsigned b = 0; b < bits; ++b)
            m_rows[size_t(b) * m_words + word] = block[b];
    }
    m_trigrams.clear();
    for (size_t w = 0; w < present.size(); ++w) {
        for (quint64 set = present[w]; set; set &= set - 1)
            m_trigrams.push_back(quint32(w * 64 + size_t(std::countr_zero(set))));
    }
    m_trigrams.shrink_to_fit();
}

bool Sketches::holds(quint32 trigram) const
{
    return std::binary_search(m_trigrams.begin(), m_trigrams.end(), trigram);
}

Filter::Filter(const Condition& c)
{
    add(c);
}

size_t Filter::add(const Condition& c)
{
    const size_t at = m_nodes.size();
    m_nodes.emplace_back();
    switch (c.kind) {
    case Condition::Kind::Like: {
        if (c.column != Column::Holytext)
            break;
        const JetLike::Pattern own(c.compiled ? QString() : c.pattern);
        const JetLike::Pattern& p = c.compiled ? *c.compiled : own;
        // An invalid pattern matches nothing; left to the matcher like any other.
        if (!p.isValid())
            break;
        // A page holding a literal run holds each trigram of its folded UTF-8.
        std::vector<unsigned> bits;
        std::vector<quint32> trigrams;
        for (const QString& run : p.literalRuns()) {
            const QByteArray utf8 = run.toUtf8();
            forEachTrigram(utf8.constData(), size_t(utf8.size()), [&](quint32 t) {
                bits.push_back(bitOf(t));
                trigrams.push_back(t);
            });
        }
        const auto distinct = [](auto& v) {
            std::sort(v.begin(), v.end());
            v.erase(std::unique(v.begin(), v.end()), v.end());
        };
        distinct(bits);
        distinct(trigrams);
        if (!bits.empty()) {
            m_nodes[at].kind = Kind::Holds;
            m_nodes[at].bits = std::move(bits);
            m_nodes[at].trigrams = std::move(trigrams);
        }
        break;
    }
    case Condition::Kind::Equals:
        break;
    case Condition::Kind::And:
    case Condition::Kind::Or: {
        const bool isAnd = c.kind == Condition::Kind::And;
        std::vector<size_t> operands;
        bool any = false;
        for (const Condition& o : c.operands) {
            const size_t k = add(o);
            if (m_nodes[k].kind == Kind::Any)
                any = true;
            else
                operands.push_back(k);
        }
        // An AND is narrowed by any operand that narrows; an OR only when all of them do.
        if (operands.empty() || (any && !isAnd))
            break;
        m_nodes[at].kind = isAnd ? Kind::And : Kind::Or;
        m_nodes[at].operands = std::move(operands);
        break;
    }
    }
    return at;
}

bool Filter::possible(size_t node, const Sketches& sketches) const
{
    const Node& n = m_nodes[node];
    switch (n.kind) {
    case Kind::Any:
        return true;
    case Kind::Holds:
        return std::all_of(n.trigrams.begin(), n.trigrams.end(),
                           [&](quint32 t) { return sketches.holds(t); });
    case Kind::And:
        return std::all_of(n.operands.begin(), n.operands.end(),
                           [&](size_t o) { return possible(o, sketches); });
    case Kind::Or:
        return std::any_of(n.operands.begin(), n.operands.end(),
                           [&](size_t o) { return possible(o, sketches); });
    }
    return true;
}

std::vector<quint64> Filter::candidates(const Sketches& sketches) const
{
    std::vector<quint64> out(sketches.words());
    // A trigram on no page of the store: no page at all, without a look at the sketches.
    if (!possible(0, sketches))
        return out;
    eval(0, sketches, out.data());
    // No page beyond the last.
    if (const size_t tail = sketches.pageCount() % 64)
        out.back() &= (quint64(1) << tail) - 1;
    return out;
}

void Filter::eval(size_t node, const Sketches& sketches, quint64* out) const
{
    const Node& n = m_nodes[node];
    const size_t words = sketches.words();
    switch (n.kind) {
    case Kind::Any:
        std::fill(out, out + words, ~quint64(0));
        return;
    case Kind::Holds: {
        std::copy(sketches.row(n.bits.front()), sketches.row(n.bits.front()) + words, out);
        for (size_t k = 1; k < n.bits.size(); ++k) {
            const quint64* row = sketches.row(n.bits[k]);
            for (size_t w = 0; w < words; ++w)
                out[w] &= row[w];
        }
        return;
    }
    case Kind::And:
    case Kind::Or: {
        eval(n.operands.front(), sketches, out);
        std::vector<quint64> part(words);
        for (size_t k = 1; k < n.operands.size(); ++k) {
            eval(n.operands[k], sketches, part.data());
            for (size_t w = 0; w < words; ++w)
                out[w] = n.kind == Kind::And ? out[w] & part[w] : out[w] | part[w];
        }
        return;
    }
    }
}

} // namespace platform::PageFilter
