#include "TwipsFit.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStatusBar>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <climits>
#include <vector>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

// The pixels a control was placed at from its twips: the design that every fit starts from.
const char* const PlacedAt = "osearchPlacedAt";
// The window's own size as it was before its first fit.
const char* const DesignSize = "osearchDesignSize";
// The widest a help line has needed so far.
const char* const Widest = "osearchWidest";
// Controls that overlap by this many pixels or less still stand side by side.
constexpr int Touching = 3;
// A control this close to the window's edge is held to it: it keeps its distance when the window grows.
constexpr int Anchored = 10;

const QString FitterName = u"osearchTwipsFitter"_s;

// The width a line of a status bar needs for its whole text.
int lineNeeds(const QLabel* line)
{
    const int text =
        line->fontMetrics().size(Qt::TextShowMnemonic | Qt::TextExpandTabs, line->text()).width();
    return std::max(line->sizeHint().width(), text + line->width() - line->contentsRect().width());
}

bool cut(const QStatusBar* bar)
{
    for (const QLabel* line : bar->findChildren<QLabel*>())
        if (line->isVisible() && lineNeeds(line) > line->width())
            return true;
    return false;
}

// A help line given a longer text than it holds makes its window fit again.
class HelpLineFitter : public QObject
{
public:
    explicit HelpLineFitter(QStatusBar* bar) : QObject(bar) { bar->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // Cast only once it is known to be the bar: one that is going is a bar no more.
        if (watched != parent() || e->type() != QEvent::LayoutRequest)
            return QObject::eventFilter(watched, e);
        auto* bar = qobject_cast<QStatusBar*>(watched);
        if (bar && bar->isVisible() && bar->property(PlacedAt).isValid() && cut(bar))
            FitToText(bar->window());
        return QObject::eventFilter(watched, e);
    }
};

class Fitter : public QObject
{
public:
    explicit Fitter(QWidget* window) : QObject(window)
    {
        setObjectName(FitterName);
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        auto* window = static_cast<QWidget*>(parent());
        // Shown, or a control on it (or on a frame of it) told its parent that it needs another
        // size: a caption, a title or a font has changed.
        if ((e->type() == QEvent::Show && watched == window) ||
            (e->type() == QEvent::LayoutRequest && window->isVisible()))
            FitToText(window);
        return QObject::eventFilter(watched, e);
    }

    void watch(QWidget* parentOfPlaced)
    {
        if (parentOfPlaced && parentOfPlaced != parent() && !m_watched.contains(parentOfPlaced)) {
            m_watched.append(parentOfPlaced);
            parentOfPlaced->installEventFilter(this);
        }
    }

private:
    QList<QPointer<QWidget>> m_watched;
};

} // namespace

void RememberPlacement(QWidget* w)
{
    w->setProperty(PlacedAt, w->geometry());
    QWidget* window = w->window();
    if (window == w)
        return;
    auto* fitter = static_cast<Fitter*>(window->findChild<QObject*>(FitterName, Qt::FindDirectChildrenOnly));
    if (!fitter)
        fitter = new Fitter(window);
    fitter->watch(w->parentWidget());
    // Placed again while it is on the screen: what it moved past moves again too.
    if (window->isVisible())
        FitToText(window);
}

void FitWhenCut(QStatusBar* bar)
{
    new HelpLineFitter(bar);
}

namespace {

enum class Kind { Text, Fill, Frame, Other };

Kind kindOf(const QWidget* w)
{
    if (qobject_cast<const QGroupBox*>(w) || qobject_cast<const QTabWidget*>(w))
        return Kind::Frame;
    if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w) ||
        qobject_cast<const QComboBox*>(w))
        return Kind::Text;
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractScrollArea*>(w) ||
        qobject_cast<const QStatusBar*>(w))
        return Kind::Fill;
    return Kind::Other;
}

QSize textSize(const QWidget* w, const QString& text)
{
    return w->fontMetrics().size(Qt::TextShowMnemonic | Qt::TextExpandTabs, text);
}

