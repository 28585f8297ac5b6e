// SPDX-License-Identifier: GPL-2.0-or-later
// Bookmarks on the main window: Ctrl+D adds one for the page shown, the Bookmarks menu lists
// them and opens the bookmarks window. The bookmarks themselves are a BookmarkStore.

#include "frmMain.h"

#include "CollectionTab.h"
#include "DataControl.h"
#include "Dialogs.h"
#include "RichTextView.h"
#include "SearchStyle.h"
#include "frmBookmarks.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

using namespace Qt::StringLiterals;
using platform::Dialogs;

namespace {
// The menu lists this many; the window lists them all.
constexpr int MenuListed = 20;
} // namespace

void frmMain::buildBookmarkCommands()
{
    m_bookmarks = std::make_unique<viewer::BookmarkStore>();
    m_mnuBookmarks = menuBar()->addMenu(tr("&Bookmarks"));
    m_mnuBookmarks->setObjectName(u"mnuBookmarksMenu"_s);
    m_mnuAddBookmark = addCommand(m_mnuBookmarks, tr("&Add Bookmark"), u"mnuAddBookmark"_s,
                                  QKeySequence(Qt::CTRL | Qt::Key_D));
    m_mnuOrganizeBookmarks =
        addCommand(m_mnuBookmarks, tr("&Organize Bookmarks\u2026"), u"mnuOrganizeBookmarks"_s,
                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    connect(m_mnuAddBookmark, &QAction::triggered, this, &frmMain::AddBookmark);
    connect(m_mnuOrganizeBookmarks, &QAction::triggered, this, [this] {
        frmBookmarks::Show(
            {&bookmarks(), [this](int row) { return OpenBookmark(row); }, [this] { BookmarksChanged(); }},
            this);
    });
    BookmarksChanged();
}

void frmMain::loadBookmarks()
{
    QString problem;
    if (!m_bookmarks->load(&problem))
        Dialogs::message(problem, Dialogs::Icon::Warning, Dialogs::Buttons::Ok, tr("Bookmarks"), this);
    BookmarksChanged();
}

void frmMain::BookmarksChanged()
{
    // The listed bookmarks come after the two commands and a separator.
    const QList<QAction*> actions = m_mnuBookmarks->actions();
    for (qsizetype k = 2; k < actions.size(); ++k) {
        m_mnuBookmarks->removeAction(actions[k]);
        delete actions[k];
    }
    const auto& items = m_bookmarks->items();
    if (items.empty())
        return;
    m_mnuBookmarks->addSeparator();
    for (int i = 0; i < int(items.size()) && i < MenuListed; ++i) {
        QString caption = items[std::size_t(i)].name;
        caption.replace(u'&', u"&&"_s); // a name's own ampersand is no mnemonic
        // The number closed by a period, as a list numbers its items: "1. John 3:16" cannot be
        // read as the book 1 John ("2. 1 John 1:9" is).
        caption = (i < 9 ? u"&%1. "_s : u"%1. "_s).arg(i + 1) + caption;
        QAction* a = m_mnuBookmarks->addAction(caption);
        a->setObjectName(u"mnuBookmark_%1"_s.arg(i));
        connect(a, &QAction::triggered, this, [this, i] { OpenBookmark(i); });
    }
}

void frmMain::AddBookmark()
{
    settlePlace(true);
    const viewer::Place p = placeShown();
    if (!p.valid()) {
        Dialogs::message(tr("There is no page shown to bookmark."), Dialogs::Icon::Information,
                         Dialogs::Buttons::Ok, {}, this);
        return;
    }
    QString text;
    try {
        text = data(p.tab).recordset().field(u"holytext"_s).toString();
    } catch (const std::exception&) {
        // named by its collection and page then
    }
    // The verse the reader is at: the one marked while the caret stays where the marking left
    // it, else the caret's or the selection's.
    const viewer::Bookmark b = viewer::BookmarkAt(p.tab, p.page, text, tab(p.tab).readerAt(p.page));
    QString error;
    if (!m_bookmarks->add(b, &error))
        Dialogs::message(error, Dialogs::Icon::Warning, Dialogs::Buttons::Ok, tr("Bookmarks"), this);
    BookmarksChanged();
    if (frmBookmarks* w = frmBookmarks::instance())
        w->Refill(int(m_bookmarks->items().size()) - 1);
    const QString added = tr("Bookmark added: %1").arg(b.name);
    sayOnStatusLine(added);
    describePlaceNow(added);
}

bool frmMain::OpenBookmark(int i)
{
    const auto& items = m_bookmarks->items();
    if (i < 0 || i >= int(items.size()))
        return false;
    const viewer::Bookmark b = items[std::size_t(i)];
    if (b.collection < 0 || b.collection >= N || !m_state.DbLoaded(b.collection)) {
        Dialogs::message(tr("%1 cannot be shown: its store is not loaded.")
                             .arg(viewer::BookmarkWhere(b.collection, b.page)),
                         Dialogs::Icon::Information, Dialogs::Buttons::Ok, {}, this);
        return false;
    }
    viewer::Place p;
    p.tab = b.collection;
    p.page = b.page;
    if (!OpenPlace(p)) {
        Dialogs::message(tr("%1 has no page %2.").arg(modMain::AuthorName[b.collection]).arg(b.page),
                         Dialogs::Icon::Information, Dialogs::Buttons::Ok, {}, this);
        return false;
    }
    // Its verses marked as Go To marks them, the first one's line at the top of the view.
    QString text;
    try {
        text = data(p.tab).recordset().field(u"holytext"_s).toString();
    } catch (const std::exception&) {
        // the page alone then
    }
    clearMarks();
    const std::vector<std::pair<int, int>> marks = viewer::BookmarkMarks(b, text);
    const QTextCharFormat look = search::SearchStyleFormat(m_state.Settings, modMain::QueryWordCount - 1);
    for (auto m = marks.rbegin(); m != marks.rend(); ++m)
        markOnShownPage(p.tab, m->first, m->second, text.mid(m->first, m->second), look);
    focusAfterJump();
    return true;
}
