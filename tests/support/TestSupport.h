// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What the suites share: a library folder of the test's own with store files in it, a shared
// state of its own, and the main window opened offscreen on that folder.

#include "RecordStore.h"
#include "StoreFixture.h"
#include "modMain.h"

#include <QList>
#include <QObject>
#include <QPalette>
#include <QString>
#include <QTemporaryDir>
#include <QVariantList>

#include <memory>
#include <vector>

#include "Dialogs.h"

class frmMain;
class QWidget;

namespace testsupport {

// The message boxes asked so far, in order.
QList<platform::Dialogs::Asked> messages();

// A temporary root with the folders "current" (the current folder while it lives), "data"
// (the data folder) and "fixed", a settings file of its own, dialogs in test mode, the screen
// pinned to 1024 x 768 pixels of 15 twips, and a fresh shared state (as the program starts: no
// store loaded, no found-page mode, no query, no search word, no dialog open).
class Library
{
public:
    Library();
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    bool isValid() const;
    QString root() const;
    QString current() const { return m_current; }
    QString data() const { return m_data; }
    QString fixed() const { return m_fixed; }
    modMain::FolderCandidates& candidates() { return m_candidates; }
    modMain::State& state() { return *m_state; }

    // Writes the store of a collection into folder (the data folder by default), with the
    // search index the library builder gives its stores unless told not to.
    QString makeStore(int collection, const std::vector<platform::RecordStore::Page>& pages,
                      const QString& folder = {}, const QString& fileName = {}, bool searchIndex = true);

    // The settings as the program reads them at start, this data folder, a 9000 x 7000 twips
    // window at the top left; then the main window's load. The queued answers go to the
    // dialogs of the load.
    std::unique_ptr<frmMain> openWindow(const QVariantList& answers = {});

private:
    std::unique_ptr<QTemporaryDir> m_root;
    QString m_current, m_data, m_fixed, m_startFolder;
    modMain::FolderCandidates m_candidates;
    std::unique_ptr<modMain::State> m_state;
};

// The shown top-level window of that object name, or null.
QWidget* shownWindow(const QString& name);

// The object names Tab visits in window, from the control that has the focus until the focus
// comes back to it (at most limit presses).
QStringList tabOrder(QWidget* window, int limit = 40);

// The window's own buttons (push, check and radio buttons) that have no letter for the keyboard,
// or one another of them has.
QStringList buttonsWithoutOwnLetter(QWidget* window);

// Opens the window of that object name over main as the user opens it (frmMain: none); false
// where a step the user takes is not there. frmIndex is opened over a found-page list of "page".
bool openAsUser(frmMain& main, Library& lib, const QString& window);

// The base of the main window's suites: a fresh Library for each test, set up by setUp() from
// init() and dropped by tearDown() from cleanup(), its folders, and the two calls the tests
// make most (stores without the search index, as a plain file would be).
class MainWindowSuite : public QObject
{
protected:
    bool setUp()
    {
        m_lib = std::make_unique<Library>();
        m_current = m_lib->current();
        m_data = m_lib->data();
        m_fixed = m_lib->fixed();
        return m_lib->isValid();
    }
    void tearDown() { m_lib.reset(); }

    std::unique_ptr<frmMain> openWindow(const QVariantList& answers = {});
    modMain::State& state() { return m_lib->state(); }
    QString makeStore(const QString& folder, int collection,
                      const std::vector<platform::RecordStore::Page>& pages, const QString& fileName = {})
    {
        return m_lib->makeStore(collection, pages, folder, fileName, false);
    }

    std::unique_ptr<Library> m_lib;
    QString m_current, m_data, m_fixed;
};

// A dark desktop's palette, as dark themes give it (used with the Fusion style).
QPalette darkPalette();

} // namespace testsupport