// The room the style gives a control's text at the control's present size.
QRect textRoom(QWidget* w)
{
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        QStyle::SubElement room = QStyle::SE_PushButtonContents;
        if (qobject_cast<QCheckBox*>(b))
            room = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<QRadioButton*>(b))
            room = QStyle::SE_RadioButtonContents;
        return b->style()->subElementRect(room, &opt, b);
    }
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        return c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
    }
    return w->contentsRect();
}

// The room a style keeps around a button's caption: what it asks for beyond a large caption,
// where no least size of its own comes in. Invalid for a control of another kind.
QSize styleMargins(QAbstractButton* b)
{
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    QStyle::ContentsType type = QStyle::CT_PushButton;
    if (qobject_cast<QCheckBox*>(b))
        type = QStyle::CT_CheckBox;
    else if (qobject_cast<QRadioButton*>(b))
        type = QStyle::CT_RadioButton;
    else if (!qobject_cast<QPushButton*>(b))
        return {};
    if (auto* p = qobject_cast<QPushButton*>(b); p && (p->isDefault() || p->autoDefault()))
        opt.features |= QStyleOptionButton::AutoDefaultButton;
    constexpr int large = 1000;
    const QSize text = textSize(b, b->text()) + QSize(large, large);
    return b->style()->sizeFromContents(type, &opt, text, b) - text;
}

// What the control needs for its text with its own font, never less than it was placed at: the
// text's own size and the room around it that the style keeps. Where the text fits, nothing moves.
QSize needOf(QWidget* w, const QSize& placed)
{
    if (w->isHidden())
        return placed;
    const QSize chrome = w->size() - textRoom(w).size();
    const int line = w->fontMetrics().height();
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->wordWrap())
            return QSize(placed.width(), std::max(placed.height(), label->heightForWidth(placed.width())));
        // A label that names the box beside it keeps a gap to it, so that it does not run into it.
        const int gap = label->buddy() ? std::max(4, label->fontMetrics().averageCharWidth() / 2) : 0;
        return placed.expandedTo(textSize(label, label->text()) + chrome + QSize(gap, 0));
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        if (b->text().isEmpty())
            return placed;
        const QSize text = textSize(b, b->text()).expandedTo(QSize(0, line));
        // The room the style draws around a caption of this size (its margins, the frame, the
        // indicator), so that no caption touches its frame; the style's least button size is
        // not asked for, only what the caption needs.
        // Across: the style's margins; down, the room inside the frame is enough for a line.
        QSize need = text + chrome;
        if (const QSize margins = styleMargins(b); margins.isValid())
            need.setWidth(std::max(need.width(), text.width() + margins.width()));
        return placed.expandedTo(need);
    }
    if (auto* list = qobject_cast<QComboBox*>(w)) {
        // As high as its font, as wide as its longest entry.
        int widest = 0;
        for (int i = 0; i < list->count(); ++i)
            widest = std::max(widest, list->fontMetrics().horizontalAdvance(list->itemText(i)));
        return placed.expandedTo(QSize(widest + chrome.width(), line + chrome.height()));
    }
    if (qobject_cast<QLineEdit*>(w)) {
        const int frame = w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
        return QSize(placed.width(), std::max(placed.height(), line + 2 * frame));
    }
    if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        // Every tab in sight, without scroll arrows, and every page as its layout needs.
        const int frame = tabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tabs);
        return placed.expandedTo(tabs->minimumSizeHint())
            .expandedTo(QSize(tabs->tabBar()->sizeHint().width() + 2 * frame + 2, 0));
    }
    if (auto* frame = qobject_cast<QGroupBox*>(w)) {
        // Its title, where the style puts it in a frame wide enough for it, with as much room on
        // the right as on the left; what a layout in it holds.
        QStyleOptionGroupBox opt;
        opt.initFrom(frame);
        // Measured left to right: mirrored, the title would stand at the far end of this width.
        opt.direction = Qt::LeftToRight;
        opt.rect.setWidth(1 << 14);
        opt.text = frame->title();
        opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect title =
            frame->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, frame);
        const int titleNeeds =
            title.left() + std::max(title.width(), textSize(frame, frame->title()).width()) + title.left();
        QSize n = placed.expandedTo(QSize(titleNeeds, 0));
        if (frame->layout())
            n = n.expandedTo(frame->minimumSizeHint());
        return n;
    }
    if (qobject_cast<QStatusBar*>(w)) {
        // The widest line it has shown, so that the window does not shrink back between lines;
        // around a line the bar keeps the room it keeps now.
        QSize widest = w->property(Widest).toSize().expandedTo(placed);
        for (const QLabel* text : w->findChildren<QLabel*>())
            if (text->width() > 0)
                widest = widest.expandedTo(
                    QSize(lineNeeds(text) + w->width() - text->width(),
                          text->fontMetrics().height() + w->height() - text->contentsRect().height()));
        w->setProperty(Widest, widest);
        return widest;
    }
    return placed;
}

