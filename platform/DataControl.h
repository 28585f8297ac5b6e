// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A data control: a store file, a record source (a table name or a query in the store's
// dialect), and a record cursor over its result with the Validate/Reposition events and
// bound columns. Errors are thrown as StoreError.

#include "StoreError.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

class Recordset;

class DataControl : public QObject
{
    Q_OBJECT
public:
    explicit DataControl(int index = 0, QObject* parent = nullptr);
    ~DataControl() override; // writes a pending bound edit back

    int index() const;

    void setDatabaseName(const QString& path); // "" unbinds; opened at the next refresh
    QString databaseName() const;
    void setRecordSource(const QString& source); // "holytext" or a SELECT in the store's dialect
    QString recordSource() const;
    // The record source's words match whole words only (JetLike::Words::Whole); its text stays
    // as written. Taken at the next refresh.
    void setWholeWords(bool whole);
    bool wholeWords() const;
    void setReadOnly(bool readOnly);
    bool readOnly() const;
    // The file is opened read-only even where edits are taken (a library that must never be
    // written): each write of one fails through writeFailed. Taken at the next refresh.
    void setFileReadOnly(bool readOnly);
    void setCaption(const QString& caption);
    QString caption() const;

    // Opens the store if needed and runs the record source: new record set, current record
    // = first, Reposition raised. Throws StoreError for a bad file or a rejected text.
    void refresh();
    bool isOpen() const;
    // Writes a pending bound edit back and closes the store file.
    void close();

    Recordset& recordset();

    // A bound column. show() gets the column's value after every change of record (a Null
    // value is an invalid QVariant). For a writable control, takeEdit() is asked when the
    // record is left or the control closes; it returns the edited text when the user changed it.
    void bind(const QString& column, std::function<void(const QVariant&)> show,
              std::function<std::optional<QString>()> takeEdit = {});
    // The same, tied to a context object (usually the bound widget): once it is destroyed
    // the column is neither shown nor asked for an edit.
    void bind(const QString& column, QObject* context, std::function<void(const QVariant&)> show,
              std::function<std::optional<QString>()> takeEdit = {});
    // Writes a pending bound edit of the current record now.
    void flushEdits();
    // The store file has the trigram index of RecordStore::prepareForSearch (else queries scan).
    bool hasSearchIndex() const;
    // A read-only control reads and folds the page texts of its store now, for the queries to
    // come, and a writable one (a note store) its notes, for the note search, unless it holds
    // them already. It changes no record set. Throws StoreError.
    void preparePages();
    // The same read on a thread of its own, with a connection of its own, so that this thread is
    // not held: a query or find that comes first goes on without it (with the same result), and
    // what was read is taken up on this thread once done (readAheadDone), if the file has not
    // changed meanwhile. Nothing when the texts are held already or being read.
    void preparePagesInBackground();
    // A read started by preparePagesInBackground has not been taken up yet.
    bool isReadingAhead() const;
    // A read-only control that has run a query or a find on its page text without its folded
    // copy starts preparePagesInBackground itself, for the queries to come: a collection that is
    // only read costs no folded copy. Off by default.
    void setReadAheadAfterSearch(bool on);

signals:
    void validate();            // before the current record changes
    void reposition(int index); // after it changed
    void captionChanged(const QString& caption);
    // A bound edit could not be written back (for example a read-only store file): why, the
    // page it belongs to, and the text that was not written.
    void writeFailed(const QString& message, qint64 page, const QString& text);
    // A read of preparePagesInBackground has ended and what it read is taken up (or dropped,
    // when the file changed meanwhile or could not be read).
    void readAheadDone();
    // The record set's last found pages are matched: recordCount() is final. Raised on the way
    // out of whatever call finished the matching (a move, a count, or a slice when idle).
    void recordCountKnown();
    // The read-ahead's thread has ended its read; queued to this object's own thread.
    void readAheadEnded(QPrivateSignal);

private:
    friend class Recordset;
    void showBound();
    // Leaves the current record (Validate, write-back) for newPos (-1 before the first,
    // recordCount() after the last), then shows it (bound columns, Reposition).
    void moveTo(qsizetype newPos);
    void find(const QString& criteria, qsizetype from, int step, bool wholeWords);
    // Takes up a finished background read; true when there was one.
    bool takeReadAhead();
    // Matches the record set's unmatched found pages until it has want rows, until passes, or
    // none are left. Throws StoreError.
    void matchFound(size_t want, const QDeadlineTimer& until);
    void matchAllFound();
    // The same, ending the record set where it is when the store cannot be read.
    void matchAllFoundQuietly(const QDeadlineTimer& until);
    struct Impl;
    std::unique_ptr<Impl> d;
};

class Recordset
{
public:
    void moveFirst(); // throws on an empty set
    void moveLast();
    void moveNext();     // past the last record: eof() true, no current record
    void movePrevious(); // before the first: bof() true
    bool bof() const;
    bool eof() const;
    bool hasCurrent() const;

    // Criteria in the store's dialect: "index = 5", "holytext like '*w*'", "note like '*w*'".
    // A match becomes the current record (Reposition raised); otherwise noMatch() is true
    // and the current record stays where it was.
    // wholeWords: the criteria's patterns match whole words only.
    void findFirst(const QString& criteria, bool wholeWords = false);
    void findNext(const QString& criteria, bool wholeWords = false);
    // The row of page n ("index = n"), noMatch when there is none.
    void findPage(qint64 page) { findFirst(QStringLiteral("index = ") + QString::number(page)); }
    void findPrevious(const QString& criteria, bool wholeWords = false);
    bool noMatch() const;

    // Value of a column in the current record; throws StoreError when there is none.
    QVariant field(const QString& name) const;
    // Matches whatever found pages a query left to match (see recordCountKnown) first.
    int recordCount() const;
    // A query on a page store that the index narrows, before the folded copy is held, matches
    // its found pages up to the first at once and the rest as moves need them, and in slices
    // when idle; until the last is matched the count is not known.
    bool recordCountKnown() const;
    int absolutePosition() const; // 0-based; -1 without a current record
    // The page number of the current record from the record set's own list of pages, without
    // reading the record (so also of one that cannot be read); throws StoreError when there is
    // no current record.
    qint64 pageNumber() const;
    // The page numbers of every record, in record order, without moving.
    std::vector<qint64> pageNumbers() const;

private:
    friend class DataControl;
    explicit Recordset(DataControl* owner) : m_owner(owner) {}
    DataControl* m_owner;
};

} // namespace platform
