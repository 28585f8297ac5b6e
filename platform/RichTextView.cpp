#include "RichTextView.h"

#include "Speech.h"
#include "Twips.h"

#include <QElapsedTimer>
#include <QMimeData>
#include <QMouseEvent>
#include <QPalette>
#include <QPrinter>
#include <QSaveFile>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

// Leading decimal number of a text (blanks skipped), 0 when it does not start with one.
double leadingNumber(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text.at(i) == u' ' || text.at(i) == u'\t'))
        ++i;
    const qsizetype begin = i;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    bool digits = false;
    // isDigit also accepts the digits of other scripts, so the ASCII test ends the number at the
    // first of those. "12.5pt" gives 12.5, "-.5" gives -0.5, and a lone sign or point gives 0
    // because no digit was seen.
    while (i < n && text.at(i).isDigit() && text.at(i).unicode() < 128) {
        ++i;
        digits = true;
    }
    if (i < n && text.at(i) == u'.') {
        ++i;
        while (i < n && text.at(i).isDigit() && text.at(i).unicode() < 128) {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return 0;
    return text.mid(begin, i - begin).toDouble();
}

// A Bool becomes -1 or 0, neither of which passes the size test in setSelFontSize, so it changes
// nothing. Text is read up to its first non-numeric character, so "12 pt" counts as 12.
double pointsOf(const QVariant& points)
{
    if (points.typeId() == QMetaType::QString)
        return leadingNumber(points.toString());
    if (points.typeId() == QMetaType::Bool)
        return points.toBool() ? -1 : 0;
    return points.toDouble();
}

// An apostrophe is not a word character, so a whole-word search for "Lord" also stops at "Lord's";
// an underscore does join words.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Left and right held together give 3; buttons other than these three add nothing.
int buttonsOf(Qt::MouseButtons buttons)
{
    int b = 0;
    if (buttons & Qt::LeftButton)
        b |= 1;
    if (buttons & Qt::RightButton)
        b |= 2;
    if (buttons & Qt::MiddleButton)
        b |= 4;
    return b;
}

int shiftOf(Qt::KeyboardModifiers modifiers)
{
    int s = 0;
    if (modifiers & Qt::ShiftModifier)
        s |= 1;
    if (modifiers & Qt::ControlModifier)
        s |= 2;
    if (modifiers & Qt::AltModifier)
        s |= 4;
    return s;
}

} // namespace

RichTextView::RichTextView(QWidget* parent) : QTextEdit(parent)
{
    // A data-bound page: the user reads and selects, never types.
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFocusPolicy(Qt::StrongFocus);
    setTabChangesFocus(true);
    setAcceptRichText(false);
    setUndoRedoEnabled(false);
    // The owner shows its own popup on a right press.
    setContextMenuPolicy(Qt::PreventContextMenu);
    viewport()->setMouseTracking(true);
    connect(document(), &QTextDocument::contentsChange, this, &RichTextView::onContentsChange);
    m_sliceTimer.setSingleShot(true);
    m_sliceTimer.setInterval(0);
    connect(&m_sliceTimer, &QTimer::timeout, this, &RichTextView::styleSomeSlices);
    // A view scrolled back up meets slices left above it.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (m_slicesLeft > 0) {
            m_nextSlice = 0;
            m_sliceTimer.start();
        }
    });
}

// The document sends contentsChange for format changes as well as for text, so the flag is what
// tells the two apart.
void RichTextView::onContentsChange()
{
    if (!m_formatOnly)
        m_plainValid = false;
}

QString RichTextView::text() const
{
    if (!m_plainValid) {
        m_plain = document()->toPlainText();
        // toPlainText gives a line feed for each paragraph end, including those the view put in;
        // the stored blank goes back at the same position, so no offsets shift.
        for (const auto& [at, blank] : m_displayBreaks) {
            if (at < m_plain.size())
                m_plain[at] = blank;
        }
        m_plainValid = true;
    }
    return m_plain;
}