struct Node {
    QWidget* w = nullptr;
    QRect o;    // as placed
    QSize base; // its own need
    QSize n;    // its need with what it holds
    Kind kind = Kind::Other;
    int sx = 0, sy = 0;
    QRect r() const { return QRect(o.x() + sx, o.y() + sy, n.width(), n.height()); }
};

bool overlapY(const QRect& a, const QRect& b)
{
    return a.top() + Touching < b.bottom() && b.top() + Touching < a.bottom();
}
bool overlapX(const QRect& a, const QRect& b)
{
    return a.left() + Touching < b.right() && b.left() + Touching < a.right();
}
int rightOf(const QRect& r)
{
    return r.x() + r.width();
}
int bottomOf(const QRect& r)
{
    return r.y() + r.height();
}

// Shifts along one axis: whatever stands after a control on its row (or below it in its column)
// moves by as much as that control grew and moved; controls that started on one line stay on
// it, and what a frame holds moves with the frame.
// What a frame holds starts below its title: insets[f] for frame f, floor for every control of a
// parent that is itself a frame.
template <class Start, class End, class Grow, class Across, class Shift>
void relax(std::vector<Node>& nodes, Start start, End end, Grow grow, Across across, Shift shift,
           const std::vector<std::vector<int>>& inside, const std::vector<int>& insets, int floor)
{
    for (int round = 0; round < 50; ++round) {
        bool changed = false;
        const auto raise = [&](Node& j, int to) {
            if (to > shift(j)) {
                shift(j) = to;
                changed = true;
            }
        };
        for (Node& j : nodes)
            raise(j, floor);
        for (Node& j : nodes)
            for (Node& i : nodes)
                if (&i != &j && start(i.o) < start(j.o) && end(i.o) <= start(j.o) + Touching &&
                    across(i.o, j.o))
                    raise(j, shift(i) + std::max(0, grow(i)));
        for (Node& j : nodes)
            for (Node& i : nodes)
                if (&i != &j && std::abs(start(i.o) - start(j.o)) <= 1)
                    raise(j, shift(i));
        for (std::size_t f = 0; f < nodes.size(); ++f)
            for (const int c : inside[f])
                raise(nodes[std::size_t(c)], shift(nodes[f]) + insets[f]);
        if (!changed)
            return;
    }
}

// Fits the placed children of one parent to their texts; returns the size the parent needs, from
// its own size as designed.
// How far below a frame's top its title ends; what stands a few pixels into the title's lower
// edge, where only descenders reach, does not cut it.
int belowTitle(QWidget* w)
{
    auto* frame = qobject_cast<QGroupBox*>(w);
    if (!frame || frame->title().isEmpty())
        return 0;
    QStyleOptionGroupBox opt;
    opt.initFrom(frame);
    opt.text = frame->title();
    opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect title =
        frame->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, frame);
    return std::max(0, bottomOf(title) - Touching);
}

