// SPDX-License-Identifier: GPL-2.0-or-later
// The study notes kept safe: each stays with its page, a pending one is written soon after the
// last keystroke, one that cannot be saved goes to the recovery file, and one that another
// program changed meanwhile is not written over without asking.

#include "frmMain.h"

#include "DataControl.h"
#include "Dialogs.h"
#include "NoteSafety.h"

#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTimer>

using namespace Qt::StringLiterals;
using platform::Dialogs;
using platform::StoreError;

namespace {
// Long enough not to write at every pause between words, short enough that a note typed and
// left survives a crash or a power cut.
constexpr int NoteSaveDelayMs = 1500;

QString nativeAbsolute(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}
} // namespace

void frmMain::setUpNoteSafety(int i)
{
    auto* timer = new QTimer(this);
    timer->setObjectName(u"noteSaveTimer_%1"_s.arg(i));
    timer->setSingleShot(true);
    timer->setInterval(NoteSaveDelayMs);
    m_noteTimer[i] = timer;
    connect(timer, &QTimer::timeout, this, [this, i] { saveNoteNow(i); });
    QPlainTextEdit* box = m_txtNote[i];
    // Each edit puts the write off again.
    connect(box, &QPlainTextEdit::textChanged, this, [timer, box] {
        if (box->document()->isModified() && !box->isReadOnly())
            timer->start();
    });
    box->setReadOnly(true); // until a page's note arrives
}

void frmMain::noteShown(int i)
{
    m_noteTimer[i]->stop();
    NoteState& st = m_noteState[i];
    st.arrival = m_txtNote[i]->toPlainText();
    // An empty box is also what a record gives that cannot be read: that one is not the note.
    try {
        m_note[i]->recordset().field(u"note"_s);
        st.readable = true;
    } catch (const StoreError&) {
        st.readable = false;
    }
    m_txtNote[i]->setReadOnly(!st.readable);
}

void frmMain::saveNoteNow(int i)
{
    if (m_unloaded || !m_txtNote[i]->document()->isModified())
        return;
    try {
        if (m_note[i]->isOpen())
            m_note[i]->flushEdits(); // the write that leaving the page makes, only sooner
    } catch (const std::exception&) {
    }
}

void frmMain::keepPendingNotes()
{
    if (m_unloaded)
        return;
    m_quietUnload = true;
    for (int i = 0; i < N; ++i) {
        try {
            if (m_note[i]->isOpen())
                m_note[i]->flushEdits();
        } catch (const std::exception&) {
        }
    }
}

std::optional<QString> frmMain::takeNoteEdit(int i)
{
    QPlainTextEdit* box = m_txtNote[i];
    if (!box->document()->isModified())
        return std::nullopt;
    box->document()->setModified(false);
    m_noteTimer[i]->stop();
    NoteState& st = m_noteState[i];
    if (st.page < 0 || !st.readable)
        return std::nullopt; // not this record's note
    const QString mine = box->toPlainText();
    QString result = mine;

    // Another copy of the program may have written this page's note since the box showed it.
    const QString file = m_note[i]->databaseName();
    const std::optional<QString> stored = viewer::ReadStoredNote(file, st.page);
    if (stored && *stored != st.arrival && *stored != mine) {
        const QString recovery = QDir::toNativeSeparators(viewer::RecoveryFilePath());
        const QString ask =
            u"The study note of page %1 of %2 was changed by another program while you were writing yours."_s
                .arg(st.page)
                .arg(modMain::AuthorName[i]) +
            u"\n\nYes: keep both, the other note first and yours below it.\nNo: keep only yours.\n"
            "Cancel: keep only the other note.\n\nThe note left out is kept in "_s +
            recovery + u"."_s;
        int answer = int(Dialogs::Yes);
        if (!m_quietUnload) {
            m_askingNote = true;
            answer = Dialogs::message(ask, Dialogs::Icon::Question, Dialogs::Buttons::YesNoCancel, {}, this);
            m_askingNote = false;
            if (m_unloadWaits) {
                // The program is ending (a logout, SIGTERM) while it asked: the default, both kept.
                answer = Dialogs::Yes;
                QMetaObject::invokeMethod(
                    this, [this] { Unload(m_quietUnload); }, Qt::QueuedConnection);
            }
        }
        const QString collection = modMain::AuthorName[i];
        if (answer == Dialogs::No) {
            viewer::KeepInRecoveryFile(collection, file, st.page,
                                       u"the other program's note, replaced by yours"_s, *stored);
        } else if (answer == Dialogs::Cancel) {
            viewer::KeepInRecoveryFile(collection, file, st.page,
                                       u"your note, left out for the other program's"_s, mine);
            st.arrival = *stored;
            box->setPlainText(*stored);
            box->document()->setModified(false);
            return std::nullopt;
        } else {
            result = viewer::KeepBoth(*stored, mine);
        }
        if (result != mine) {
            box->setPlainText(result);
            box->moveCursor(QTextCursor::End);
            box->document()->setModified(false);
            m_noteTimer[i]->stop();
        }
    }
    st.beforeTaken = st.arrival;
    st.arrival = result; // what the file holds once the write succeeds
    return result;
}

void frmMain::noteWriteFailed(int i, const QString& message, qint64 page, const QString& note)
{
    NoteState& st = m_noteState[i];
    st.arrival = st.beforeTaken;
    // Still pending: the next chance writes it again.
    m_txtNote[i]->document()->setModified(true);

    QString error;
    const QString recovery = QDir::toNativeSeparators(viewer::RecoveryFilePath());
    const bool kept = viewer::KeepInRecoveryFile(
        modMain::AuthorName[i], nativeAbsolute(m_note[i]->databaseName()), page, message, note, &error);
    QString text = u"Error in Saving the Study Note of "_s + modMain::AuthorName[i] + u": \n\n"_s + message;
    if (kept)
        text += u"\n\nYour note has been kept in "_s + recovery + u"."_s;
    else
        text += u"\n\nIt could not be kept in "_s + recovery + u" either: "_s + error +
                u"\n\nYour note:\n\n"_s + note;
    if (!m_quietUnload)
        Dialogs::message(text, Dialogs::Icon::Warning, Dialogs::Buttons::Ok, {}, this);
}

qint64 frmMain::pageShown(int t, QString* reason) const
{
    platform::Recordset& rs = m_data[t]->recordset();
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

void frmMain::reportUnreadablePage(int i, qint64 page, const QString& reason)
{
    NoteState& st = m_noteState[i];
    if (st.unreadableReported.contains(page))
        return;
    st.unreadableReported.insert(page);
    Dialogs::message(u"Page %1 of %2"_s.arg(page).arg(modMain::AuthorName[i]) +
                         u" cannot be read from the store file "_s +
                         nativeAbsolute(m_data[i]->databaseName()) + u":\n\n"_s + reason +
                         u"\n\nThe page is shown empty, and its study note cannot be changed."_s,
                     Dialogs::Icon::Warning, Dialogs::Buttons::Ok, {}, this);
}
