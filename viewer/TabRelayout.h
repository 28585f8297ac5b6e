// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A tab control lays out its tab strip and pages again, and then repaints itself whole, on
// every layout request it gets. The page views, note boxes, navigation bars and page caption
// lie over the tab control as children of their own, outside its layout, yet each of them asks
// it whenever it is shown, hidden or given a caption of another length: on every page change.

#include <QObject>
#include <QSize>

class QTabWidget;

namespace viewer {

// Lets a layout request through to the tab control only when what its layout is made from
// (its size and the size its tab strip asks for) changed since the last one.
class TabRelayout : public QObject
{
public:
    explicit TabRelayout(QTabWidget* tabs);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTabWidget* m_tabs;
    QSize m_size;
    QSize m_barHint;
    QSize m_barMinimum;
    bool m_laidOut = false;
};

} // namespace viewer
