/*
 * Runs the main window on a throwaway library folder, with helpers for memory, waiting and stalls.
 * The constructor points settings, dialogs and folder lookup at test values; stores are then put
 * in, open() loads the window on them, and showOn() needs that window to exist. The folder
 * candidates are lent by pointer, so they are withdrawn after loading and again on destruction.
 */
#include "BenchSession.h"

#include "BenchStores.h"
#include "Dialogs.h"
#include "RecordStore.h"
#include "SettingsStore.h"
#include "frmMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

using namespace Qt::StringLiterals;

namespace benchsupport {

QString BuiltLibrary()
{
    const QByteArray env = qgetenv("OSEARCH_LIBRARY_DIR");
    return QDir(env.isEmpty() ? QStringLiteral(OSEARCH_SHARE_DIR) : QString::fromLocal8Bit(env))
        .absolutePath();
}

QString BuiltBible()
{
    return BuiltLibrary() + u"/Bible.mdb"_s;
}

long ResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // Six is the length of the label; atol skips the blanks and stops at the unit, so "VmRSS:
        // 5120 kB" gives 5120.
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    }
    return -1;
}

void Settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

StallWatch::StallWatch()
{
    m_clock.start();
    m_tick.setInterval(0);
    QObject::connect(&m_tick, &QTimer::timeout, [this] {
        const qint64 now = m_clock.nsecsElapsed();
        // A gap is counted only when the next tick comes, so a hold still going on is not in it
        // yet. The first gap runs from the clock's start, as m_last begins at 0.
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    });
    m_tick.start();
}

Session::Session() : m_folder(m_dir.path() + u'/')
{
    QStandardPaths::setTestModeEnabled(true);
    platform::Dialogs::setTestMode(true);
    platform::SettingsStore::setFileForTesting(m_dir.filePath(u"settings.ini"_s));
    m_candidates.currentFolder = m_candidates.defaultPath = m_candidates.fixedFolder = m_folder;
    modMain::SetFolderCandidatesForTesting(&m_candidates);
    modMain::InitCatalogue();
}

Session::~Session()
{
    // Members are destroyed in reverse order, so without this the temporary folder would go before
    // the window that works in it.
    window.reset();
    modMain::SetFolderCandidatesForTesting(nullptr);
}

void Session::writeFirstStore() const
{
    platform::RecordStore::create(store(0));
    platform::RecordStore::writePages(store(0), {{1, u"first"_s, QVariant()}});
}

bool Session::copyBuilt(int collection) const
{
    return QFile::copy(BuiltLibrary() + u'/' + modMain::DbFile[collection], store(collection));
}

bool Session::copyLibrary(int bibleTimes, const QString& bible) const
{
    for (int c = 0; c < modMain::CollectionCount; ++c) {
        // With bibleTimes 1 and no bible given, the Bible is copied like the other stores.
        if (c == modMain::BibleCollection && (bibleTimes != 1 || !bible.isEmpty())) {
            const QString scaled = bible.isEmpty() ? benchstores::ScaledBible(bibleTimes) : bible;
            if (scaled.isEmpty() || !QFile::link(scaled, store(c)))
                return false;
        } else if (!copyBuilt(c)) {
            return false;
        }
    }
    return true;
}

frmMain& Session::open(const std::function<void()>& adjust)
{
    modMain::LoadSettings(shared);
    // Set after the settings are read, so that they cannot replace it, and before adjust(), which
    // may still change it.
    shared.AppState.DataPath = m_folder;
    if (adjust)
        adjust();
    window = std::make_unique<frmMain>(shared);
    window->Form_Load();
    modMain::SetFolderCandidatesForTesting(nullptr);
    return *window;
}

void Session::showOn(int tab)
{
    window->show();
    viewer::controls(*window).tabMain()->setCurrentIndex(tab);
    QCoreApplication::processEvents();
    platform::Dialogs::clearAsked();
}

} // namespace benchsupport