namespace {
// The text as the view shows it: a paragraph end in place of a blank wherever a paragraph has run
// on for limit characters (the last blank before that point, or the first after it), and, in a
// text longer than join, short paragraphs shown as lines of one part up to limit characters (a
// line separator in place of their "\n"), so that a page of many paragraphs is not as many parts.
// Positions do not move: one character stands in for one. *readsBack: whether the document's plain
// text of it reads back as the text itself (Qt gives every paragraph end as "\n" and a no-break
// space as a blank).
QString withDisplayBreaks(const QString& text, int limit, int join,
                          std::vector<std::pair<int, QChar>>* breaks, bool* readsBack)
{
    breaks->clear();
    QString shown;
    const auto* t = reinterpret_cast<const char16_t*>(text.constData());
    auto put = [&](qsizetype at, QChar c) {
        if (shown.isEmpty())
            shown = text;
        breaks->emplace_back(int(at), QChar(t[at]));
        shown[at] = c;
    };
    auto blank = [](char16_t c) { return c == u' ' || c == u'\t'; };
    auto readsAsItIs = [](char16_t c) {
        return c < 0xA0 ? c != u'\r'
                        : (c != 0x00A0 && c != 0x2028 && c != 0x2029 && c != 0xFDD0 && c != 0xFDD1);
    };
    const bool joining = text.size() > join;
    const qsizetype n = text.size();
    bool plain = true;
    qsizetype partStart = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = t[i];
        plain = plain && readsAsItIs(c);
        if (c == u'\n' || c == u'\r' || c == 0x2029) {
            if (joining && c == u'\n' && i - partStart < limit)
                put(i, QChar::LineSeparator);
            else
                partStart = i + 1;
            continue;
        }
        if (i - partStart < limit)
            continue;
        // Run on too long: break at the last blank of this stretch, else at the next one.
        qsizetype at = i;
        while (at > partStart && !blank(t[at]))
            --at;
        if (at == partStart) {
            at = i;
            while (at < n && !blank(t[at]) && t[at] != u'\n')
                ++at;
            for (qsizetype k = i; k < at; ++k) // passed over from here on
                plain = plain && readsAsItIs(t[k]);
            if (at >= n || t[at] == u'\n') {
                i = at - 1; // no blank before the paragraph ends: it stays whole
                continue;
            }
        }
        put(at, QChar::ParagraphSeparator);
        partStart = at + 1;
        i = at;
    }
    *readsBack = plain;
    return breaks->empty() ? text : shown;
}
} // namespace

// Qt lays out a changed stretch whole before it returns, and only a document laid out anew (a new
// page size) from its top a step at a time; so a wide edit is made while the document has no page
// size, and then given its own back.
template <typename Edit> void RichTextView::editLaidOutFromTheTop(Edit&& edit)
{
    QTextDocument* doc = document();
    const QSizeF page = doc->pageSize();
    if (page.isNull()) {
        edit();
        return;
    }
    doc->setPageSize(QSizeF(0, 0)); // null: Qt lays out nothing
    edit();
    doc->setPageSize(page);
}

