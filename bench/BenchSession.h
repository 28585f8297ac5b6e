// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What the benchmarks of the windows share: a library folder of their own and the main window
// started on it as the program starts it.

#include "modMain.h"

#include <QElapsedTimer>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

class frmMain;

namespace benchsupport {

// The folder the library target writes the stores into (OSEARCH_LIBRARY_DIR points elsewhere).
QString BuiltLibrary();
// The Bible store in that folder.
QString BuiltBible();
// This process's resident memory in kB (-1 where /proc does not say).
long ResidentKb();
// The event loop left to run for ms milliseconds, as a reader who waits.
void Settle(int ms);

// The longest the window's thread was held since the watch began: the longest gap between two
// turns of a zero timer.
class StallWatch
{
public:
    StallWatch();
    double longestMs() const { return double(m_longest) / 1e6; }
    double elapsedMs() const { return double(m_clock.nsecsElapsed()) / 1e6; }
    qint64 elapsed() const { return m_clock.elapsed(); }

private:
    QElapsedTimer m_clock;
    QTimer m_tick;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// A temporary library folder with the program's settings file in it, the dialogs in test mode
// and the catalogue filled. The stores go in first; then open() starts the main window on the
// folder.
class Session
{
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    QString folder() const { return m_folder; } // ends in '/'
    QString store(int collection) const { return m_folder + modMain::DbFile[collection]; }
    // A store of one page for collection 0, without which the main window does not start.
    void writeFirstStore() const;
    // A copy of the built store of a collection; false when the build has none.
    bool copyBuilt(int collection) const;
    // The whole built library, with the Bible times over in place of the Bible (a link to the
    // store made once in the build folder, which nothing here writes to); false when the build has
    // no library. bible: that store in place of the Bible, when given.
    bool copyLibrary(int bibleTimes = 1, const QString& bible = {}) const;

    // The settings read, this folder as the data folder, adjust() for whatever the benchmark
    // sets besides, then the main window loaded (not shown).
    frmMain& open(const std::function<void()>& adjust = {});
    // The window shown on a tab with the events it left run; nothing asked so far.
    void showOn(int tab);

    modMain::State shared; // the state the windows share; outlives the window
    std::unique_ptr<frmMain> window;

private:
    QTemporaryDir m_dir;
    QString m_folder;
    modMain::FolderCandidates m_candidates;
};

} // namespace benchsupport
