/*
 * Shows the HTML help in a text browser window, one per owner, which later calls reuse.
 * showContents looks for a window, builds one if there is none, then loads the address that
 * resolve picks.
 */
#include "HelpViewer.h"

#include "DialogParts.h"
#include "Files.h"

#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>

using namespace Qt::StringLiterals;

// Q_INIT_RESOURCE has to be used outside any namespace, so this wrapper stands at file level.
static void initHelpResource()
{
    Q_INIT_RESOURCE(HelpViewer);
}

namespace platform {

namespace {
// A help window opened without an owner.
QPointer<QTextBrowser> ownerless;

const QString WindowName = u"HelpViewer"_s;
} // namespace

QUrl HelpViewer::builtInCopy()
{
    initHelpResource();
    return QUrl(u"qrc:/help/osearch.html"_s);
}

QUrl HelpViewer::resolve(const QString& helpFile)
{
    const QString found = Files::findCaseInsensitive(helpFile);
    if (!found.isEmpty() && QFileInfo(found).isFile())
        return QUrl::fromLocalFile(QFileInfo(found).absoluteFilePath());
    return builtInCopy();
}

QTextBrowser* HelpViewer::window(QWidget* owner)
{
    if (!owner)
        return ownerless.data();
    return owner->findChild<QTextBrowser*>(WindowName, Qt::FindDirectChildrenOnly);
}

void HelpViewer::showContents(QWidget* owner, const QString& helpFile)
{
    QTextBrowser* browser = window(owner);
    if (!browser) {
        browser = new QTextBrowser(owner);
        browser->setWindowFlags(Qt::Window);
        browser->setObjectName(WindowName);
        browser->setAccessibleName(u"Help"_s);
        browser->setWindowTitle(u"Orvani Search Help"_s);
        browser->setOpenExternalLinks(true);
        browser->resize(720, 640);
        if (!owner) {
            // With no owner to delete it, the window deletes itself on close; the QPointer then
            // turns null and the next call builds a new one.
            browser->setAttribute(Qt::WA_DeleteOnClose);
            ownerless = browser;
        }
    }
    browser->setSource(resolve(helpFile));
    browser->show();
    KeepOnScreen(browser);
    browser->raise();
    browser->activateWindow();
}

void HelpViewer::quit(QWidget* owner)
{
    QTextBrowser* browser = window(owner);
    if (!browser)
        return;
    // Closing already disposes of an ownerless window, so only an owned one is deleted here.
    browser->close();
    if (owner)
        delete browser;
}

} // namespace platform