void RichTextView::setText(const QString& text)
{
    const Speech::QuietText quiet(this);
    // Not QTextEdit::setPlainText: that would spread the format at the caret, a highlight
    // perhaps, over the whole new page. One edit, so the page is laid out once.
    // Qt takes "\r\n" for one paragraph end: the places of the breaks are counted the same way.
    const QString stored = text.contains(u"\r\n"_s) ? QString(text).replace(u"\r\n"_s, u"\n"_s) : text;
    bool readsBack = false;
    const QString shown =
        withDisplayBreaks(stored, DisplayParagraph, LayoutAtOnce, &m_displayBreaks, &readsBack);
    // Styles meant for the old text are not the new one's.
    m_layers.clear();
    m_sliceDone.clear();
    m_slicesLeft = 0;
    m_sliceTimer.stop();
    auto replace = [&] {
        QTextCursor all(document());
        all.beginEditBlock();
        all.setBlockCharFormat(m_textFormat); // the first paragraph's, the only one the edit keeps
        all.select(QTextCursor::Document);
        all.insertText(shown, m_textFormat);
        all.endEditBlock();
        // Before the layout comes back: the caret, moved by the edit over the whole new text,
        // would have it all laid out to be repainted.
        setTextCursor(QTextCursor(document()));
    };
    if (shown.size() > LayoutAtOnce || document()->characterCount() > LayoutAtOnce)
        editLaidOutFromTheTop(replace);
    else
        replace();
    // The text read back is the one given where it is the same (no second copy of a huge page).
    m_plainValid = readsBack;
    m_plain = readsBack ? stored : QString();
}

QMimeData* RichTextView::createMimeDataFromSelection() const
{
    if (m_displayBreaks.empty())
        return QTextEdit::createMimeDataFromSelection();
    // The paragraph ends the view made for itself are not the text's (Qt's own data would read
    // the plain text from the shown paragraphs when it is asked for).
    styleLayersBetween(selStart(), selStart() + selLength());
    auto* data = new QMimeData;
    data->setText(selText());
    data->setHtml(textCursor().selection().toHtml());
    return data;
}

int RichTextView::textLength() const
{
    return int(text().size());
}

int RichTextView::selStart() const
{
    const QTextCursor c = textCursor();
    // After a backward selection the caret lies before the anchor, so the smaller of the two is
    // the start.
    return std::min(c.anchor(), c.position());
}

void RichTextView::setSelStart(int position)
{
    QTextCursor c(document());
    c.setPosition(std::clamp(position, 0, textLength()));
    setTextCursor(c);
}

int RichTextView::selLength() const
{
    const QTextCursor c = textCursor();
    return std::abs(c.position() - c.anchor());
}

