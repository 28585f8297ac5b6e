// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A styled text box over Qt's rich text widget. Positions count characters from 0 over the
// plain text; colours are BGR integers; margins are in twips.

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QVariant>
#include <memory>
#include <utility>
#include <vector>

class QPrinter;
class QTextDocument;

namespace platform {

class RichTextView : public QTextEdit
{
    Q_OBJECT
public:
    explicit RichTextView(QWidget* parent = nullptr);

    // Whole text, plain; its length is the number of positions.
    QString text() const;
    // Replaces the whole text (what a bound record cursor does on every move). A paragraph
    // longer than DisplayParagraph characters is shown as several, each broken at a blank that
    // the view keeps in place of its own paragraph end, and in a text longer than LayoutAtOnce
    // short paragraphs are shown as the lines of parts up to DisplayParagraph long: positions, text()
    // and copies stay the text's, and a huge page is laid out a part at a time.
    void setText(const QString& text);
    static constexpr int DisplayParagraph = 4096;
    // A new text, or a styling edit, wider than this many characters is laid out from the top a
    // step at a time between events, as far as the view shows or asks for, not whole at once.
    static constexpr int LayoutAtOnce = 65536;
    int textLength() const;

    int selStart() const;
    void setSelStart(int position); // moves the caret there, clears the selection
    int selLength() const;
    void setSelLength(int count); // selects count characters from selStart; 0 clears
    QString selText() const;

    // Style exactly the selected characters.
    void setSelColor(qint64 bgr);
    void setSelFontName(const QString& name);
    void setSelFontSize(const QVariant& points); // a number or numeric text
    void setSelBold(bool on);
    void setSelItalic(bool on);
    void setSelUnderline(bool on);
    void setSelStrikeThru(bool on);

    // First match of what at or after start and before end (end < 0: the end of the text),
    // or -1. With options 0 letter case is ignored and a match may lie inside a word.
    // The match becomes the selection.
    enum FindOption { WholeWord = 2, MatchCase = 4, NoHighlight = 8 };
    int find(const QString& what, int start = 0, int end = -1, int options = 0);

    // Prints the selection, or the whole text when nothing is selected, in its styles.
    void selPrint(QPrinter* printer);
    // form 1 writes the whole text as plain text. False when the file cannot be written.
    bool saveFile(const QString& fileName, int form = 1);

    void setBackColor(qint64 bgr);
    void setBaseFont(const QString& name, double points);
    void setRightMargin(double twips); // lines wrap at this position; 0 or less: at the view's edge
    double rightMargin() const;

    // The style that replacement text takes (setText); the main style puts its own here.
    void setTextFormat(const QTextCharFormat& format);
    QTextCharFormat textFormat() const;

    // Styles count characters from start without touching the selection. Calls between
    // beginStyling() and endStyling() form one edit, laid out once at the end.
    void beginStyling();
    void styleRange(int start, int count, const QTextCharFormat& format);
    void endStyling();

    // Layers of styles, each a format and its runs (start, count) in order, merged one layer over
    // the other as styleRange would be called for them in turn. A text up to LayoutAtOnce long is
    // styled at once; a longer one a slice of LayoutAtOnce characters at a time (each character by
    // every layer in order, so slices may come in any order): the slices in view now, the rest
    // between events, those then in view first. A new text drops what is left; anything that
    // reads or changes the styles (another styling edit, a copy, print) styles what it covers first.
    using StyleLayer = std::pair<QTextCharFormat, std::vector<std::pair<int, int>>>;
    void styleLayers(std::vector<StyleLayer> layers);
    bool layersPending() const { return !m_layers.empty(); }

    // What selPrint puts on paper: a copy of the selection, or of the whole text, with styles.
    std::unique_ptr<QTextDocument> documentToPrint() const;

signals:
    // button: 1 left, 2 right, 4 middle (or-ed); shift: 1 shift, 2 ctrl, 4 alt; x, y in twips
    void mouseMoved(int button, int shift, double x, double y);
    void mousePressed(int button, int shift, double x, double y);

protected:
    QMimeData* createMimeDataFromSelection() const override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void mergeOnSelection(const QTextCharFormat& format);
    void onContentsChange();
    // Runs edit with the layout held off, then has the document laid out again from the top.
    template <typename Edit> void editLaidOutFromTheTop(Edit&& edit);
    void openStyling();
    // The pending layers' slices over [from, to), styled now.
    void styleLayersBetween(int from, int to) const;
    void styleSlice(int slice);
    int styleSlicesInView(); // the first position in view
    void styleSomeSlices();

    // Layers still to be styled, and which of their slices are done.
    std::vector<StyleLayer> m_layers;
    std::vector<char> m_sliceDone;
    int m_slicesLeft = 0;
    int m_nextSlice = 0;
    QTimer m_sliceTimer;

    // Where the shown text has a paragraph end or a line separator in place of the text's blank
    // or "\n", and that character.
    std::vector<std::pair<int, QChar>> m_displayBreaks;
    mutable QString m_plain;
    mutable bool m_plainValid = false;
    bool m_formatOnly = false; // format edits leave the cached plain text valid
    int m_stylingDepth = 0;
    QTextCursor m_styleCursor;
    int m_styledFrom = 0, m_styledTo = 0; // what the open styling edit covers
    QTextCharFormat m_textFormat;
    double m_rightMargin = 0;
};

} // namespace platform
