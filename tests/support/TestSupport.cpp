#include "TestSupport.h"

#include "SettingsStore.h"
#include "Twips.h"
#include "frmMain.h"

#include <QDir>
#include <QStandardPaths>

using namespace Qt::StringLiterals;
using platform::Dialogs;

namespace testsupport {

void ResetModMain()
{
    using namespace modMain;
    InitCatalogue();
    for (int i = 0; i < CollectionCount; ++i) {
        FoundMode[i] = false;
        DbLoaded[i] = false;
        QuerySQL[i].clear();
    }
    for (QString& w : SearchWord)
        w.clear();
    OptionsOpen = false;
    LookupOpen = false;
}

QList<Dialogs::Asked> messages()
{
    QList<Dialogs::Asked> out;
    for (const Dialogs::Asked& a : Dialogs::asked())
        if (a.kind == u"message"_s)
            out.append(a);
    return out;
}

Library::Library()
{
    QStandardPaths::setTestModeEnabled(true);
    Dialogs::setTestMode(true);
    platform::Twips::setPerPixelForTesting(15, 15);
    modMain::SetScreenSizeForTesting(1024 * 15, 768 * 15);
    m_startFolder = QDir::currentPath();

    m_root = std::make_unique<QTemporaryDir>();
    if (!m_root->isValid())
        return;
    QDir root(m_root->path());
    for (const char* sub : {"current", "data", "fixed"})
        root.mkdir(QString::fromLatin1(sub));
    m_current = root.filePath(u"current/"_s);
    m_data = root.filePath(u"data/"_s);
    m_fixed = root.filePath(u"fixed/"_s);
    QDir::setCurrent(m_current);

    platform::SettingsStore::setFileForTesting(root.filePath(u"settings.ini"_s));
    m_candidates.currentFolder = m_current;
    m_candidates.defaultPath = m_data;
    m_candidates.fixedFolder = m_fixed;
    m_candidates.openDialogFolder = m_root->path();
    modMain::SetFolderCandidatesForTesting(&m_candidates);

    ResetModMain();
    Dialogs::clearAsked();
}

Library::~Library()
{
    Dialogs::clearAsked();
    QDir::setCurrent(m_startFolder);
    modMain::SetFolderCandidatesForTesting(nullptr);
    platform::SettingsStore::setFileForTesting(QString());
}

bool Library::isValid() const
{
    return m_root && m_root->isValid() && QDir(m_data).exists();
}

QString Library::root() const
{
    return m_root->path();
}

QString Library::makeStore(int collection, const std::vector<platform::RecordStore::Page>& pages,
                           const QString& folder, const QString& fileName, bool searchIndex)
{
    const QString path =
        (folder.isEmpty() ? m_data : folder) + (fileName.isEmpty() ? modMain::DbFile[collection] : fileName);
    return writeStore(path, pages, searchIndex);
}

std::unique_ptr<frmMain> Library::openWindow(const QVariantList& answers)
{
    modMain::LoadSettings();
    modMain::AppState.DataPath = m_data;
    modMain::AppState.WindowLeft = modMain::AppState.WindowTop = 0;
    modMain::AppState.WindowWidth = 9000;
    modMain::AppState.WindowHeight = 7000;
    Dialogs::clearAsked();
    for (const QVariant& a : answers)
        Dialogs::queueAnswer(a);
    auto w = std::make_unique<frmMain>();
    w->Form_Load();
    return w;
}

std::unique_ptr<frmMain> MainWindowSuite::openWindow(const QVariantList& answers)
{
    return m_lib->openWindow(answers);
}

} // namespace testsupport