void RichTextView::setSelLength(int count)
{
    const int start = selStart();
    QTextCursor c(document());
    c.setPosition(start);
    // The end is held inside the text: with 100 characters, a start of 95 and a count of 10, five
    // are selected. A negative count acts as 0.
    c.setPosition(std::clamp(start + std::max(count, 0), start, textLength()), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QString RichTextView::selText() const
{
    return text().mid(selStart(), selLength());
}

void RichTextView::mergeOnSelection(const QTextCharFormat& format)
{
    QTextCursor c = textCursor();
    if (!c.hasSelection())
        return;
    styleLayersBetween(c.selectionStart(), c.selectionEnd());
    m_formatOnly = true;
    if (c.selectionEnd() - c.selectionStart() > LayoutAtOnce)
        editLaidOutFromTheTop([&] { c.mergeCharFormat(format); });
    else
        c.mergeCharFormat(format);
    m_formatOnly = false;
}

void RichTextView::setSelColor(qint64 bgr)
{
    QTextCharFormat f;
    f.setForeground(Twips::colorFromBgr(bgr));
    mergeOnSelection(f);
}

void RichTextView::setSelFontName(const QString& name)
{
    QTextCharFormat f;
    f.setFontFamilies(QStringList{name});
    mergeOnSelection(f);
}

void RichTextView::setSelFontSize(const QVariant& points)
{
    // Qt cannot show a size of 0 or less; such a size leaves the characters as they are.
    const double size = pointsOf(points);
    // The negated comparison also turns away NaN, which a plain size <= 0 would let by.
    if (!(size > 0) || !std::isfinite(size))
        return;
    QTextCharFormat f;
    f.setFontPointSize(size);
    mergeOnSelection(f);
}

void RichTextView::setSelBold(bool on)
{
    QTextCharFormat f;
    f.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeOnSelection(f);
}

void RichTextView::setSelItalic(bool on)
{
    QTextCharFormat f;
    f.setFontItalic(on);
    mergeOnSelection(f);
}

void RichTextView::setSelUnderline(bool on)
{
    QTextCharFormat f;
    f.setFontUnderline(on);
    mergeOnSelection(f);
}

void RichTextView::setSelStrikeThru(bool on)
{
    QTextCharFormat f;
    f.setFontStrikeOut(on);
    mergeOnSelection(f);
}

int RichTextView::find(const QString& what, int start, int end, int options)
{
    const QString& plain = text();
    const int length = int(plain.size());
    if (end < 0 || end > length)
        end = length;
    start = std::max(start, 0);
    // An empty text would match everywhere and never move a caller's scan forward.
    if (what.isEmpty() || start >= end)
        return -1;
    const Qt::CaseSensitivity cs = (options & MatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const int width = int(what.size());
    qsizetype from = start;
    while (true) {
        const qsizetype at = plain.indexOf(what, from, cs);
        // The match must end by end, not just begin before it: three characters found at 8 with an
        // end of 10 are rejected. Later matches lie further right, so the search can stop here.
        if (at < 0 || at + width > end)
            return -1;
        // Neighbours are looked up in the whole text, not in the searched range. In "the other", a
        // whole-word search for "her" from position 6 fails, because the "t" at 5 still counts.
        const bool whole =
            !(options & WholeWord) || ((at == 0 || !isWordChar(plain.at(at - 1))) &&
                                       (at + width >= length || !isWordChar(plain.at(at + width))));
        if (whole) {
            if (!(options & NoHighlight)) {
                QTextCursor c(document());
                c.setPosition(int(at));
                c.setPosition(int(at) + width, QTextCursor::KeepAnchor);
                setTextCursor(c);
            }
            return int(at);
        }
        // Moves on by one character rather than by the width, so that a match overlapping the
        // rejected one is still tried.
        from = at + 1;
    }
}

std::unique_ptr<QTextDocument> RichTextView::documentToPrint() const
{
    std::unique_ptr<QTextDocument> doc;
    const QTextCursor c = textCursor();
    if (c.hasSelection())
        styleLayersBetween(c.selectionStart(), c.selectionEnd());
    else
        styleLayersBetween(0, textLength());
    if (c.hasSelection()) {
        doc = std::make_unique<QTextDocument>();
        doc->setDefaultFont(document()->defaultFont());
        QTextCursor(doc.get()).insertFragment(c.selection());
    } else {
        doc.reset(document()->clone());
    }
    return doc;
}

void RichTextView::selPrint(QPrinter* printer)
{
    if (!printer)
        return;
    documentToPrint()->print(printer);
}

bool RichTextView::saveFile(const QString& fileName, int form)
{
    if (form != 1 || fileName.isEmpty())
        return false;
    // QSaveFile writes to a temporary file and replaces the target in commit(), so a failed save
    // leaves an existing file as it was. commit() also reports an earlier write error, which is
    // why the result of write is not tested.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    file.write(text().toUtf8());
    return file.commit();
}

void RichTextView::setBackColor(qint64 bgr)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, Twips::colorFromBgr(bgr));
    setPalette(p);
}

void RichTextView::setBaseFont(const QString& name, double points)
{
    QFont f = font();
    f.setFamilies(QStringList{name});
    // A size of 0 or less keeps the current one, since Qt accepts only positive point sizes.
    if (points > 0)
        f.setPointSizeF(points);
    setFont(f);
    document()->setDefaultFont(f);
}

void RichTextView::setRightMargin(double twips)
{
    // The twips are kept as given, so rightMargin() returns the caller's value and not one rounded
    // to pixels.
    m_rightMargin = twips;
    const int px = Twips::toPixelsX(twips);
    if (px > 0) {
        setLineWrapMode(QTextEdit::FixedPixelWidth);
        setLineWrapColumnOrWidth(px);
    } else {
        setLineWrapMode(QTextEdit::WidgetWidth);
    }
}

double RichTextView::rightMargin() const
{
    return m_rightMargin;
}

void RichTextView::setTextFormat(const QTextCharFormat& format)
{
    // Takes effect at the next setText; the text now shown is not restyled.
    m_textFormat = format;
}

QTextCharFormat RichTextView::textFormat() const
{
    return m_textFormat;
}

void RichTextView::beginStyling()
{
    openStyling();
}

void RichTextView::openStyling()
{
    if (m_stylingDepth++ == 0) {
        m_styleCursor = QTextCursor(document());
        m_styleCursor.beginEditBlock();
        m_styledFrom = m_styledTo = 0;
    }
}

void RichTextView::styleRange(int start, int count, const QTextCharFormat& format)
{
    const int length = textLength();
    start = std::clamp(start, 0, length);
    const int stop = std::clamp(start + std::max(count, 0), start, length);
    if (stop == start)
        return;
    // A later style goes over the pending layers where it meets them.
    styleLayersBetween(start, stop);
    if (m_stylingDepth > 0) {
        m_styledFrom = m_styledTo == 0 ? start : std::min(m_styledFrom, start);
        m_styledTo = std::max(m_styledTo, stop);
    }
    QTextCursor c = m_stylingDepth > 0 ? m_styleCursor : QTextCursor(document());
    c.setPosition(start);
    c.setPosition(stop, QTextCursor::KeepAnchor);
    m_formatOnly = true;
    if (m_stylingDepth == 0 && stop - start > LayoutAtOnce)
        editLaidOutFromTheTop([&] { c.mergeCharFormat(format); });
    else
        c.mergeCharFormat(format);
    m_formatOnly = false;
}

void RichTextView::endStyling()
{
    const Speech::QuietText quiet(this);
    if (m_stylingDepth == 0 || --m_stylingDepth > 0)
        return;
    m_formatOnly = true;
    if (m_styledTo - m_styledFrom > LayoutAtOnce)
        editLaidOutFromTheTop([this] { m_styleCursor.endEditBlock(); });
    else
        m_styleCursor.endEditBlock();
    m_formatOnly = false;
    m_styleCursor = QTextCursor();
}

void RichTextView::styleLayers(std::vector<StyleLayer> layers)
{
    const int length = textLength();
    styleLayersBetween(0, length);
    if (length <= LayoutAtOnce) {
        openStyling();
        for (const auto& [format, runs] : layers)
            for (const auto& [start, count] : runs)
                styleRange(start, count, format);
        endStyling();
        return;
    }
    m_layers = std::move(layers);
    m_slicesLeft = int((qsizetype(length) + LayoutAtOnce - 1) / LayoutAtOnce);
    m_sliceDone.assign(size_t(m_slicesLeft), 0);
    m_nextSlice = 0;
    styleSlicesInView();
    m_sliceTimer.start();
}

void RichTextView::styleLayersBetween(int from, int to) const
{
    if (m_slicesLeft == 0 || to <= from)
        return;
    // Styles are state the view owes its text: styling them is no change a reader could see.
    auto* self = const_cast<RichTextView*>(this);
    const int last = std::min((to - 1) / LayoutAtOnce, int(m_sliceDone.size()) - 1);
    for (int i = std::max(from, 0) / LayoutAtOnce; i <= last && m_slicesLeft > 0; ++i)
        if (!m_sliceDone[size_t(i)])
            self->styleSlice(i);
}

void RichTextView::styleSlice(int slice)
{
    // Marked first: the runs below lie within this slice and must not come back to it.
    m_sliceDone[size_t(slice)] = 1;
    const int from = slice * LayoutAtOnce;
    const int to = int(std::min(qsizetype(from) + LayoutAtOnce, qsizetype(textLength())));
    openStyling();
    for (const auto& [format, runs] : m_layers) {
        // Runs are in order and apart: their ends are in order too.
        auto it = std::partition_point(runs.begin(), runs.end(), [from](const std::pair<int, int>& r) {
            return r.first + r.second <= from;
        });
        for (; it != runs.end() && it->first < to; ++it) {
            const int start = std::max(it->first, from);
            styleRange(start, std::min(it->first + it->second, to) - start, format);
        }
    }
    endStyling();
    if (--m_slicesLeft == 0) {
        m_layers.clear();
        m_sliceDone.clear();
        m_sliceTimer.stop();
    }
}

int RichTextView::styleSlicesInView()
{
    // From the paragraphs laid out already: a hit test would lay the page out as far as the
    // place it is asked about, and a fuzzy one may answer a place megabytes on.
    const qreal top = verticalScrollBar()->value();
    const qreal bottom = top + viewport()->height();
    int from = -1, to = -1;
    QTextBlock first;
    qreal firstTop = 0;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        const QTextLayout* layout = b.layout();
        if (!layout || layout->lineCount() == 0)
            continue;
        const QRectF r = layout->boundingRect().translated(layout->position());
        if (r.bottom() < top)
            continue;
        if (r.top() > bottom)
            break;
        if (from < 0) {
            from = b.position();
            first = b;
            firstTop = r.top();
        }
        to = b.position() + b.length();
    }
    if (from < 0)
        return 0;
    const int caret = textCursor().position();
    styleLayersBetween(from, to);
    // A slice reaches above the view: the text in view stays where it stood, not pushed down by
    // the highlights above it, and a caret in view stays in view.
    const QTextLayout* layout = first.layout();
    if (caret >= from && caret < to) {
        ensureCursorVisible();
    } else if (layout && layout->lineCount() > 0) {
        const qreal moved = layout->boundingRect().translated(layout->position()).top() - firstTop;
        if (moved != 0)
            verticalScrollBar()->setValue(int(std::lround(top + moved)));
    }
    return from;
}

