/*
 * Filters the events of a tab control and swallows a LayoutRequest when the control's size and its
 * tab bar's two size hints equal those stored at the last request let through.
 */
#include "TabRelayout.h"

#include <QEvent>
#include <QTabBar>
#include <QTabWidget>

namespace viewer {

TabRelayout::TabRelayout(QTabWidget* tabs) : QObject(tabs), m_tabs(tabs)
{
    tabs->installEventFilter(this);
}

bool TabRelayout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_tabs || event->type() != QEvent::LayoutRequest)
        return false;
    const QTabBar* bar = m_tabs->tabBar();
    const QSize size = m_tabs->size();
    const QSize hint = bar->sizeHint();
    const QSize minimum = bar->minimumSizeHint();
    if (m_laidOut && size == m_size && hint == m_barHint && minimum == m_barMinimum)
        return true; // the same layout again: nothing would move, all would be repainted
    // Until this is set, the first request passes whatever the sizes are.
    m_laidOut = true;
    m_size = size;
    m_barHint = hint;
    m_barMinimum = minimum;
    return false;
}

} // namespace viewer
