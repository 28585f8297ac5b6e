/*
 * Lays out four navigation buttons around a caption and ties them to one data control. A button
 * click reaches a move method, which hands its step to guarded() and so leaves the record alone
 * when the control is closed or the record set is empty. Captions travel the other way, from the
 * control's captionChanged signal to showCaption(), which keeps the full text and displays as much
 * as fits. All widths derive from the bar's height, so each resize squares the buttons and elides
 * the caption again.
 */
#include "DataControlBar.h"

#include "DataControl.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

#include <cmath>

using namespace Qt::StringLiterals;

namespace platform {

namespace {
QToolButton* makeButton(QWidget* parent, QStyle::StandardPixmap icon, const QString& name,
                        const QString& objectName)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(objectName);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setAccessibleName(name);
    b->setToolTip(name);
    b->setAutoRaise(false);
    b->setFocusPolicy(Qt::TabFocus);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    return b;
}

// A null or closed control returns before recordset() is asked for, and a StoreError from the move
// ends here. Other exceptions pass on to the caller.
template <typename Move> void guarded(DataControl* control, Move move)
{
    if (!control || !control->isOpen())
        return;
    try {
        move(control->recordset());
    } catch (const StoreError&) {
        // an empty record set has nowhere to go
    }
}
} // namespace

DataControlBar::DataControlBar(DataControl* control, QWidget* parent) : QWidget(parent), m_control(control)
{
    m_first = makeButton(this, QStyle::SP_MediaSkipBackward, u"First"_s, u"first"_s);
    m_previous = makeButton(this, QStyle::SP_MediaSeekBackward, u"Previous"_s, u"previous"_s);
    m_next = makeButton(this, QStyle::SP_MediaSeekForward, u"Next"_s, u"next"_s);
    m_last = makeButton(this, QStyle::SP_MediaSkipForward, u"Last"_s, u"last"_s);

    m_caption = new QLabel(this);
    m_caption->setObjectName(u"caption"_s);
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setFrameShape(QFrame::StyledPanel);
    // The label's text width is ignored by the layout, so a long caption is elided instead of
    // forcing the bar wider.
    m_caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_first);
    row->addWidget(m_previous);
    row->addWidget(m_caption, 1);
    row->addWidget(m_next);
    row->addWidget(m_last);

    connect(m_first, &QToolButton::clicked, this, &DataControlBar::moveFirst);
    connect(m_previous, &QToolButton::clicked, this, &DataControlBar::movePrevious);
    connect(m_next, &QToolButton::clicked, this, &DataControlBar::moveNext);
    connect(m_last, &QToolButton::clicked, this, &DataControlBar::moveLast);

    if (m_control) {
        connect(m_control, &DataControl::captionChanged, this, &DataControlBar::showCaption);
        // The signal tells of later changes, so the caption already set is fetched once.
        showCaption(m_control->caption());
    }
}

QString DataControlBar::captionText() const
{
    return m_fullCaption;
}

int DataControlBar::widthForCaption() const
{
    // The four square buttons and the caption's frame, as showCaption() leaves room for them.
    const qreal text = QFontMetricsF(m_caption->font()).horizontalAdvance(m_fullCaption);
    // Rounded up so that no fraction of a pixel causes elision: at height 20 a text of 100.3
    // pixels gives 80 + 6 + 101 = 187, which leaves showCaption() 101 pixels.
    return 4 * height() + 6 + int(std::ceil(text));
}

void DataControlBar::moveFirst()
{
    guarded(m_control, [](Recordset& rs) { rs.moveFirst(); });
}

void DataControlBar::movePrevious()
{
    guarded(m_control, [](Recordset& rs) {
        rs.movePrevious();
        // Stepping before the first record leaves none current, so the move goes back to it. On an
        // empty set moveFirst() throws into guarded().
        if (rs.bof())
            rs.moveFirst();
    });
}

void DataControlBar::moveNext()
{
    guarded(m_control, [](Recordset& rs) {
        rs.moveNext();
        if (rs.eof())
            rs.moveLast();
    });
}

void DataControlBar::moveLast()
{
    guarded(m_control, [](Recordset& rs) { rs.moveLast(); });
}

void DataControlBar::setShortcutTexts(const QString& first, const QString& previous, const QString& next,
                                      const QString& last)
{
    const auto tip = [](const QString& name, const QString& keys) {
        return keys.isEmpty() ? name : name + u" ("_s + keys + u')';
    };
    m_first->setToolTip(tip(u"First page"_s, first));
    m_previous->setToolTip(tip(u"Previous page"_s, previous));
    m_next->setToolTip(tip(u"Next page"_s, next));
    m_last->setToolTip(tip(u"Last page"_s, last));
}

QSize DataControlBar::sizeHint() const
{
    return {169, 20};
}

void DataControlBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int side = height();
    for (QToolButton* b : {m_first, m_previous, m_next, m_last}) {
        b->setFixedWidth(side);
        b->setIconSize(QSize(side - 6, side - 6));
    }
    // Elided from the full text, not from the label's shortened one, so widening the bar brings
    // words back.
    showCaption(m_fullCaption);
}

void DataControlBar::showCaption(const QString& caption)
{
    m_fullCaption = caption;
    setAccessibleName(caption);
    // A bar narrower than its buttons would give a negative room. At 169 by 20 it is 169 - 80 - 6
    // = 83 pixels.
    const int room = qMax(0, width() - 4 * height() - 6);
    m_caption->setText(m_caption->fontMetrics().elidedText(caption, Qt::ElideRight, room));
    m_caption->setToolTip(caption);
}

} // namespace platform