void RichTextView::styleSomeSlices()
{
    if (m_slicesLeft == 0)
        return;
    // What the reader sees first; then on down the page, for a moment between events. Each slice
    // lays out its own stretch, and as far as it when Qt's layout has not got there yet.
    // Slices above the view wait until they are looked at (or copied, printed): restyled there, with
    // Qt's layout gone past them, they would move the text in view and have it laid out again.
    const int seen = styleSlicesInView();
    m_nextSlice = std::max(m_nextSlice, seen / LayoutAtOnce);
    QElapsedTimer clock;
    clock.start();
    const int slices = int(m_sliceDone.size());
    while (m_slicesLeft > 0 && clock.elapsed() < 15) {
        while (m_nextSlice < slices && m_sliceDone[size_t(m_nextSlice)])
            ++m_nextSlice;
        if (m_nextSlice == slices)
            break;
        styleSlice(m_nextSlice);
    }
    if (m_slicesLeft > 0 && m_nextSlice < slices)
        m_sliceTimer.start();
}

void RichTextView::mouseMoveEvent(QMouseEvent* event)
{
    // Event positions are relative to the viewport; mapping them makes the reported point count
    // from the corner of the whole widget, frame included.
    const QPoint at = viewport()->mapTo(this, event->position().toPoint());
    emit mouseMoved(buttonsOf(event->buttons()), shiftOf(event->modifiers()), Twips::fromPixelsX(at.x()),
                    Twips::fromPixelsY(at.y()));
    QTextEdit::mouseMoveEvent(event);
}

void RichTextView::mousePressEvent(QMouseEvent* event)
{
    // The button that was pressed, as a mouse-down reports it, not all those held.
    const QPoint at = viewport()->mapTo(this, event->position().toPoint());
    emit mousePressed(buttonsOf(event->button()), shiftOf(event->modifiers()), Twips::fromPixelsX(at.x()),
                      Twips::fromPixelsY(at.y()));
    // The signal goes out first, so a directly connected slot still sees the selection as it was
    // before Qt handles the press.
    QTextEdit::mousePressEvent(event);
}

} // namespace platform
