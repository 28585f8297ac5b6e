// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// One collection's tab of the main window: its page view, study-note box and navigation bar,
// its page store and note store, and what they keep between moves: the note that follows the
// page and is kept safe, the page caption, the found pages or a page among all, the marks on
// the page shown and its styles. The main window keeps the frame around the tabs (menus,
// buttons, status bar, the commands) and asks the tab for the rest.

#include "Bookmarks.h"
#include "History.h"
#include "modMain.h"

#include <QObject>
#include <QSet>
#include <QTextCharFormat>
#include <functional>
#include <optional>

class QPlainTextEdit;
class QTabWidget;
class QTimer;

namespace platform {
class DataControl;
class DataControlBar;
class RichTextView;
} // namespace platform

namespace viewer {

class CollectionTab : public QObject
{
    Q_OBJECT
public:
    // What the tab asks of the window it lies in.
    struct Frame {
        // The page views are held (modMain::PageViewsHeld): a new record is shown at the release.
        std::function<bool()> pageViewsHeld;
        // Nothing may be asked: the program ends.
        std::function<bool()> quiet;
        // The window has unloaded: its stores are closed.
        std::function<bool()> unloaded;
        // The question about a note another program changed meanwhile; Dialogs::Yes, No or Cancel.
        std::function<int(const QString&)> askAboutNote;
    };

    // The controls lie over the tab control (tabs), so that their twips are measured from its
    // top left corner; the navigation bar starts at barSize.
    CollectionTab(int index, modMain::State& state, QTabWidget* tabs, QSize barSize, Frame frame,
                  QObject* parent);
    // The stores go first: the note store writes a pending note back from its box.
    ~CollectionTab() override;

    int index() const { return m_index; }
    // The page view as it is; styledPageView() first gives it the main style a restyle left for
    // it while it was out of sight, which lays out the whole page.
    platform::RichTextView* pageView() const { return m_view; }
    platform::RichTextView* styledPageView();
    QPlainTextEdit* noteBox() const { return m_noteBox; }
    platform::DataControl& pages() const { return *m_data; }
    platform::DataControl& notes() const { return *m_note; }
    platform::DataControlBar* bar() const { return m_bar; }

    // ---- the store ----
    // Binds the collection's store file from the library; false, said in a message, when it is
    // there and cannot be used; false quietly when it is missing. The controls of a tab without
    // its store stay out of sight.
    bool loadStore();
    // Why a store that is there could not be bound; "" when it is missing or bound.
    const QString& loadFailure() const { return m_loadFailure; }

    // ---- the page ----
    // The page number of the current record, also when its record cannot be read (*reason then
    // says why). Throws without a current record.
    qint64 pageShown(QString* reason) const;
    // "Page: n of N", with the study-note mark when the note store is on that page.
    QString pageCaption() const;
    // Where the reader is: "Page n of N, found page k of K, John 3:16"; "" without a page.
    QString placeDescription() const;
    // After the page store moved: the note store follows the page by its number, the marks of
    // the last page go. False when the page store has no current page.
    bool followPage();
    // The found pages of the query from the first (its text and whole-words choice); false when
    // there are none. A rejected query throws, the tab left on all pages.
    bool showFoundPages(const QString& querySql, bool wholeWords);
    // All pages at page p; false when the store has no page p.
    bool showPageAmongAll(qint64 page);
    // All pages at the page shown (the Reset command); each step runs whatever befell the last.
    void backToAllPages();
    // The place's mode (its query's found pages, or all pages; the store asked again only when
    // its mode, query or whole-words choice changes) at its page; false when the page is not
    // there. A store error throws.
    bool showPlace(const Place& place, bool wasFound);
    // Page p, or the first page when it is no longer there; at the start, what went wrong keeps
    // the page shown.
    void showPageOrFirst(qint64 page);
    // The page number of the current record; -1 without one.
    qint64 currentPage() const;
    // The next or the previous found page; true at either end, where it stays on the last one.
    bool stepFoundPage(bool forward);
    // The current record shown again in the page view, when it was not while held.
    void showStaleRecord();

    // ---- marks and finding on the page shown ----
    // The range given the look and put at the top of the view; false when the marker text is
    // not on the page (the marks stay as they were).
    bool markOnShownPage(int start, int length, const QString& marker, const QTextCharFormat& look);
    void clearMarks() { m_marked = {}; }
    // Where the last mark stands on the screen: its line across the page view, in global pixels;
    // empty when nothing is marked or the view is out of sight (a view in sight has no style
    // waiting).
    QRect markedArea() const;
    bool findOnShownPage(const QString& text, bool wholeWords);
    // The caret and selection, with the verses marked while the caret stays where they left it.
    ReaderAt readerAt(qint64 page) const;

    // ---- looks and layout ----
    // The main style (deferred while out of sight) and the note's style.
    void applyStyles(const modMain::SettingsRecord& settings);
    void highlightWords(const QString (&words)[modMain::QueryWordCount],
                        const bool (&whole)[modMain::QueryWordCount],
                        const modMain::SettingsRecord& settings);
    // The wrap margin of the page: now, or once the tab is shown (a whole page laid out).
    void setRightMargin(double margin, bool now);
    // What waited for the tab to be shown: the margin and the main style.
    void applyPendingLayout();
    // Once the page has been painted, the note store reads the collection's notes for the
    // searches to come, when the program is next idle.
    void preparePagesWhenIdle();

    // ---- the study note ----
    // A pending note written now (leaving the tab, the end of the program).
    void flushNote();
    // The note store closed, which writes a pending note.
    void closeNotes();

private:
    struct NoteState {
        qint64 page = -1;      // the page the note store and box are on; -1 when not that of the page view
        bool readable = false; // the note of that record could be read
        QString arrival;       // the note as the store held it when the box showed it
        QString beforeTaken;   // arrival before the last edit was taken, for a write that fails
        QSet<qint64> unreadableReported;
    };
    // The verse lines marked on the page shown (Go To, a Found Verses row, a bookmark), the
    // verse a new bookmark keeps while the caret stays where the marking left it.
    struct MarkedVerses {
        qint64 page = -1;
        int from = -1; // the first marked line's start, and the last's
        int to = -1;
        int caret = -1;
    };

    void buildNoteSafety();
    void noteShown();
    std::optional<QString> takeNoteEdit();
    void saveNoteNow();
    void noteWriteFailed(const QString& message, qint64 page, const QString& note);
    void reportUnreadablePage(qint64 page, const QString& reason);
    bool offerJetConversion(const QString& path);
    QWidget* dialogParent() const;

    const int m_index;
    modMain::State& m_state;
    Frame m_frame;
    QTabWidget* m_tabs;
    platform::RichTextView* m_view = nullptr;
    QPlainTextEdit* m_noteBox = nullptr;
    platform::DataControl* m_data = nullptr;
    platform::DataControl* m_note = nullptr;
    platform::DataControlBar* m_bar = nullptr;
    QTimer* m_noteTimer = nullptr;
    NoteState m_noteState;
    MarkedVerses m_marked;
    QString m_markedVerse; // the verse marked on the page shown, or ""
    QString m_loadFailure;
    std::optional<double> m_pendingRightMargin;
    // The main style that applyStyles gave the page view out of sight, for the text it holds.
    std::optional<QTextCharFormat> m_deferredMainStyle;
    bool m_pageViewStale = false; // a record not shown while held
    bool m_pagesPrepareQueued = false;
};

} // namespace viewer
