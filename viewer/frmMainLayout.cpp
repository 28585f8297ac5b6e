// SPDX-License-Identifier: GPL-2.0-or-later
// The load sequence, the layout of the window and the looks of its texts.

#include "frmMain.h"

#include "CollectionTab.h"
#include "DataControl.h"
#include "DataControlBar.h"
#include "RichTextView.h"
#include "Twips.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QWindowStateChangeEvent>
#include <cmath>

using namespace Qt::StringLiterals;
namespace Twips = platform::Twips;
using viewer::TwipsRect;

void frmMain::Form_Load()
{
    using modMain::ShowProgress;
    MainLoading = true;
    modMain::ShowWorking();
    QCoreApplication::processEvents();

    ShowProgress(tr("Assigning Settings"), 30);
    modMain::RestoreMainWindow(m_state, this);

    ShowProgress(tr("Loading Databases"), 65);
    LoadDatabases();

    ShowProgress(tr("Assigning Values"), 70);
    m_state.SetFoundMode(false);

    ShowProgress(tr("Creating Screen"), 80);
    MainLoading = false;
    NotesHidden = true;
    ScreenSetup();

    ShowProgress(tr("Data Control Inits"), 85);
    MoveDataControl(0);

    ShowProgress(tr("Coloring Text"), 95);
    ColorText();

    modMain::UnloadWorking();

    // Tab 0 is current from the start, so no change of tab would ever report its store
    // missing: the program cannot run without it and says so now.
    CheckDataBaseExistance();
    if (!m_unloaded) {
        reopenLastPlaces();
        startHistory();
        loadBookmarks();
    }
}

void frmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

void frmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The frame is known once shown: the status bar is not to fall below the screen's foot.
    if (!m_keptOnScreen && !isMaximized() && !isFullScreen()) {
        m_keptOnScreen = true;
        modMain::KeepMainWindowOnScreen(this);
    }
}

void frmMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        // Restoring does not always change the size, yet the window was left alone meanwhile.
        if ((change->oldState() & Qt::WindowMinimized) && !isMinimized())
            Form_Resize();
    }
    // Another desktop palette: the page, the note and the words drawn in its colours where the
    // reader kept the defaults.
    if (event->type() == QEvent::ApplicationPaletteChange && !MainLoading && !m_unloaded)
        restyle();
    // Right to left (or back) the window is read in a mirror: everything placed again.
    if (event->type() == QEvent::LayoutDirectionChange && !MainLoading && !m_unloaded)
        Form_Resize();
}

void frmMain::Form_Resize()
{
    if (m_inResize || m_unloaded)
        return;
    if (isMinimized())
        return;
    m_inResize = true;
    const QRect frame = frameGeometry();
    const QSize margins = frame.size() - size();
    const double widthTwips = Twips::fromPixelsX(frame.width());
    const double heightTwips = Twips::fromPixelsY(frame.height());
    QSize wanted = size();
    // The outer size is kept at 1000 twips at least; the frame is part of it.
    if (widthTwips < viewer::MinimumWindowSize)
        wanted.setWidth(int(std::ceil(viewer::SnapToMinimum(widthTwips) / Twips::perPixelX())) -
                        margins.width());
    if (heightTwips < viewer::MinimumWindowSize)
        wanted.setHeight(int(std::ceil(viewer::SnapToMinimum(heightTwips) / Twips::perPixelY())) -
                         margins.height());
    if (wanted != size())
        resize(wanted);
    QCoreApplication::processEvents();
    m_inResize = false;
    MainFormResize();
}

namespace {
// The layout is worked out left to right; in a right-to-left parent each box stands as far from
// its right edge as it would from its left.
QRect visualIn(const QWidget* w, const QRect& r)
{
    const QWidget* parent = w->parentWidget();
    return parent ? QStyle::visualRect(parent->layoutDirection(), parent->rect(), r) : r;
}
} // namespace

TwipsRect frmMain::rectTwips(const QWidget* w) const
{
    const QRect g = visualIn(w, w->geometry());
    return {Twips::fromPixelsX(g.x()), Twips::fromPixelsY(g.y()), Twips::fromPixelsX(g.width()),
            Twips::fromPixelsY(g.height())};
}

void frmMain::placeTwips(QWidget* w, const TwipsRect& r)
{
    // Edges are rounded, not sizes, so that boxes that meet in twips meet in pixels.
    const int left = Twips::toPixelsX(r.left);
    const int top = Twips::toPixelsY(r.top);
    const int right = Twips::toPixelsX(r.right());
    const int bottom = Twips::toPixelsY(r.bottom());
    w->setGeometry(visualIn(w, QRect(left, top, qMax(0, right - left), qMax(0, bottom - top))));
}

