#pragma once
// A styled text box over Qt's rich text widget. Positions count characters from 0 over the
// plain text; colours are BGR integers; margins are in twips.

#include <QTextEdit>
#include <QVariant>

class QPrinter;

namespace platform {

class RichTextView : public QTextEdit
{
    Q_OBJECT
public:
    explicit RichTextView(QWidget* parent = nullptr);

    // Whole text, plain; its length is the number of positions.
    QString text() const;
    // Replaces the whole text (what a bound record cursor does on every move).
    void setText(const QString& text);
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
    int find(const QString& what, int start = 0, int end = -1, int options = 0);

    // Prints the selection, or the whole text when nothing is selected, in its styles.
    void selPrint(QPrinter* printer);
    // form 1 writes the whole text as plain text. False when the file cannot be written.
    bool saveFile(const QString& fileName, int form = 1);

    void setBackColor(qint64 bgr);
    void setBaseFont(const QString& name, double points);
    void setRightMargin(double twips); // lines wrap at this position

signals:
    // button: 1 left, 2 right, 4 middle (or-ed); shift: 1 shift, 2 ctrl, 4 alt; x, y in twips
    void mouseMoved(int button, int shift, double x, double y);
    void mousePressed(int button, int shift, double x, double y);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace platform
