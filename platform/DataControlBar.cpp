/*
 * Builds a row of four arrow buttons around a caption and turns clicks into moves of a data
 * control's record set. The click slots all go through guarded(), which does nothing without an
 * open control and swallows a StoreError. Captions arrive from the control's signal at
 * showCaption(), which keeps the full text in m_fullCaption and shows as much of it as fits; a
 * resize runs it again, because the room depends on both width and height. The arrow icons hold
 * fixed colours, so changeEvent() draws them anew when the palette, style or direction changes.
 */
#include "DataControlBar.h"

#include "DataControl.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QStyle>
#include <QToolButton>

#include <cmath>

using namespace Qt::StringLiterals;

namespace platform {

namespace {
enum Arrow { First, Previous, Next, Last };

// The arrows drawn in the button text's colour of the palette in use, so that they stand out on a
// dark desktop as on a light one (the style's media pixmaps are dark on any). Right to left the
// bar reads in a mirror, and so do its arrows: First points to the right, where the row begins.
QPixmap arrowPixmap(Arrow arrow, const QColor& color, Qt::LayoutDirection direction)
{
    constexpr int side = 64;
    QPixmap pm(side, side);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    const bool back = arrow == First || arrow == Previous;
    // The forward triangle mirrors the backward one in the 64 pixel square: tip 64 - 14 = 50, base
    // 64 - 46 = 18.
    const qreal tip = back ? 14 : 50, base = back ? 46 : 18;
    p.drawPolygon(QPolygonF{QPointF(tip, 32), QPointF(base, 12), QPointF(base, 52)});
    // The bar touches the tip of its triangle: x 8 to 14 for First, 50 to 56 for Last.
    if (arrow == First)
        p.drawRect(QRectF(8, 12, 6, 40));
    else if (arrow == Last)
        p.drawRect(QRectF(50, 12, 6, 40));
    // Painting has to end before pm is copied or transformed below; p would otherwise still be
    // active on it.
    p.end();
    return direction == Qt::RightToLeft ? pm.transformed(QTransform::fromScale(-1, 1)) : pm;
}

// The disabled state gets a pixmap of its own in the palette's disabled text colour, or Qt would
// derive one from the normal pixmap.
QIcon arrowIcon(Arrow arrow, const QWidget* button)
{
    const QPalette& palette = button->palette();
    const Qt::LayoutDirection direction = button->layoutDirection();
    QIcon icon;
    icon.addPixmap(arrowPixmap(arrow, palette.color(QPalette::Active, QPalette::ButtonText), direction),
                   QIcon::Normal);
    icon.addPixmap(arrowPixmap(arrow, palette.color(QPalette::Disabled, QPalette::ButtonText), direction),
                   QIcon::Disabled);
    return icon;
}

QToolButton* makeButton(QWidget* parent, Arrow arrow, const QString& name, const QString& objectName)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(objectName);
    b->setIcon(arrowIcon(arrow, b));
    b->setAccessibleName(name);
    b->setToolTip(name);
    b->setAutoRaise(false);
    b->setFocusPolicy(Qt::TabFocus);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    return b;
}

// An error ends the whole move, not one step of it: when rs.movePrevious() throws, the bof() test
// after it is skipped as well.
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
    m_first = makeButton(this, First, tr("First"), u"first"_s);
    m_previous = makeButton(this, Previous, tr("Previous"), u"previous"_s);
    m_next = makeButton(this, Next, tr("Next"), u"next"_s);
    m_last = makeButton(this, Last, tr("Last"), u"last"_s);

    m_caption = new QLabel(this);
    m_caption->setObjectName(u"caption"_s);
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setFrameShape(QFrame::StyledPanel);
    // Ignored across, so that the length of the text neither widens the bar nor sets a minimum
    // width for it.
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

    // The signal tells of later changes, so the present caption is fetched once here. Without a
    // control the caption stays empty and the buttons do nothing.
    if (m_control) {
        connect(m_control, &DataControl::captionChanged, this, &DataControlBar::showCaption);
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
    // Rounded up so that showCaption() finds enough room: at height 20 a text 70.2 pixels wide
    // gives 80 + 6 + 71 = 157, and showCaption() then has 157 - 86 = 71.
    return 4 * height() + 6 + int(std::ceil(text));
}

void DataControlBar::moveFirst()
{
    guarded(m_control, [](Recordset& rs) { rs.moveFirst(); });
}

void DataControlBar::movePrevious()
{
    // Stepping back from the first record lands before it, where there is no current record;
    // moveFirst() returns to the first. moveNext() does the same at the other end.
    guarded(m_control, [](Recordset& rs) {
        rs.movePrevious();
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
        // With keys "Ctrl+N" the tip reads "Next page (Ctrl+N)"; without keys the name stands
        // alone. Both values go into one arg() call, so a percent sign in the name is not taken
        // for a place marker.
        return keys.isEmpty() ? name : DataControlBar::tr("%1 (%2)").arg(name, keys);
    };
    m_first->setToolTip(tip(tr("First page"), first));
    m_previous->setToolTip(tip(tr("Previous page"), previous));
    m_next->setToolTip(tip(tr("Next page"), next));
    m_last->setToolTip(tip(tr("Last page"), last));
}

QSize DataControlBar::sizeHint() const
{
    return {169, 20};
}

void DataControlBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int side = height();
    // Keeps the buttons square: at height 20 each is 20 wide with a 14 pixel icon. This has to
    // match the 4 * height() that the caption's room is reckoned with.
    for (QToolButton* b : {m_first, m_previous, m_next, m_last}) {
        b->setFixedWidth(side);
        b->setIconSize(QSize(side - 6, side - 6));
    }
    showCaption(m_fullCaption);
}

void DataControlBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The desktop's palette changed (a dark theme chosen), or the direction: the arrows follow it.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange ||
        event->type() == QEvent::StyleChange || event->type() == QEvent::LayoutDirectionChange) {
        const Arrow arrows[4] = {First, Previous, Next, Last};
        QToolButton* buttons[4] = {m_first, m_previous, m_next, m_last};
        for (int k = 0; k < 4; ++k)
            buttons[k]->setIcon(arrowIcon(arrows[k], buttons[k]));
    }
}

void DataControlBar::showCaption(const QString& caption)
{
    // resizeEvent() passes m_fullCaption itself, so this may be a self-assignment, which QString
    // bears. Keeping the uncut text lets a wider bar show more of it again.
    m_fullCaption = caption;
    setAccessibleName(caption);
    // Reckoned from the bar's own size rather than the label's, so it does not matter whether the
    // layout has placed the label yet. At 169 by 20 the room is 169 - 80 - 6 = 83; a bar too
    // narrow for its buttons gives 0 instead of a negative width.
    const int room = qMax(0, width() - 4 * height() - 6);
    m_caption->setText(m_caption->fontMetrics().elidedText(caption, Qt::ElideRight, room));
    m_caption->setToolTip(caption);
}

} // namespace platform