void frmMain::MainFormResize()
{
    SetBusyPointer(true);
    if (MainLoading)
        return;

    const int t = m_tabMain->currentIndex();
    const QString caption = windowTitle();
    setWindowTitle(tr("Resizing Tab control..."));
    m_tabMain->hide();

    viewer::LayoutInput in;
    const QRect frame = frameGeometry();
    in.windowWidth = Twips::fromPixelsX(frame.width());
    in.windowHeight = Twips::fromPixelsY(frame.height());
    in.twipsPerPixelX = Twips::perPixelX();
    in.twipsPerPixelY = Twips::perPixelY();
    // The row's height as drawn; it grows below where a caption needs it.
    in.buttonHeight = viewer::LayoutInput().buttonHeight;
    // The navigation bars are as wide as the longest caption of a loaded collection needs.
    int barWidth = dataBar(0)->width();
    for (int i = 0; i < N; ++i)
        if (m_state.DbLoaded(i))
            barWidth = std::max(barWidth, dataBar(i)->widthForCaption());
    if (barWidth != dataBar(0)->width())
        for (viewer::CollectionTab* tab : m_tabs)
            tab->bar()->resize(barWidth, tab->bar()->height());
    in.dataWidth = rectTwips(dataBar(0)).width;
    in.dataHeight = rectTwips(dataBar(0)).height;
    in.noteHeight = modMain::ValueNumber(m_state.Settings.NoteHeight);
    in.notesHidden = NotesHidden;
    if (layout())
        layout()->activate();
    in.chromeHeight = Twips::fromPixelsY(frame.height() - m_client->height());
    viewer::MainLayout l = viewer::ComputeMainLayout(in);
    // The button row grows where its captions, wrapped, would not fit at the font in use.
    if (l.fits) {
        const double needed = Twips::fromPixelsY(buttonRowHeightFor(Twips::toPixelsX(l.cmdMain[0].width)));
        if (needed > in.buttonHeight) {
            viewer::LayoutInput grown = in;
            grown.buttonHeight = needed;
            // Only while the page keeps a few lines; a window smaller still keeps the row as
            // drawn, its captions in a smaller type.
            const viewer::MainLayout g = viewer::ComputeMainLayout(grown);
            if (g.fits && g.page.height >= Twips::fromPixelsY(3 * txtholytext(0)->fontMetrics().height())) {
                in = grown;
                l = g;
            }
        }
    }

    if (l.fits) {
        placeTwips(m_tabMain, l.tabMain);
        for (int k = 0; k < viewer::ButtonCount; ++k)
            placeTwips(m_cmdMain[k], l.cmdMain[k]);

        setWindowTitle(tr("Repositioning Data Control..."));
        for (int i = 0; i < N; ++i) {
            if (!m_state.DbLoaded(i))
                continue;
            txtNote(i)->hide();
            txtholytext(i)->hide();
            setWindowTitle(viewer::RepositioningCaption(i));
            placeTwips(txtholytext(i), l.page);
            tab(i).setRightMargin(l.rightMargin, i == t);
            MoveDataControl(t);
            if (l.noteShown)
                placeTwips(txtNote(i), l.note);
        }
    }

    setWindowTitle(caption);
    m_tabMain->setGeometry(visualIn(m_tabMain, QRect(QPoint(0, 0), m_tabMain->size())));
    m_tabMain->show();
    // A collection without its store keeps its page view out of sight.
    if (t >= 0 && m_state.DbLoaded(t)) {
        tab(t).applyPendingLayout();
        txtholytext(t)->show();
        if (!NotesHidden)
            txtNote(t)->show();
    }

    const double panelWidth = rectTwips(m_tabMain).width - rectTwips(dataBar(0)).width - 500;
    const QRect panel = visualIn(m_pnlPage, m_pnlPage->geometry());
    m_pnlPage->setGeometry(
        visualIn(m_pnlPage, QRect(panel.topLeft(), QSize(qMax(0, Twips::toPixelsX(panelWidth)),
                                                         std::max(Twips::toPixelsY(viewer::PageCaptionHeight),
                                                                  m_pnlPage->sizeHint().height())))));
    SetBusyPointer(false);
}

void frmMain::MoveDataControl(int n)
{
    if (n < 0 || n >= N || !m_state.DbLoaded(n))
        return;
    for (viewer::CollectionTab* tab : m_tabs)
        tab->bar()->hide();

    const TwipsRect bar0 = rectTwips(dataBar(0));
    const TwipsRect place =
        viewer::PlaceDataControl(rectTwips(m_tabMain).height, Twips::perPixelY(), bar0.width, bar0.height);
    placeTwips(dataBar(n), place);

    const int t = m_tabMain->currentIndex();
    const TwipsRect current = (t == n || t < 0) ? place : rectTwips(dataBar(t));
    const QPoint panelAt(Twips::toPixelsX(current.left + current.width + 70), Twips::toPixelsY(current.top));
    m_pnlPage->setGeometry(visualIn(m_pnlPage, QRect(panelAt, m_pnlPage->size())));
    dataBar(n)->show();
}

void frmMain::ScreenSetup()
{
    MainFormResize();
    FormatText();
}

void frmMain::FormatText()
{
    QCoreApplication::processEvents();
    for (int i = 0; i < N; ++i)
        if (m_state.DbLoaded(i))
            tab(i).applyStyles(m_state.Settings);
}

void frmMain::ColorText()
{
    const int t = m_tabMain->currentIndex();
    if (t < 0 || !m_state.FoundMode(t))
        return;
    SetBusyPointer(true);
    tab(t).highlightWords(m_state.SearchWord(), m_state.SearchWordWhole(), m_state.Settings);
    SetBusyPointer(false);
}

void frmMain::releasePageViews()
{
    if (m_pageViewHolds == 0 || --m_pageViewHolds > 0)
        return;
    for (viewer::CollectionTab* tab : m_tabs)
        tab->showStaleRecord();
}
