/*
 * Builds the surroundings a window test runs in, then drives the windows in it as a user would. A
 * Library comes first: its constructor switches dialogs, settings, twips scale and current folder
 * to test values, and its openWindow() loads a main window on the Library's State. openAsUser()
 * needs that window and that Library together, while the focus and button helpers read the widgets
 * as they stand. Much of what the constructor sets belongs to the whole process, so keep one
 * Library alive at a time and drop the window before it.
 */
#include "TestSupport.h"

#include "DataControl.h"
#include "SettingsStore.h"
#include "Twips.h"
#include "frmMain.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QSet>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using platform::Dialogs;

namespace testsupport {

// Filters the log kept by Dialogs and leaves its order alone. openWindow() clears that log before
// the load, so a call after it reports the load's own boxes and whatever followed.
QList<Dialogs::Asked> messages()
{
    QList<Dialogs::Asked> out;
    for (const Dialogs::Asked& a : Dialogs::asked())
        if (a.kind == u"message"_s || a.kind == u"choice"_s) // a question with named buttons is one too
            out.append(a);
    return out;
}

QStringList tabOrder(QWidget* window, int limit)
{
    QStringList visited;
    // The start comes from the window, but the key presses go to the application's focus widget,
    // so the window has to be the active one.
    QWidget* start = window->focusWidget();
    if (!start)
        return visited;
    for (int i = 0; i < limit; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        // The starting control ends the walk and is not listed: with focus on A and a cycle A, B,
        // C the result is B, C. A cycle that never returns to A runs until limit.
        if (!now || now == start)
            break;
        visited << now->objectName();
    }
    return visited;
}

QStringList buttonsWithoutOwnLetter(QWidget* window)
{
    QStringList out;
    QSet<QChar> letters;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        // findChildren() descends into nested containers, so the parent test drops buttons inside
        // a group box or tab page. isVisibleTo() asks whether a button would show with the window,
        // which also works while the window itself is hidden.
        if (!b->isVisibleTo(window) || b->parentWidget() != window)
            continue;
        // "Find &Next" has its mark at 5, which gives 'n'. A text without a mark, or with the mark
        // as its last character, gives a null letter. Lower case makes "&Next" and "&new" clash.
        const qsizetype at = b->text().indexOf(u'&');
        const QChar letter = at >= 0 && at + 1 < b->text().size() ? b->text().at(at + 1).toLower() : QChar();
        // Of two buttons that share a letter, only the later one found is reported.
        if (letter.isNull() || letters.contains(letter))
            out << b->objectName() + u": "_s + b->text();
        letters.insert(letter);
    }
    return out;
}

