/*
 * Keeps at most one progress window, made on first need by ShowWorking or ShowProgress and
 * destroyed by UnloadWorking. The functions share it through one guarded pointer, so after an
 * unload the next call builds a fresh window with the bar at 0.
 */
#include "frmWorking.h"

#include "Twips.h"
#include "modMain.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

using namespace Qt::StringLiterals;
namespace Twips = platform::Twips;

namespace {
// QPointer turns null by itself when the window is deleted, so load never hands out a dead one.
QPointer<frmWorking> loaded;

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(Twips::toPixelsX(left), Twips::toPixelsY(top), Twips::toPixelsX(width),
                 Twips::toPixelsY(height));
}

frmWorking* load()
{
    if (!loaded)
        loaded = new frmWorking;
    return loaded;
}
} // namespace

frmWorking::frmWorking(QWidget* parent)
    // A tool window has no taskbar entry; without the system menu hint there is no close box.
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(u"frmWorking"_s);
    setWindowTitle(tr("Working..."));
    setAccessibleName(tr("Working..."));
    setModal(false);
    setFixedSize(Twips::toPixelsX(3765), Twips::toPixelsY(1185));

    lblWorking = new QLabel(tr("One Moment Please..."), this);
    lblWorking->setObjectName(u"lblWorking"_s);
    lblWorking->setGeometry(twipsRect(240, 240, 3375, 375));
    QFont font(u"MS Sans Serif"_s);
    font.setPointSizeF(13.5);
    lblWorking->setFont(font);

    pbWorking = new QProgressBar(this);
    pbWorking->setObjectName(u"pbWorking"_s);
    pbWorking->setAccessibleName(tr("Progress"));
    pbWorking->setGeometry(twipsRect(120, 840, 3495, 255));
    // QProgressBar ignores a value outside this range, so a caller passing 120 leaves the bar
    // where it was.
    pbWorking->setRange(0, 100);
    pbWorking->setValue(0);
    pbWorking->setTextVisible(false);

    // Must follow setFixedSize, since centring uses the window's current size.
    modMain::CenterForm(this);
}

namespace modMain {

frmWorking* WorkingWindow()
{
    return loaded.data();
}

void ShowWorking()
{
    frmWorking* form = load();
    form->show();
    form->raise();
}

void UnloadWorking()
{
    // Harmless when nothing is loaded. The window goes at once, so pointers from WorkingWindow
    // must not be used afterwards.
    delete loaded.data();
}

void ShowProgress(const QString& message, int value)
{
    // Feeding a window that is not loaded loads it, hidden, as the caller has not shown it.
    frmWorking* form = load();
    form->pbWorking->setValue(value);
    form->lblWorking->setText(message);
    // Handling events lets the window repaint, but also runs other pending events inside this
    // call, so callers must allow for re-entry. The form is not touched afterwards, as such an
    // event may unload it.
    if (value < 50)
        QCoreApplication::processEvents();
}

} // namespace modMain
