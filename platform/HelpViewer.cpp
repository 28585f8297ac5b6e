/*
 * Shows a help document in a non-modal window, at most one per owner, plus one for callers without
 * an owner. The window is found again by its object name among the owner's direct children, or
 * through a guarded pointer when there is no owner. Showing reuses that window or builds it, then
 * loads the file asked for or the built-in copy.
 */
#include "HelpViewer.h"

#include "DialogParts.h"
#include "Files.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Stays outside the namespace: Q_INIT_RESOURCE declares a function that must be found at global
// scope.
static void initHelpResource()
{
    Q_INIT_RESOURCE(HelpViewer);
}

namespace platform {

namespace {
// A help window opened without an owner.
QPointer<QDialog> ownerless;

const QString WindowName = u"HelpViewer"_s;

QDialog* helpWindow(QWidget* owner)
{
    if (!owner)
        return ownerless.data();
    return owner->findChild<QDialog*>(WindowName, Qt::FindDirectChildrenOnly);
}

// A window of its own with a title, the browser taking the focus, Escape and Close closing it.
QDialog* makeWindow(QWidget* owner)
{
    auto* w = new QDialog(owner, Qt::Window);
    w->setObjectName(WindowName);
    w->setWindowTitle(QCoreApplication::translate("HelpViewer", "Orvani Search Help"));
    w->setAccessibleName(w->windowTitle());
    w->setModal(false);
    auto* layout = new QVBoxLayout(w);
    auto* browser = new QTextBrowser(w);
    browser->setObjectName(u"helpBrowser"_s);
    browser->setAccessibleName(QCoreApplication::translate("HelpViewer", "Help text"));
    browser->setOpenExternalLinks(true);
    layout->addWidget(browser);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, w);
    buttons->setObjectName(u"helpButtons"_s);
    QObject::connect(buttons, &QDialogButtonBox::rejected, w, &QDialog::reject);
    layout->addWidget(buttons);
    w->setFocusProxy(browser);
    w->resize(720, 640);
    // With no parent to delete it, this window deletes itself on closing, and the QPointer then
    // turns null. An owned one is only hidden and can be shown again.
    if (!owner) {
        w->setAttribute(Qt::WA_DeleteOnClose);
        ownerless = w;
    }
    return w;
}
} // namespace

QUrl HelpViewer::builtInCopy()
{
    initHelpResource();
    return QUrl(u"qrc:/help/osearch.html"_s);
}

QUrl HelpViewer::resolve(const QString& helpFile)
{
    const QString found = Files::findCaseInsensitive(helpFile);
    // A directory of that name also falls through to the built-in copy.
    if (!found.isEmpty() && QFileInfo(found).isFile())
        return QUrl::fromLocalFile(QFileInfo(found).absoluteFilePath());
    return builtInCopy();
}

QTextBrowser* HelpViewer::window(QWidget* owner)
{
    QDialog* w = helpWindow(owner);
    return w ? w->findChild<QTextBrowser*>(u"helpBrowser"_s) : nullptr;
}

void HelpViewer::showContents(QWidget* owner, const QString& helpFile)
{
    QDialog* w = helpWindow(owner);
    if (!w)
        w = makeWindow(owner);
    QTextBrowser* browser = w->findChild<QTextBrowser*>(u"helpBrowser"_s);
    browser->setSource(resolve(helpFile));
    w->show();
    KeepOnScreen(w);
    w->raise();
    w->activateWindow();
    browser->setFocus(Qt::ActiveWindowFocusReason);
}

void HelpViewer::quit(QWidget* owner)
{
    QDialog* w = helpWindow(owner);
    if (!w)
        return;
    // For an ownerless window closing is enough, as it deletes itself; deleting it here too would
    // compete with that.
    w->close();
    if (owner)
        delete w;
}

} // namespace platform