QWidget* shownWindow(const QString& name)
{
    // The name alone is not enough, since a window that was closed may still exist hidden.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

bool openAsUser(frmMain& main, Library& lib, const QString& window)
{
    using modMain::Form;
    const viewer::MainWindowControls c = viewer::controls(main);
    if (window == u"frmWorking"_s) {
        modMain::ShowWorking();
        modMain::ShowProgress(u"Doing the Search"_s, 30);
    } else if (window == u"frmAbout"_s) {
        c.mnuHelp(int(modMain::HelpItem::About))->trigger();
    } else if (window == u"HelpViewer"_s) {
        c.mnuHelp(int(modMain::HelpItem::Contents))->trigger();
    } else if (window == u"frmVerse"_s || window == u"frmQuran"_s) {
        // The tab has to be chosen before the query window opens: the same button, cmdQuery_3, is
        // used for both windows, and the collection is the only thing that differs.
        c.tabMain()->setCurrentIndex(window == u"frmVerse"_s ? modMain::BibleCollection
                                                             : modMain::QuranCollection);
        main.state().open(Form::Query);
        QWidget* query = shownWindow(u"frmQuery"_s);
        auto* advanced = query ? query->findChild<QAbstractButton*>(u"cmdQuery_3"_s) : nullptr;
        if (!advanced || !advanced->isEnabled())
            return false;
        advanced->click();
    } else if (window == u"frmIndex"_s) {
        // Search word, found mode and records are all in place before the form opens, so that it
        // has a list to show.
        lib.state().setSearchWord(0, u"page"_s);
        lib.state().SetFoundMode(true);
        c.data(0).setRecordSource(u"SELECT holytext,index FROM holytext WHERE holytext like \"*page*\""_s);
        c.data(0).refresh();
        main.state().open(Form::Index);
    } else if (window == u"frmBookmarks"_s) {
        // With a bookmark of the longest collection name in its list.
        c.tabMain()->setCurrentIndex(3);
        main.AddBookmark();
        c.mnuOrganizeBookmarks()->trigger();
    } else if (window != u"frmMain"_s) {
        // Any name not matched here or above ends at GoTo, a misspelt one too.
        const Form form = window == u"frmQuery"_s          ? Form::Query
                          : window == u"frmHolyTextFind"_s ? Form::HolyTextFind
                          : window == u"frmNoteSearch"_s   ? Form::NoteSearch
                          : window == u"frmOptions"_s      ? Form::Options
                          : window == u"frmSearchAll"_s    ? Form::SearchAll
                          : window == u"frmFoundVerses"_s  ? Form::FoundVerses
                                                           : Form::GoTo;
        return main.state().open(form, int(modMain::FindMode::AnyPage));
    }
    // Reached without a look at whether the window came up; a caller that needs to know can ask
    // shownWindow().
    return true;
}

Library::Library()
{
    QStandardPaths::setTestModeEnabled(true);
    Dialogs::setTestMode(true);
    Dialogs::resumeAll(); // a program ended by a signal in the test before
    platform::Twips::setPerPixelForTesting(15, 15);
    modMain::SetScreenSizeForTesting(1024 * 15, 768 * 15);
    // Taken before the early return below, so the destructor has a folder to go back to even when
    // the temporary one could not be made.
    m_startFolder = QDir::currentPath();

    m_root = std::make_unique<QTemporaryDir>();
    // From here m_state stays null, so isValid() has to be checked before state() or openWindow()
    // is used.
    if (!m_root->isValid())
        return;
    QDir root(m_root->path());
    for (const char* sub : {"current", "data", "fixed"})
        root.mkdir(QString::fromLatin1(sub));
    // The trailing slash matters: makeStore() joins folder and file name by plain concatenation.
    m_current = root.filePath(u"current/"_s);
    m_data = root.filePath(u"data/"_s);
    m_fixed = root.filePath(u"fixed/"_s);
    QDir::setCurrent(m_current);

    platform::SettingsStore::setFileForTesting(root.filePath(u"settings.ini"_s));
    m_candidates.currentFolder = m_current;
    m_candidates.defaultPath = m_data;
    m_candidates.fixedFolder = m_fixed;
    m_candidates.openDialogFolder = m_root->path();
    // Passes the address of a member, which is why the destructor withdraws it.
    modMain::SetFolderCandidatesForTesting(&m_candidates);

    m_state = std::make_unique<modMain::State>();
    Dialogs::clearAsked();
}

// The body runs before any member is destroyed, so the process has left the temporary folder by
// the time m_root deletes it. m_root is declared first and therefore goes last, after the State.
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

// A folder given by the caller must end in a slash, as data() and its siblings do.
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
    // These values replace what LoadSettings() has just read, so they must follow it. At 15 twips
    // a pixel, 9000 twips make a width of 600 pixels.
    a.DataPath = m_data;
    a.WindowLeft = a.WindowTop = 0;
    a.WindowWidth = 9000;
    a.WindowHeight = 7000;
    Dialogs::clearAsked();
    // Queued before Form_Load(), because the dialogs raised during the load are the ones to be
    // answered.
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

QPalette darkPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(45, 45, 45));
    p.setColor(QPalette::WindowText, QColor(230, 230, 230));
    p.setColor(QPalette::Base, QColor(30, 30, 30));
    p.setColor(QPalette::AlternateBase, QColor(53, 53, 53));
    p.setColor(QPalette::Text, QColor(230, 230, 230));
    p.setColor(QPalette::Button, QColor(53, 53, 53));
    p.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, QColor(0, 0, 0));
    p.setColor(QPalette::ToolTipBase, QColor(53, 53, 53));
    p.setColor(QPalette::ToolTipText, QColor(230, 230, 230));
    p.setColor(QPalette::PlaceholderText, QColor(160, 160, 160));
    // setColor() without a group writes to all groups, so the disabled colours must come after the
    // general ones or they would be overwritten.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(128, 128, 128));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(128, 128, 128));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(128, 128, 128));
    return p;
}

} // namespace testsupport