QSize fitChildren(QWidget* parent, const QList<QWidget*>& children, const QSize& design,
                  const QHash<QWidget*, QSize>& held, bool growRightward)
{
    std::vector<Node> nodes;
    for (QWidget* w : children) {
        Node n;
        n.w = w;
        n.o = w->property(PlacedAt).toRect();
        if (!growRightward) // mirrored: controls grow and move towards the left
            n.o.moveLeft(design.width() - rightOf(n.o));
        n.kind = kindOf(w);
        n.base = needOf(w, n.o.size()).expandedTo(held.value(w));
        n.n = n.base;
        nodes.push_back(n);
    }
    // What each frame holds: the siblings drawn over it.
    std::vector<std::vector<int>> inside(nodes.size());
    for (std::size_t f = 0; f < nodes.size(); ++f)
        if (nodes[f].kind == Kind::Frame)
            for (std::size_t c = 0; c < nodes.size(); ++c)
                if (c != f && nodes[f].o.contains(nodes[c].o) && nodes[f].o != nodes[c].o)
                    inside[f].push_back(int(c));
    std::vector<int> insets(nodes.size(), 0), noInsets(nodes.size(), 0);
    for (std::size_t f = 0; f < nodes.size(); ++f) {
        int top = INT_MAX;
        for (const int c : inside[f])
            top = std::min(top, nodes[std::size_t(c)].o.y() - nodes[f].o.y());
        if (top != INT_MAX)
            insets[f] = std::max(0, belowTitle(nodes[f].w) - top);
    }
    int floor = 0;
    if (const int title = belowTitle(parent); title > 0) {
        int top = INT_MAX;
        for (const Node& k : nodes)
            top = std::min(top, k.o.y());
        floor = top == INT_MAX ? 0 : std::max(0, title - top);
    }

    for (int round = 0; round < 6; ++round) {
        // A frame takes in what it holds, with the room it left around it.
        bool grew = false;
        for (std::size_t f = 0; f < nodes.size(); ++f) {
            if (inside[f].empty())
                continue;
            Node& frame = nodes[f];
            int farRight = 0, farBottom = 0, newRight = 0, newBottom = 0;
            for (const int c : inside[f]) {
                const Node& k = nodes[std::size_t(c)];
                farRight = std::max(farRight, rightOf(k.o));
                farBottom = std::max(farBottom, bottomOf(k.o));
                newRight = std::max(newRight, rightOf(k.r()));
                newBottom = std::max(newBottom, bottomOf(k.r()));
            }
            const QRect fr = frame.r();
            const QSize want(newRight + (rightOf(frame.o) - farRight) - fr.x(),
                             newBottom + (bottomOf(frame.o) - farBottom) - fr.y());
            const QSize n = frame.base.expandedTo(want);
            if (n != frame.n) {
                frame.n = n;
                grew = true;
            }
        }
        relax(
            nodes, [](const QRect& r) { return r.x(); }, rightOf,
            [](const Node& k) { return k.n.width() - k.o.width(); }, overlapY,
            [](Node& k) -> int& { return k.sx; }, inside, noInsets, 0);
        relax(
            nodes, [](const QRect& r) { return r.y(); }, bottomOf,
            [](const Node& k) { return k.n.height() - k.o.height(); }, overlapX,
            [](Node& k) -> int& { return k.sy; }, inside, insets, floor);
        if (!grew && round > 0)
            break;
    }

    // The parent grows to hold it all: a control held to its edge keeps its distance to it, the
    // others keep the narrowest margin the design left.
    int farRight = 0, farBottom = 0;
    for (const Node& k : nodes) {
        farRight = std::max(farRight, rightOf(k.o));
        farBottom = std::max(farBottom, bottomOf(k.o));
    }
    const int marginRight = std::max(0, design.width() - farRight);
    const int marginBottom = std::max(0, design.height() - farBottom);
    int width = design.width(), height = design.height();
    for (const Node& k : nodes) {
        const int toRight = design.width() - rightOf(k.o);
        const int toBottom = design.height() - bottomOf(k.o);
        width = std::max(width, rightOf(k.r()) + (toRight <= Anchored ? std::max(0, toRight) : marginRight));
        height =
            std::max(height, bottomOf(k.r()) + (toBottom <= Anchored ? std::max(0, toBottom) : marginBottom));
    }
    if (!growRightward)
        width = design.width();

    for (Node& k : nodes) {
        QRect r = k.r();
        const int toRight = design.width() - rightOf(k.o);
        const int toBottom = design.height() - bottomOf(k.o);
        // Boxes, lists and frames that reached the edge stretch with it; a status line stays at the foot.
        if (toRight <= Anchored && toRight >= 0 && (k.kind == Kind::Fill || k.kind == Kind::Frame))
            r.setRight(std::max(r.right(), width - toRight - 1));
        if (qobject_cast<QStatusBar*>(k.w) && toBottom <= Anchored && toBottom >= 0)
            r.moveTop(std::max(r.top(), height - toBottom - r.height()));
        if (!growRightward)
            r.moveLeft(design.width() - rightOf(r));
        // Right to left, the design is read in a mirror: what stood on the left stands on the right.
        if (parent->isRightToLeft())
            r.moveLeft(width - rightOf(r));
        if (r != k.w->geometry())
            k.w->setGeometry(r);
    }
    return QSize(width, height);
}

