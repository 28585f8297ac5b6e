// SPDX-License-Identifier: GPL-2.0-or-later
// One collection's tab: its controls and stores, the note that follows the page and is kept
// safe, the page caption, the found pages or a page among all, marks and styles.

#include "CollectionTab.h"

#include "DataControl.h"
#include "DataControlBar.h"
#include "Dialogs.h"
#include "Files.h"
#include "JetImport.h"
#include "NoteSafety.h"
#include "NotesExport.h"
#include "ParagraphDirection.h"
#include "RecordStore.h"
#include "RichTextView.h"
#include "Speech.h"
#include "TextStyling.h"
#include "WordSpans.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>

using namespace Qt::StringLiterals;
using platform::DataControl;
using platform::Dialogs;
using platform::StoreError;

namespace viewer {

namespace {
// Long enough not to write at every pause between words, short enough that a note typed and
// left survives a crash or a power cut.
constexpr int NoteSaveDelayMs = 1500;

QString nativeAbsolute(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}
} // namespace

CollectionTab::CollectionTab(int index, modMain::State& state, QTabWidget* tabs, QSize barSize, Frame frame,
                             QObject* parent)
    : QObject(parent), m_index(index), m_state(state), m_frame(std::move(frame)), m_tabs(tabs)
{
    const int i = index;
    setObjectName(u"collectionTab_%1"_s.arg(i));
    auto* view = new platform::RichTextView(tabs);
    view->setObjectName(u"txtholytext_%1"_s.arg(i));
    view->setAccessibleName(tr("%1 page").arg(modMain::AuthorName[i]));
    view->setReadOnly(true);
    view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    view->setFocusPolicy(Qt::StrongFocus);
    view->hide();
    m_view = view;

    auto* noteBox = new QPlainTextEdit(tabs);
    noteBox->setObjectName(u"txtNote_%1"_s.arg(i));
    noteBox->setAccessibleName(tr("%1 study note").arg(modMain::AuthorName[i]));
    noteBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    noteBox->setTabChangesFocus(true);
    platform::AlignParagraphsByScript(noteBox);
    noteBox->hide();
    m_noteBox = noteBox;

    m_data = new DataControl(i, this);
    m_data->setObjectName(u"data_%1"_s.arg(i));
    m_data->setReadOnly(true);
    m_data->setReadAheadAfterSearch(true);
    m_data->setRecordSource(u"holytext"_s);
    m_data->setCaption(modMain::DataCaption[i]);

    m_note = new DataControl(i, this);
    m_note->setObjectName(u"note_%1"_s.arg(i));
    m_note->setReadOnly(false);
    m_note->setRecordSource(u"holytext"_s);

    m_bar = new platform::DataControlBar(m_data, tabs);
    m_bar->setObjectName(u"data_%1"_s.arg(i));
    m_bar->resize(barSize);
    m_bar->hide();

    m_data->bind(u"holytext"_s, view, [this](const QVariant& v) {
        if (m_frame.pageViewsHeld()) {
            m_pageViewStale = true;
        } else {
            m_deferredMainStyle.reset(); // the new page comes in the main style already
            m_view->setText(v.toString());
        }
    });
    m_note->bind(
        u"note"_s, noteBox,
        [this](const QVariant& v) {
            m_noteBox->setPlainText(v.toString());
            m_noteBox->document()->setModified(false);
            noteShown();
        },
        [this]() { return takeNoteEdit(); });
    buildNoteSafety();
    connect(m_note, &DataControl::writeFailed, this,
            [this](const QString& message, qint64 page, const QString& text) {
                noteWriteFailed(message, page, text);
            });
}

CollectionTab::~CollectionTab()
{
    delete m_note;
    delete m_data;
}

QWidget* CollectionTab::dialogParent() const
{
    return m_tabs->window();
}

platform::RichTextView* CollectionTab::styledPageView()
{
    ApplyDeferredMainStyle(*m_view, m_deferredMainStyle);
    return m_view;
}

// ---- the store ----

bool CollectionTab::loadStore()
{
    using namespace modMain;
    const int i = m_index;
    m_data->setDatabaseName(QString());
    m_loadFailure.clear();
    const QString names[3] = {DbFile[i], m_state.AppState.DataPath + DbFile[i],
                              Candidates().fixedFolder + DbFile[i]};
    // A library that was copied because it cannot be written is not bound: every note saved
    // into it would fail.
    const QString replaced = ReplacedLibraryFolder();
    const auto inReplaced = [&replaced](const QString& name) {
        return !replaced.isEmpty() && QDir::cleanPath(QFileInfo(name).absolutePath()) ==
                                          QDir::cleanPath(QFileInfo(replaced).absoluteFilePath());
    };
    QString found;
    for (const QString& name : names) {
        if (!inReplaced(name) && (FileExists(name) || platform::Files::entryExists(name))) {
            found = name;
            break;
        }
    }
    // Something that is not a store file in its place (a folder, a pipe, a link that leads
    // nowhere) is named, as a damaged store is; the store is not taken from another library.
    if (const QString why = found.isEmpty() ? QString() : platform::Files::whyNotReadable(found);
        !why.isEmpty()) {
        m_loadFailure =
            tr("%1 cannot be opened: %2.")
                .arg(QDir::toNativeSeparators(
                         QFileInfo(platform::Files::findCaseInsensitive(found)).absoluteFilePath()),
                     why);
        Dialogs::message(m_loadFailure, Dialogs::Icon::Warning, Dialogs::Buttons::Ok, {}, dialogParent());
        found.clear();
    }

    bool loaded = false;
    if (!found.isEmpty()) {
        // FileExists matched the name without regard to letter case; the store opens by the
        // name the file really has.
        QString path = platform::Files::findCaseInsensitive(found);
        if (path.isEmpty())
            path = found;
        path = QFileInfo(path).absoluteFilePath();

        if (!platform::RecordStore::isJetFile(path) || offerJetConversion(path)) {
            m_data->setDatabaseName(path);
            m_note->setDatabaseName(path);
            m_note->setFileReadOnly(m_state.AppState.DataReadOnly);
            try {
                // The note store first, so that the page store's first reposition finds it open.
                m_note->refresh();
                m_data->refresh();
                loaded = true;
            } catch (const StoreError& e) {
                m_loadFailure = e.description();
                Dialogs::message(e.description(), Dialogs::Icon::Warning, Dialogs::Buttons::Ok, {},
                                 dialogParent());
                m_data->close();
                m_note->close();
                m_data->setDatabaseName(QString());
            }
        }
    }

    if (!loaded) {
        m_note->setDatabaseName(QString());
        m_noteBox->setEnabled(false);
        m_noteBox->hide();
        m_view->setEnabled(false);
        m_view->hide();
    }
    return loaded;
}

bool CollectionTab::offerJetConversion(const QString& path)
{
    const int i = m_index;
    if (m_state.AppState.DataReadOnly) {
        // Converting writes the file; a library opened read-only is never written.
        m_loadFailure =
            tr("%1 is an Access (Jet) database in a library opened read-only; it was not converted.")
                .arg(QDir::toNativeSeparators(path));
        return false;
    }
    const QString ask =
        tr("%1 (%2) is an Access (Jet) database, which this program does not read directly.\n\n"
           "Convert it now? The original file is kept beside it as a backup, and your study "
           "notes are carried over.")
            .arg(modMain::DbFile[i], modMain::AuthorName[i]);
    if (Dialogs::message(ask, Dialogs::Icon::Question, Dialogs::Buttons::YesNo, {}, dialogParent()) !=
        Dialogs::Yes) {
        m_loadFailure = tr("%1 is an Access (Jet) database, which this program does not read directly; it "
                           "was not converted.")
                            .arg(QDir::toNativeSeparators(path));
        return false;
    }

    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString backup;
    QString error;
    const bool converted = importers::convertJetInPlace(path, &backup, &error);
    QApplication::restoreOverrideCursor();
    if (!converted) {
        m_loadFailure = tr("Error in Converting Database: \n\n%1").arg(error);
        Dialogs::message(m_loadFailure, Dialogs::Icon::Warning, Dialogs::Buttons::Ok, {}, dialogParent());
    }
    return converted;
}

// ---- the page ----

qint64 CollectionTab::pageShown(QString* reason) const
{
    platform::Recordset& rs = m_data->recordset();
    // From the record set's list of pages: the number is known without the record.
    const qint64 page = rs.pageNumber();
    try {
        rs.field(u"holytext"_s); // whether the record itself can be read
    } catch (const StoreError& e) {
        if (reason)
            *reason = e.description();
    }
    return page;
}

QString CollectionTab::pageCaption() const
{
    QString reason;
    const qint64 page = pageShown(&reason);
    QString text = tr("Page: %1 of %2").arg(page).arg(modMain::PageTotal[m_index]);
    // The mark is the note's only when the note store is on the page shown.
    if (m_noteState.page == page && m_noteState.readable) {
        try {
            if (m_note->recordset().field(u"note"_s).toString().length() > 1)
                text += tr("    (This page has a STUDY NOTE)");
        } catch (const StoreError&) {
        }
    }
    return text;
}

QString CollectionTab::placeDescription() const
{
    const int t = m_index;
    if (!m_state.DbLoaded(t))
        return QString();
    const platform::Recordset& rs = m_data->recordset();
    if (!rs.hasCurrent())
        return QString();
    QString reason;
    qint64 page = 0;
    QString text;
    try {
        page = pageShown(&reason);
        text = rs.field(u"holytext"_s).toString();
    } catch (const std::exception&) {
        if (page <= 0)
            return QString();
    }
    QString d = tr("Page %1 of %2").arg(page).arg(modMain::PageTotal[t]);
    if (m_state.FoundMode(t)) {
        if (rs.recordCountKnown())
            d += tr(", found page %1 of %2").arg(rs.absolutePosition() + 1).arg(rs.recordCount());
        else
            d += tr(", found page %1").arg(rs.absolutePosition() + 1);
    }
    const QString verse = m_markedVerse.isEmpty() ? FirstVerseReference(t, text) : m_markedVerse;
    if (!verse.isEmpty())
        //: the place spoken after a move, then the verse there
        d = tr("%1, %2").arg(d, verse);
    return d;
}

bool CollectionTab::followPage()
{
    // Another page: what was marked on the last one is gone.
    m_marked = {};
    try {
        // The note store follows the page by its number, whatever became of reading its text.
        QString reason;
        const qint64 page = pageShown(&reason);
        // Criteria from a number only: the store's own text never becomes part of a criterion.
        m_note->recordset().findPage(page);
        const bool follows = !m_note->recordset().noMatch();
        m_markedVerse.clear();
        NoteState& st = m_noteState;
        st.page = follows ? page : -1;
        if (!follows) {
            // The note store is still on another page: the box must not offer that note here.
            m_noteTimer->stop();
            m_noteBox->setPlainText(QString());
            m_noteBox->document()->setModified(false);
        }
        m_noteBox->setReadOnly(!(follows && st.readable));
        if (!reason.isEmpty())
            reportUnreadablePage(page, reason);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool CollectionTab::showFoundPages(const QString& querySql, bool wholeWords)
{
    DataControl& data = *m_data;
    platform::Recordset& rs = data.recordset();
    // Every page again first, unless every page is what it holds: reading them all once more
    // (a tenth of a second on a large store) would change nothing the query leaves.
    if (data.recordSource() != modMain::AllPagesSource && data.recordSource() != u"holytext"_s) {
        data.setRecordSource(modMain::AllPagesSource);
        data.refresh();
    }
    // The query text is the same either way; the whole-words choice goes beside it.
    data.setWholeWords(wholeWords);
    data.setRecordSource(querySql);
    try {
        data.refresh();
    } catch (const std::exception&) {
        // A rejected text leaves every page in the store: the record source says so again, so
        // that the next refresh of it does not fail once more.
        data.setRecordSource(modMain::AllPagesSource);
        throw;
    }
    if (rs.hasCurrent())
        rs.moveFirst();
    return rs.hasCurrent();
}

bool CollectionTab::showPageAmongAll(qint64 page)
{
    m_data->setRecordSource(modMain::AllPagesSource);
    m_data->refresh();
    m_data->recordset().findPage(page);
    return !m_data->recordset().noMatch();
}

void CollectionTab::backToAllPages()
{
    QString remembered;
    try {
        remembered = m_data->recordset().field(u"index"_s).toString();
    } catch (const std::exception&) {
    }
    try {
        m_data->setRecordSource(modMain::AllPagesSource);
        m_data->refresh();
    } catch (const std::exception&) {
    }
    try {
        bool ok = false;
        const qlonglong page = remembered.toLongLong(&ok);
        if (ok)
            m_data->recordset().findPage(page);
    } catch (const std::exception&) {
        // the page store stays where the refresh left it
    }
}

bool CollectionTab::showPlace(const Place& place, bool wasFound)
{
    DataControl& data = *m_data;
    if (place.found) {
        if (!wasFound || data.recordSource() != place.query || data.wholeWords() != place.wholeWords) {
            data.setWholeWords(place.wholeWords);
            data.setRecordSource(place.query);
            data.refresh();
        }
    } else if (wasFound) {
        data.setRecordSource(modMain::AllPagesSource);
        data.refresh();
    }
    data.recordset().findPage(place.page);
    return !data.recordset().noMatch();
}

void CollectionTab::showPageOrFirst(qint64 page)
{
    try {
        platform::Recordset& rs = m_data->recordset();
        rs.findPage(page);
        // A page that is no longer there: the tab's first page.
        if (rs.noMatch())
            rs.moveFirst();
    } catch (const std::exception&) {
        // the page shown stays
    }
}

qint64 CollectionTab::currentPage() const
{
    try {
        if (m_data->isOpen() && m_data->recordset().hasCurrent())
            return m_data->recordset().pageNumber();
    } catch (const std::exception&) {
    }
    return -1;
}

bool CollectionTab::stepFoundPage(bool forward)
{
    platform::Recordset& rs = m_data->recordset();
    bool atEnd = false;
    if (!forward) {
        rs.movePrevious();
        if ((atEnd = rs.bof()))
            rs.moveFirst();
    } else {
        rs.moveNext();
        if ((atEnd = rs.eof()))
            rs.moveLast();
    }
    return atEnd;
}

void CollectionTab::showStaleRecord()
{
    if (!m_pageViewStale)
        return;
    m_pageViewStale = false;
    QString text;
    try {
        if (m_data->isOpen() && m_data->recordset().hasCurrent())
            text = m_data->recordset().field(u"holytext"_s).toString();
    } catch (const std::exception&) {
        // shown as empty, as the bound view shows a record it cannot read
    }
    m_deferredMainStyle.reset(); // the new page comes in the main style already
    m_view->setText(text);
}

// ---- marks and finding ----

bool CollectionTab::markOnShownPage(int start, int length, const QString& marker, const QTextCharFormat& look)
{
    platform::RichTextView* view = styledPageView();
    // The view holds the page text as stored; should it differ, the marker is looked for.
    const QString shown = view->text();
    int where = start;
    if (QStringView(shown).mid(where, length) != marker)
        where = marker.isEmpty() ? -1 : int(shown.indexOf(marker));
    if (where < 0)
        return false;
    view->beginStyling();
    view->styleRange(where, length, look);
    view->endStyling();
    // The marked lines of one jump are kept together (Go To marks a range's last line first).
    const qint64 page = m_data->recordset().pageNumber();
    if (m_marked.page != page || m_marked.from < 0)
        m_marked = {page, where, where, where};
    m_marked.from = std::min(m_marked.from, where);
    m_marked.to = std::max(m_marked.to, where);
    m_marked.caret = where;
    // The place is said with the first marked verse; the caret's move to it is not.
    m_markedVerse = VerseReferenceAt(m_index, shown, m_marked.from);
    // The marked line at the top of the view.
    const platform::Speech::QuietText quiet(view);
    view->setSelStart(where);
    QScrollBar* bar = view->verticalScrollBar();
    bar->setValue(bar->value() + view->cursorRect().top());
    return true;
}

QRect CollectionTab::markedArea() const
{
    if (m_marked.caret < 0)
        return {};
    const platform::RichTextView* view = m_view;
    if (!view->isVisible() || m_marked.caret >= view->document()->characterCount())
        return {};
    QTextCursor at(view->document());
    at.setPosition(m_marked.caret);
    const QRect line = view->cursorRect(at);
    const QWidget* port = view->viewport();
    return QRect(port->mapToGlobal(QPoint(0, line.top())), QSize(port->width(), line.height()));
}

bool CollectionTab::findOnShownPage(const QString& text, bool wholeWords)
{
    platform::RichTextView* view = styledPageView();
    view->setSelStart(0);
    const std::vector<platform::WordSpans::Span> spans =
        platform::WordSpans::find(view->text(), text, wholeWords);
    if (spans.empty())
        return false;
    view->setSelStart(spans.front().start);
    view->setSelLength(spans.front().length);
    return true;
}

ReaderAt CollectionTab::readerAt(qint64 page) const
{
    ReaderAt at;
    at.selStart = m_view->selStart();
    at.selLength = m_view->selLength();
    if (m_marked.page == page && at.selLength == 0 && at.selStart == m_marked.caret) {
        at.markFrom = m_marked.from;
        at.markTo = m_marked.to;
    }
    return at;
}

// ---- looks and layout ----

void CollectionTab::applyStyles(const modMain::SettingsRecord& settings)
{
    // Restyling a page lays it out whole: a page out of sight waits until it is shown or
    // looked at (styledPageView), or is given a new page meanwhile.
    if (m_view->isHidden()) {
        DeferMainStyle(*m_view, settings, m_deferredMainStyle);
    } else {
        ApplyDeferredMainStyle(*m_view, m_deferredMainStyle);
        ApplyMainStyle(*m_view, settings);
    }
    ApplyNoteStyle(*m_noteBox, settings);
}

void CollectionTab::highlightWords(const QString (&words)[modMain::QueryWordCount],
                                   const bool (&whole)[modMain::QueryWordCount],
                                   const modMain::SettingsRecord& settings)
{
    HighlightSearchWords(*styledPageView(), words, whole, settings);
}

void CollectionTab::setRightMargin(double margin, bool now)
{
    // Wrapping at a new margin lays out the whole page: a view out of sight waits until its
    // tab is chosen, so that one huge page slows only its own tab.
    if (now) {
        m_pendingRightMargin.reset();
        m_view->setRightMargin(margin);
    } else {
        m_pendingRightMargin = margin;
    }
}

void CollectionTab::applyPendingLayout()
{
    if (m_pendingRightMargin) {
        const double margin = *m_pendingRightMargin;
        m_pendingRightMargin.reset();
        m_view->setRightMargin(margin);
    }
    ApplyDeferredMainStyle(*m_view, m_deferredMainStyle);
}

void CollectionTab::preparePagesWhenIdle()
{
    if (m_pagesPrepareQueued)
        return;
    m_pagesPrepareQueued = true;
    // Queued behind the paint: the page is on the screen first. The notes are read on a thread
    // of their own, so that the window answers meanwhile; the page texts only once the
    // collection is searched (the page store starts that itself), so that a collection only
    // read costs no folded copy of its pages.
    QTimer::singleShot(0, this, [this] {
        try {
            if (m_state.DbLoaded(m_index) && m_note->isOpen())
                m_note->preparePagesInBackground();
        } catch (const std::exception&) {
            // the first query reads the pages itself, and reports what is wrong with them
        }
    });
}

// ---- the study note, kept with its page: a pending one is written soon after the last
// keystroke, one that cannot be saved goes to the recovery file, and one that another program
// changed meanwhile is not written over without asking ----

void CollectionTab::buildNoteSafety()
{
    m_noteTimer = new QTimer(this);
    m_noteTimer->setObjectName(u"noteSaveTimer_%1"_s.arg(m_index));
    m_noteTimer->setSingleShot(true);
    m_noteTimer->setInterval(NoteSaveDelayMs);
    connect(m_noteTimer, &QTimer::timeout, this, &CollectionTab::saveNoteNow);
    QPlainTextEdit* box = m_noteBox;
    QTimer* timer = m_noteTimer;
    // Each edit puts the write off again.
    connect(box, &QPlainTextEdit::textChanged, this, [timer, box] {
        if (box->document()->isModified() && !box->isReadOnly())
            timer->start();
    });
    box->setReadOnly(true); // until a page's note arrives
}

void CollectionTab::noteShown()
{
    m_noteTimer->stop();
    NoteState& st = m_noteState;
    st.arrival = m_noteBox->toPlainText();
    // An empty box is also what a record gives that cannot be read: that one is not the note.
    try {
        m_note->recordset().field(u"note"_s);
        st.readable = true;
    } catch (const StoreError&) {
        st.readable = false;
    }
    m_noteBox->setReadOnly(!st.readable);
}

void CollectionTab::saveNoteNow()
{
    if (m_frame.unloaded() || !m_noteBox->document()->isModified())
        return;
    flushNote();
}

void CollectionTab::flushNote()
{
    try {
        if (m_note->isOpen())
            m_note->flushEdits(); // the write that leaving the page makes, only sooner
    } catch (const std::exception&) {
    }
}

void CollectionTab::closeNotes()
{
    try {
        if (m_note->isOpen())
            m_note->close();
    } catch (const std::exception&) {
    }
}

std::optional<QString> CollectionTab::takeNoteEdit()
{
    QPlainTextEdit* box = m_noteBox;
    if (!box->document()->isModified())
        return std::nullopt;
    box->document()->setModified(false);
    m_noteTimer->stop();
    NoteState& st = m_noteState;
    if (st.page < 0 || !st.readable)
        return std::nullopt; // not this record's note
    const QString mine = box->toPlainText();

    // Another copy of the program may have written this page's note since the box showed it.
    const QString file = m_note->databaseName();
    const QString collection = modMain::AuthorName[m_index];
    const NoteDecision decision = DecideNoteWrite(st.arrival, ReadStoredNote(file, st.page), mine, [&] {
        const QString recovery = QDir::toNativeSeparators(RecoveryFilePath());
        const QString ask =
            tr("The study note of page %1 of %2 was changed by another program while you were writing yours."
               "\n\nYes: keep both, the other note first and yours below it.\nNo: keep only yours.\n"
               "Cancel: keep only the other note.\n\nThe note left out is kept in %3.")
                .arg(QString::number(st.page), collection, recovery);
        switch (m_frame.askAboutNote(ask)) {
        case Dialogs::No:
            return NoteAnswer::Mine;
        case Dialogs::Cancel:
            return NoteAnswer::Theirs;
        default:
            return NoteAnswer::Both;
        }
    });
    if (decision.leftOut)
        KeepInRecoveryFile(collection, file, st.page, decision.leftOutWhy, *decision.leftOut);
    if (decision.kind == NoteDecision::Kind::KeepTheirs) {
        st.arrival = decision.text;
        box->setPlainText(decision.text);
        box->document()->setModified(false);
        return std::nullopt;
    }
    if (decision.text != mine) {
        box->setPlainText(decision.text);
        box->moveCursor(QTextCursor::End);
        box->document()->setModified(false);
        m_noteTimer->stop();
    }
    st.beforeTaken = st.arrival;
    st.arrival = decision.text; // what the file holds once the write succeeds
    return decision.text;
}

void CollectionTab::noteWriteFailed(const QString& message, qint64 page, const QString& note)
{
    NoteState& st = m_noteState;
    st.arrival = st.beforeTaken;
    // Still pending: the next chance writes it again.
    m_noteBox->document()->setModified(true);

    const QString collection = modMain::AuthorName[m_index];
    QString error;
    const QString recovery = QDir::toNativeSeparators(RecoveryFilePath());
    const bool kept =
        KeepInRecoveryFile(collection, nativeAbsolute(m_note->databaseName()), page, message, note, &error);
    QString text = tr("Error in Saving the Study Note of %1: \n\n%2").arg(collection, message);
    if (kept)
        text += tr("\n\nYour note has been kept in %1.").arg(recovery);
    else
        text +=
            tr("\n\nIt could not be kept in %1 either: %2\n\nYour note:\n\n%3").arg(recovery, error, note);
    if (!m_frame.quiet())
        Dialogs::message(text, Dialogs::Icon::Warning, Dialogs::Buttons::Ok, {}, dialogParent());
}

void CollectionTab::reportUnreadablePage(qint64 page, const QString& reason)
{
    NoteState& st = m_noteState;
    if (st.unreadableReported.contains(page))
        return;
    st.unreadableReported.insert(page);
    Dialogs::message(tr("Page %1 of %2 cannot be read from the store file %3:\n\n%4\n\n"
                        "The page is shown empty, and its study note cannot be changed.")
                         .arg(QString::number(page), modMain::AuthorName[m_index],
                              nativeAbsolute(m_data->databaseName()), reason),
                     Dialogs::Icon::Warning, Dialogs::Buttons::Ok, {}, dialogParent());
}

} // namespace viewer
