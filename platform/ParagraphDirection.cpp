#include "ParagraphDirection.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace platform {

namespace {
// The plain-text layout gives each paragraph the document's one text option when it lays it
// out; the alignment is read when the lines are drawn, so it is set per paragraph before then.
class ScriptAlignment : public QObject
{
public:
    explicit ScriptAlignment(QPlainTextEdit* box) : QObject(box), m_box(box) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            align();
        return false;
    }

private:
    void align()
    {
        for (QTextBlock b = m_box->document()->begin(); b.isValid(); b = b.next()) {
            QTextLayout* layout = b.layout();
            if (!layout)
                continue;
            QTextOption option = layout->textOption();
            const Qt::Alignment want =
                (b.text().isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
            if ((option.alignment() & (Qt::AlignHorizontal_Mask | Qt::AlignAbsolute)) == want)
                continue;
            option.setAlignment(want | (option.alignment() & Qt::AlignVertical_Mask));
            layout->setTextOption(option);
        }
    }

    QPlainTextEdit* m_box;
};
} // namespace

void AlignParagraphsByScript(QPlainTextEdit* box)
{
    box->viewport()->installEventFilter(new ScriptAlignment(box));
}

} // namespace platform
