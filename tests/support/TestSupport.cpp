#include "TestSupport.h"

#include "SettingsStore.h"
#include "Twips.h"
#include "frmMain.h"

#include <QDir>
#include <QStandardPaths>

using namespace Qt::StringLiterals;
using platform::Dialogs;

namespace testsupport {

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

    m_state = std::make_unique<modMain::State>();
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
    modMain::LoadSettings(*m_state);
    modMain::AppStateRecord& a = m_state->AppState;
    a.DataPath = m_data;
    a.WindowLeft = a.WindowTop = 0;
    a.WindowWidth = 9000;
    a.WindowHeight = 7000;
    Dialogs::clearAsked();
    for (const QVariant& a : answers)
        Dialogs::queueAnswer(a);
    auto w = std::make_unique<frmMain>(*m_state);
    w->Form_Load();
    return w;
}

std::unique_ptr<frmMain> MainWindowSuite::openWindow(const QVariantList& answers)
{
    return m_lib->openWindow(answers);
}

} // namespace testsupport
