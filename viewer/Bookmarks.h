// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The reader's bookmarks: a name for a page of a collection and, in the Bible and the Qur'an, the
// verse or range of verses on it, kept per user next to the settings in a readable file. No
// window: the main window and the bookmarks window call these.

#include <QString>
#include <utility>
#include <vector>

namespace viewer {

struct Bookmark {
    QString name;
    int collection = 0;
    qint64 page = 0;
    // The verses it keeps on its page, from chapter:verse to endChapter:endVerse of book (the
    // Bible's book as its page marker writes it); none for a page without verses and for a
    // bookmark saved before verses were kept, which opens at its page.
    bool atVerse = false;
    QString book = QString();
    int chapter = 0;
    int verse = 0;
    int endChapter = 0;
    int endVerse = 0;
    // Who it is when two programs change one file: made once, kept in the file. A bookmark of a
    // file written before ids were kept gets one when it is read.
    QString id = QString();
};

// Where the reader is on the page shown, for a new bookmark: the verse lines marked (by Go To, a
// Found Verses row, a bookmark), from the start of the first to the start of the last, -1 for
// none; and the caret with the selection (-1: no caret to go by).
struct ReaderAt {
    int markFrom = -1;
    int markTo = -1;
    int selStart = -1;
    int selLength = 0;
};

// A bookmark of the verse the reader is at: the verses marked, else the verse under the caret or
// the first selected, else the page's first verse; a page without verses is kept as the page.
// Named by its reference ("John 3:16", "Psalms 23:1\u20136", "2:255") or its collection and
// page ("The Zenthar, page 57").
Bookmark BookmarkAt(int collection, qint64 page, const QString& pageText, const ReaderAt& at);

// The verse numbers of a bookmark's verses on its page (position and length of each, in page
// order) for marking as Go To marks them; none for a page bookmark or verses no longer there.
std::vector<std::pair<int, int>> BookmarkMarks(const Bookmark& b, const QString& pageText);

// The collection and page of a bookmark: "The Zenthar, page 57".
QString BookmarkWhere(int collection, qint64 page);

// The name a bookmark of a page gets: the reference of the page's first verse ("John 3:16",
// "2:255"), or the collection and page ("The Zenthar, page 57").
QString DefaultBookmarkName(int collection, qint64 page, const QString& pageText);

// A name as a list row shows it: one line (line breaks and other control characters become
// blanks), never empty (then BookmarkWhere), and, when it holds right-to-left text or direction
// marks, isolated (U+2068 ... U+2069) so that it cannot turn the rest of its row around.
QString BookmarkName(const QString& name, int collection, qint64 page);

// The file's text, and the reading of it; a text that is not a bookmarks file gives false with
// the reason.
QString BookmarksText(const std::vector<Bookmark>& bookmarks);
// A fresh id for a bookmark.
QString newBookmarkId();
bool ReadBookmarksText(const QByteArray& text, std::vector<Bookmark>* out, QString* reason);

class BookmarkStore
{
public:
    // fileName "" is the user's own file, beside the settings.
    explicit BookmarkStore(const QString& fileName = {});
    static QString defaultFile();
    QString fileName() const { return m_fileName; }

    // Reads the file; none is no bookmarks. A damaged file is moved aside, never written over:
    // false, with *problem saying what was wrong and where the file went. When it cannot be
    // moved aside, nothing is saved over it for the rest of the run.
    bool load(QString* problem);

    const std::vector<Bookmark>& items() const { return m_items; }
    // Each change is written at once, into what the file holds then (another program's bookmarks
    // added, renamed or deleted since are kept so, and become this store's list); false with
    // *error when the file could not be written (the change stays for the run).
    bool add(const Bookmark& b, QString* error);
    bool rename(int i, const QString& name, QString* error);
    bool remove(int i, QString* error);

private:
    struct Change {
        enum Kind { Add, Rename, Remove } kind;
        Bookmark bookmark; // Add: the new one; Rename, Remove: its id (and the new name)
    };
    bool save(const Change& change, QString* error);

    QString m_fileName;
    std::vector<Bookmark> m_items;
    bool m_blocked = false; // a damaged file that could not be moved aside
};

} // namespace viewer