int depth(const QWidget* w)
{
    int d = 0;
    for (; w; w = w->parentWidget())
        ++d;
    return d;
}

} // namespace

void FitToText(QWidget* window)
{
    // Placing the controls asks for no fit of its own.
    static bool fitting = false;
    if (!window || fitting)
        return;
    fitting = true;
    const auto done = qScopeGuard([] { fitting = false; });
    window->ensurePolished();
    // The placed controls by the parent they lie on, the deepest parents first, so that a
    // placed frame knows what its own controls need before its neighbours are moved.
    QHash<QWidget*, QList<QWidget*>> byParent;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->property(PlacedAt).isValid() && w->parentWidget())
            byParent[w->parentWidget()].append(w);
    QList<QWidget*> parents = byParent.keys();
    std::sort(parents.begin(), parents.end(),
              [](const QWidget* a, const QWidget* b) { return depth(a) > depth(b); });

    if (!window->property(DesignSize).isValid())
        window->setProperty(DesignSize, window->size());
    const bool fullScreen = window->isMaximized() || window->isFullScreen();
    QHash<QWidget*, QSize> held;
    QSize windowNeeds = window->property(DesignSize).toSize();
    for (QWidget* p : parents) {
        const bool placed = p->property(PlacedAt).isValid();
        const QSize design = p == window ? window->property(DesignSize).toSize()
                             : placed    ? p->property(PlacedAt).toRect().size()
                                         : p->size();
        const QSize needs = fitChildren(p, byParent.value(p), design, held, !fullScreen);
        if (p == window)
            windowNeeds = needs;
        else if (placed)
            held.insert(p, needs);
    }
    if (fullScreen || windowNeeds == window->size())
        return;
    const QPoint centre = window->frameGeometry().center();
    const bool fixed = window->minimumSize() == window->maximumSize();
    if (fixed)
        window->setFixedSize(windowNeeds);
    else
        window->resize(windowNeeds.expandedTo(window->minimumSize()));
    // Grown about its centre, as it was placed.
    window->move(window->pos() + centre - window->frameGeometry().center());
    KeepOnScreen(window);
}

void KeepOnScreen(QWidget* window)
{
    if (!window || window->isMaximized() || window->isFullScreen())
        return;
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    QRect frame = window->frameGeometry();
    if (room.contains(frame))
        return;
    const QSize margins = frame.size() - window->size();
    if (frame.width() > room.width() || frame.height() > room.height()) {
        // A window of a fixed size is only moved: shrunk, it would cut what it holds.
        if (window->minimumSize() != window->maximumSize()) {
            window->resize(
                (room.size() - margins).boundedTo(window->size()).expandedTo(window->minimumSize()));
            frame = window->frameGeometry();
        }
    }
    const int x = std::clamp(frame.x(), room.left(), std::max(room.left(), room.right() + 1 - frame.width()));
    const int y = std::clamp(frame.y(), room.top(), std::max(room.top(), room.bottom() + 1 - frame.height()));
    window->move(window->pos() + QPoint(x, y) - frame.topLeft());
}

} // namespace platform
