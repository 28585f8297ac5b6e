// The View zoom of the page and the note box: Ctrl+plus, Ctrl+minus, Ctrl+0 and Ctrl with the
// wheel, in steps, kept in the settings; the sizes of the Options stay as the reader set them.

#include "frmMain.h"

#include "RichTextView.h"
#include "Zoom.h"

#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

void frmMain::buildZoomCommands()
{
    // A menu of its own after the system's, before Help.
    QMenu* view = menuBar()->addMenu(tr("&View"));
    view->setObjectName(u"mnuViewMenu"_s);
    m_mnuZoomIn = addCommand(view, tr("Zoom &In"), u"mnuZoomIn"_s, QKeySequence(Qt::CTRL | Qt::Key_Plus));
    // Ctrl with the key that has + on it, whether or not Shift is down.
    m_mnuZoomIn->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal),
                               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Plus)});
    m_mnuZoomOut = addCommand(view, tr("Zoom &Out"), u"mnuZoomOut"_s, QKeySequence(Qt::CTRL | Qt::Key_Minus));
    m_mnuZoomReset =
        addCommand(view, tr("&Actual Size"), u"mnuZoomReset"_s, QKeySequence(Qt::CTRL | Qt::Key_0));
    connect(m_mnuZoomIn, &QAction::triggered, this, [this] { setZoomStep(zoomStep() + 1); });
    connect(m_mnuZoomOut, &QAction::triggered, this, [this] { setZoomStep(zoomStep() - 1); });
    connect(m_mnuZoomReset, &QAction::triggered, this, [this] { setZoomStep(0); });
    updateZoomCommands();
}

int frmMain::zoomStep() const
{
    return m_state.Settings.ZoomStep;
}

void frmMain::setZoomStep(int step)
{
    step = modMain::ClampZoomStep(step);
    if (step == m_state.Settings.ZoomStep)
        return;
    m_state.Settings.ZoomStep = step;
    updateZoomCommands();
    if (MainLoading || m_unloaded)
        return;
    restyle();
    relayout();
}

void frmMain::updateZoomCommands()
{
    if (!m_mnuZoomIn)
        return;
    m_mnuZoomIn->setEnabled(zoomStep() < modMain::MaxZoomStep);
    m_mnuZoomOut->setEnabled(zoomStep() > modMain::MinZoomStep);
    m_mnuZoomReset->setEnabled(zoomStep() != 0);
}

bool frmMain::zoomByWheel(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    auto* wheel = static_cast<QWheelEvent*>(event);
    if (!(wheel->modifiers() & Qt::ControlModifier))
        return false;
    bool over = false;
    for (int i = 0; i < N; ++i)
        over = over || watched == txtholytext(i)->viewport() || watched == txtNote(i)->viewport();
    if (!over)
        return false;
    // A notch of the wheel is a step; a touchpad's small moves add up to one.
    m_wheelZoom += wheel->angleDelta().y();
    const int steps = m_wheelZoom / QWheelEvent::DefaultDeltasPerStep;
    m_wheelZoom -= steps * QWheelEvent::DefaultDeltasPerStep;
    if (steps != 0)
        setZoomStep(zoomStep() + steps);
    wheel->accept();
    return true;
}
