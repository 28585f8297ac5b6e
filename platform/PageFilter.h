// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A page store's own quick filter over the pages it holds folded: each page has a sketch of
// the byte trigrams of its folded text, one bit per trigram hashed, as many bits as the store's
// pages have bytes on the mean (512 to 4096), and the store has the exact set of its trigrams. A
// condition is turned into the trigrams every page that meets it must hold (those of each literal
// run of its patterns, ANDed and ORed as the condition is), so that a page whose sketch lacks one
// is left out without being matched, and every page when the store lacks one. Like
// the search index it only narrows the pages: the matcher (JetLike) decides every page it lets
// through.

#include "QueryDialect.h"

#include <QtGlobal>
#include <functional>
#include <string_view>
#include <vector>

namespace platform::PageFilter {

// The sketches of a collection's pages, kept bit by bit: for each of the bits, the pages (one
// bit each, in page order) whose sketch has it. A condition then costs a few words per trigram
// for the whole collection, not a look at every page.
class Sketches
{
public:
    // A trigram's position among MaxBits; a sketch of fewer bits keeps the leading bits of it,
    // so one filter serves sketches of every size.
    static constexpr unsigned MaxBits = 4096;
    static constexpr unsigned MinBits = 512;

    // The sketches of count pages, page i (0-based, in page order) from its folded text
    // (FoldedText::bytes()).
    void build(size_t count, const std::function<std::string_view(size_t)>& folded);

    size_t pageCount() const { return m_pages; }
    // Bits per page: a power of two, MinBits to MaxBits.
    unsigned bits() const { return MaxBits >> m_shift; }
    // Words of 64 pages in a row of one bit.
    size_t words() const { return m_words; }
    // The row of a position among MaxBits.
    const quint64* row(unsigned bit) const { return m_rows.data() + size_t(bit >> m_shift) * m_words; }
    // Whether any page holds the trigram (its three bytes, the first highest), exactly.
    bool holds(quint32 trigram) const;

private:
    size_t m_pages = 0;
    size_t m_words = 0;
    unsigned m_shift = 0; // MaxBits >> m_shift bits per page
    std::vector<quint64> m_rows;
    std::vector<quint32> m_trigrams; // every trigram of the pages, ascending
};

class Filter
{
public:
    explicit Filter(const QueryDialect::Condition& c);

    // False when no page can be left out (a term without a run of three bytes on every path).
    bool narrows() const { return m_nodes.front().kind != Kind::Any; }
    // The pages that may meet the condition, one bit each in page order (sketches.words()
    // words); a page left out cannot meet it.
    std::vector<quint64> candidates(const Sketches& sketches) const;

private:
    enum class Kind { Any, Holds, And, Or };
    struct Node {
        Kind kind = Kind::Any;
        std::vector<unsigned> bits;    // Holds: every one of these bits
        std::vector<quint32> trigrams; // Holds: the trigrams they come from
        std::vector<size_t> operands;  // And, Or: indexes of other nodes
    };

    size_t add(const QueryDialect::Condition& c);
    // False when some trigram the node needs is on no page of the store.
    bool possible(size_t node, const Sketches& sketches) const;
    void eval(size_t node, const Sketches& sketches, quint64* out) const;

    std::vector<Node> m_nodes; // the root first
};

} // namespace platform::PageFilter
