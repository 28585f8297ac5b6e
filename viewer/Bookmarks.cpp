/*
 * Names bookmarks, finds the verses they cover, turns them into JSON text and back, and keeps the
 * list on disk. BookmarkAt turns the reader's marks or selection into a bookmark, and
 * BookmarkMarks turns its verses back into ranges of a page's text. BookmarkName cleans a name
 * both when it is stored and when it is read from the file. BookmarkStore holds the list in
 * memory; load fills it, and add, rename and remove each change it and then hand the same change
 * to save. There the file is read again under a lock, the change is applied by id, and the merged
 * list becomes both the new file and the list in memory.
 */
#include "Bookmarks.h"

#include "NotesExport.h"
#include "SettingsStore.h"
#include "VerseLines.h"
#include "modMain.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QStandardPaths>
#include <QUuid>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace viewer {

namespace {
// Written by BookmarksText and compared exactly by ReadBookmarksText. With another text here,
// files already written would be refused, and load would move them aside.
const QString Format = u"Orvani Search bookmarks"_s;
const char16_t FirstStrongIsolate = 0x2068;
const char16_t PopIsolate = 0x2069;

bool isIsolateStart(char16_t c)
{
    // The three Unicode marks that open an isolate: left-to-right, right-to-left and first-strong.
    // U+2069 closes any of them.
    return c >= 0x2066 && c <= 0x2068;
}

bool isDirectionMark(char16_t c)
{
    // The embeddings and overrides with their closing mark, the isolates with theirs, and the
    // left-to-right, right-to-left and Arabic letter marks. None of these shows on screen.
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F ||
           c == 0x061C;
}

bool isRightToLeft(QChar c)
{
    // Strong right-to-left letters only: DirR covers Hebrew, DirAL Arabic. Digits and punctuation
    // do not count.
    const QChar::Direction d = c.direction();
    return d == QChar::DirR || d == QChar::DirAL;
}

// True when the first character opens an isolate that the last one closes.
bool wholeIsolated(const QString& s)
{
    // Fitting ends are not enough. In FSI a PDI FSI b PDI the first isolate closes at index 2
    // while the last index is 5, so the two ends are no pair and the depth has to be followed.
    if (s.size() < 2 || s.front() != QChar(FirstStrongIsolate) || s.back() != QChar(PopIsolate))
        return false;
    int depth = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (isIsolateStart(s[i].unicode()))
            ++depth;
        else if (s[i].unicode() == PopIsolate && --depth == 0)
            return i == s.size() - 1;
    }
    // Reached when the first isolate is never closed, as in FSI FSI a PDI, where the depth ends at
    // 1.
    return false;
}
// The verses a bookmark keeps; verses that are not whole leave it a bookmark of its page.
void readVerses(const QJsonValue& value, Bookmark& b)
{
    if (!value.isObject())
        return;
    const QJsonObject v = value.toObject();
    int numbers[4];
    const QString keys[4] = {u"chapter"_s, u"verse"_s, u"endChapter"_s, u"endVerse"_s};
    for (int k = 0; k < 4; ++k) {
        // A missing key or a value that is no number gives -1, which the next test refuses, as it
        // does fractions. The upper limit keeps the conversion to int in range.
        const double n = v.value(keys[k]).toDouble(-1);
        if (n != std::floor(n) || n < 0 || n > 1e9)
            return;
        numbers[k] = int(n);
    }
    if (v.contains(u"book"_s) && !v.value(u"book"_s).isString())
        return;
    // Nothing in b is touched before this point, so verses that fail a check leave no half-filled
    // range behind.
    b.atVerse = true;
    b.book = v.value(u"book"_s).toString();
    b.chapter = numbers[0];
    b.verse = numbers[1];
    b.endChapter = numbers[2];
    b.endVerse = numbers[3];
}
} // namespace

// Makes a name fit for one line among other text: line breaks go, and a name with right-to-left
// letters or direction marks is wrapped in an isolate so that it cannot reorder what stands around
// it. Running it on its own result changes nothing, which matters because names pass through it
// again at every read of the file.
QString BookmarkName(const QString& name, int collection, qint64 page)
{
    QString line;
    line.reserve(name.size() + 2);
    int open = 0;
    bool needsIsolate = false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
            c.category() == QChar::Separator_Paragraph) {
            // A space rather than nothing, so that words stay apart; simplified() below shrinks
            // runs, and "a\r\nb" ends as "a b".
            line += u' ';
            continue;
        }
        if (u == PopIsolate) {
            // One that closes nothing would close the isolate put around the name.
            if (open == 0)
                continue;
            --open;
        } else if (isIsolateStart(u)) {
            ++open;
        }
        // A stray closing mark was skipped above, so it does not by itself cause a wrapping.
        needsIsolate = needsIsolate || isDirectionMark(u) || isRightToLeft(c);
        line += c;
    }
    line = line.simplified();
    // Marks alone are no name.
    bool visible = false;
    for (const QChar c : line)
        visible = visible || (!isDirectionMark(c.unicode()) && !c.isSpace());
    if (!visible)
        return BookmarkWhere(collection, page);
    // open now counts the isolates never closed. For FSI x it is 1, so the result is FSI FSI x PDI
    // PDI: one closing mark for the name's own isolate, one for the wrapper.
    if (!needsIsolate || wholeIsolated(line))
        return line;
    // The closing mark also ends every embedding and override left open inside.
    return QChar(FirstStrongIsolate) + line + QString(open, QChar(PopIsolate)) + QChar(PopIsolate);
}

// Picks the verses in order of preference: those whose start lies between the marks, then the one
// at the selection, then the first on the page. A page without verses gives a bookmark of the page
// alone. The id is not set here; BookmarkStore::add gives one where it is empty.
Bookmark BookmarkAt(int collection, qint64 page, const QString& pageText, const ReaderAt& at)
{
    Bookmark b;
    b.collection = collection;
    b.page = page;
    const std::vector<modMain::PageLine> verses = modMain::PageVerseLines(collection, pageText);
    int first = -1, last = -1;
    if (at.markFrom >= 0) {
        for (int i = 0; i < int(verses.size()); ++i) {
            // Both ends count. A verse that began before markFrom is left out even if its text
            // runs on into the marked part.
            if (verses[size_t(i)].start < at.markFrom || verses[size_t(i)].start > at.markTo)
                continue;
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0 && at.selStart >= 0) {
        first = modMain::VerseAt(collection, pageText, at.selStart);
        // A selection that begins on a marker or a heading: the first verse it takes in.
        for (int i = 0; first < 0 && at.selLength > 0 && i < int(verses.size()); ++i) {
            // Strictly inside the selection: with selStart 40 and selLength 10, a verse starting
            // at 41 to 49 fits. The loop stops at the first one.
            if (verses[size_t(i)].start > at.selStart && verses[size_t(i)].start < at.selStart + at.selLength)
                first = i;
        }
        last = first;
    }
    if (first < 0 && !verses.empty())
        first = last = 0;
    if (first < 0) {
        b.name = BookmarkWhere(collection, page);
        return b;
    }
    const modMain::PageLine& from = verses[size_t(first)];
    // If the last verse lies in another book, the end falls back to the first verse itself, so the
    // bookmark keeps that single verse and not the rest of its book.
    const modMain::PageLine& to = verses[size_t(last)];
    // A range stays in the book it begins in, as Go To's does.
    const modMain::PageLine& end = to.book == from.book ? to : from;
    b.atVerse = true;
    b.book = from.book;
    b.chapter = from.chapter;
    b.verse = from.verse;
    b.endChapter = end.chapter;
    b.endVerse = end.verse;
    b.name = modMain::VerseRangeName(from, end);
    return b;
}

// Gives a start and number length for each verse of this page inside the bookmark's range, both
// ends included. It is empty for a bookmark of a page and for a page that holds none of the
// verses.
std::vector<std::pair<int, int>> BookmarkMarks(const Bookmark& b, const QString& pageText)
{
    std::vector<std::pair<int, int>> marks;
    if (!b.atVerse)
        return marks;
    // Chapter in the high half, verse in the low, so one comparison orders both: 3:16 comes before
    // 4:1 although 16 is greater than 1.
    const auto key = [](int chapter, int verse) { return qint64(chapter) << 32 | quint32(verse); };
    for (const modMain::PageLine& l : modMain::PageVerseLines(b.collection, pageText)) {
        const qint64 k = key(l.chapter, l.verse);
        if (l.book == b.book && k >= key(b.chapter, b.verse) && k <= key(b.endChapter, b.endVerse))
            marks.emplace_back(l.start, l.numberLength);
    }
    return marks;
}

QString DefaultBookmarkName(int collection, qint64 page, const QString& pageText)
{
    // Shares BookmarkAt's choice and naming, so the name offered matches the bookmark made from a
    // position left at its defaults.
    return BookmarkAt(collection, page, pageText, {}).name;
}

QString BookmarkWhere(int collection, qint64 page)
{
    const QString name = collection >= 0 && collection < modMain::CollectionCount
                             ? modMain::AuthorName[collection]
                             : QString();
    // A collection number out of range leaves the name empty rather than reading past the table:
    // page 12 then gives ", page 12".
    return QCoreApplication::translate("Bookmarks", "%1, page %2").arg(name).arg(page);
}

namespace {
// The id of a bookmark read from a file written before ids were kept, the same in every program
// that reads that file: from what the file says of it and where.
QString oldBookmarkId(const QString& name, double collection, double page, qsizetype position)
{
    // The position tells apart two entries that agree in everything else. It takes the name as the
    // file has it, before BookmarkName cleans it. Once save has written the list, these ids stand
    // in the file and are no longer derived.
    const QByteArray what = u"%1\n%2\n%3\n%4"_s.arg(name).arg(collection).arg(page).arg(position).toUtf8();
    return u"old-"_s +
           QString::fromLatin1(QCryptographicHash::hash(what, QCryptographicHash::Sha1).toHex().left(16));
}
} // namespace

QString newBookmarkId()
{
    // Made of hexadecimal digits and hyphens, so it cannot equal an id that begins with "old-".
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString BookmarksText(const std::vector<Bookmark>& bookmarks)
{
    QJsonArray list;
    for (const Bookmark& b : bookmarks) {
        QJsonObject o;
        o[u"name"_s] = b.name;
        // An entry written without an id gets a derived one when it is read back.
        if (!b.id.isEmpty())
            o[u"id"_s] = b.id;
        o[u"collection"_s] = b.collection;
        // For the reader of the file only; the number decides.
        if (b.collection >= 0 && b.collection < modMain::CollectionCount)
            o[u"collectionName"_s] = modMain::AuthorName[b.collection];
        o[u"page"_s] = double(b.page);
        if (b.atVerse) {
            QJsonObject v;
            if (!b.book.isEmpty())
                v[u"book"_s] = b.book;
            v[u"chapter"_s] = b.chapter;
            v[u"verse"_s] = b.verse;
            v[u"endChapter"_s] = b.endChapter;
            v[u"endVerse"_s] = b.endVerse;
            o[u"verses"_s] = v;
        }
        list.append(o);
    }
    QJsonObject root;
    root[u"format"_s] = Format;
    root[u"version"_s] = 1;
    root[u"bookmarks"_s] = list;
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
}

// All or nothing: *out is replaced only when every entry passes, and on failure *reason says why
// while *out stays as it was. Verses are the exception, since bad ones only reduce an entry to its
// page.
bool ReadBookmarksText(const QByteArray& text, std::vector<Bookmark>* out, QString* reason)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    // An empty file ends here too, as it is no JSON document.
    if (doc.isNull()) {
        *reason = QCoreApplication::translate("Bookmarks", "it is not readable (%1 at character %2)")
                      .arg(error.errorString())
                      .arg(error.offset);
        return false;
    }
    const QJsonObject root = doc.object();
    if (!doc.isObject() || root.value(u"format"_s).toString() != Format ||
        !root.value(u"bookmarks"_s).isArray()) {
        *reason = QCoreApplication::translate("Bookmarks", "it is not a bookmarks file");
        return false;
    }
    std::vector<Bookmark> read;
    const QJsonArray list = root.value(u"bookmarks"_s).toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QJsonObject o = list[i].toObject();
        const double c = o.value(u"collection"_s).toDouble(-1);
        const double p = o.value(u"page"_s).toDouble(-1);
        // Missing or wrongly typed numbers arrive as -1 and fail. The page limit of 1e15 lies
        // below 2^53, so each whole number up to it is exact in a double.
        if (!list[i].isObject() || !o.value(u"name"_s).isString() || c != std::floor(c) || c < 0 ||
            c >= modMain::CollectionCount || p != std::floor(p) || p < 0 || p > 1e15) {
            *reason = QCoreApplication::translate("Bookmarks", "bookmark %1 is not whole").arg(i + 1);
            return false;
        }
        Bookmark b;
        b.name = BookmarkName(o.value(u"name"_s).toString(), int(c), qint64(p));
        b.collection = int(c);
        b.page = qint64(p);
        // One written before ids were kept: the same id in every program that reads it.
        b.id = o.value(u"id"_s).toString();
        if (b.id.isEmpty())
            b.id = oldBookmarkId(o.value(u"name"_s).toString(), c, p, i);
        readVerses(o.value(u"verses"_s), b);
        read.push_back(std::move(b));
    }
    *out = std::move(read);
    return true;
}

BookmarkStore::BookmarkStore(const QString& fileName)
    : m_fileName(fileName.isEmpty() ? defaultFile() : fileName)
{
}

QString BookmarkStore::defaultFile()
{
    // Beside the settings file; where the settings are no file (the registry), in the user's
    // configuration folder.
    const QFileInfo settings(platform::SettingsStore::location());
    const QString folder = settings.isAbsolute() && !settings.absolutePath().isEmpty()
                               ? settings.absolutePath()
                               : QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return QDir(folder).filePath(u"Orvani_Search-bookmarks.json"_s);
}

// A missing file is an empty list and no problem. One that cannot be opened or read is renamed out
// of the way, and false with *problem tells the caller what became of it.
bool BookmarkStore::load(QString* problem)
{
    m_items.clear();
    m_blocked = false;
    QFile file(m_fileName);
    if (!file.exists())
        return true;
    QString reason;
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray text = file.readAll();
        file.close();
        if (ReadBookmarksText(text, &m_items, &reason))
            return true;
    } else {
        reason = file.errorString();
    }
    m_items.clear();
    const QString native = QDir::toNativeSeparators(m_fileName);
    // Kept aside under a name of its own, so that nothing the reader had is lost.
    QString aside = m_fileName + u".damaged"_s;
    if (QFile::exists(aside))
        aside = m_fileName + u".damaged-"_s + QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"_s);
    if (QFile::rename(m_fileName, aside)) {
        *problem = QCoreApplication::translate(
                       "Bookmarks",
                       "The bookmarks file %1 could not be read: %2. It was kept as %3, and the bookmarks "
                       "start empty.")
                       .arg(native, reason, QDir::toNativeSeparators(aside));
    } else {
        // Makes every later save refuse until load runs again, so the file that could not be moved
        // is not overwritten.
        m_blocked = true;
        *problem = QCoreApplication::translate(
                       "Bookmarks",
                       "The bookmarks file %1 could not be read: %2. It could not be moved aside either, so "
                       "no bookmark will be saved over it in this run.")
                       .arg(native, reason);
    }
    return false;
}

// Expects the caller to have made the change in m_items already, then makes it again on what the
// file holds. Writing m_items straight out would drop bookmarks another program had added
// meanwhile.
bool BookmarkStore::save(const Change& change, QString* error)
{
    const QString native = QDir::toNativeSeparators(m_fileName);
    if (m_blocked) {
        *error = QCoreApplication::translate("Bookmarks",
                                             "The bookmarks file %1 is damaged and was left as it is.")
                     .arg(native);
        return false;
    }
    // The lock file lies in the same folder, so the folder must exist before the lock is tried.
    QDir().mkpath(QFileInfo(m_fileName).absolutePath());
    // One program at a time reads the file, changes it and writes it back.
    QLockFile lock(m_fileName + u".lock"_s);
    // Times are in milliseconds: a lock file older than ten seconds counts as left behind, and the
    // wait for another program lasts five at most. The lock is released when the function returns,
    // after the write.
    lock.setStaleLockTime(10000);
    if (!lock.tryLock(5000)) {
        *error = QCoreApplication::translate(
                     "Bookmarks", "The bookmarks could not be written to %1: another program holds it.")
                     .arg(native);
        return false;
    }
    // What the file holds now: another program may have changed it since this one read it.
    std::vector<Bookmark> now;
    QFile file(m_fileName);
    if (file.exists()) {
        QString reason;
        if (!file.open(QIODevice::ReadOnly) || !ReadBookmarksText(file.readAll(), &now, &reason)) {
            *error =
                QCoreApplication::translate(
                    "Bookmarks", "The bookmarks file %1 could not be read again: %2; it was left as it is.")
                    .arg(native, reason.isEmpty() ? file.errorString() : reason);
            return false;
        }
    } else {
        // With no file yet, the list in memory is the base and already contains the change.
        now = m_items;
    }
    // Matched by id, since another program may have shifted positions or changed names.
    const auto same = [&change](const Bookmark& b) { return b.id == change.bookmark.id; };
    const auto it = std::find_if(now.begin(), now.end(), same);
    switch (change.kind) {
    case Change::Add:
        // The bookmark is already there when the base was m_items; without this test the first one
        // saved would appear twice.
        if (it == now.end())
            now.push_back(change.bookmark);
        break;
    case Change::Rename:
        // Deleted by the other program meanwhile: it stays deleted.
        if (it != now.end())
            it->name = change.bookmark.name;
        break;
    case Change::Remove:
        if (it != now.end())
            now.erase(it);
        break;
    }
    // Brings in the other program's changes as well, so positions can shift: an index taken before
    // a save may point to another bookmark after it.
    m_items = now;
    // WriteTextFile writes a temporary file and renames it into place.
    const QString reason = WriteTextFile(m_fileName, BookmarksText(m_items));
    if (reason.isEmpty())
        return true;
    *error = QCoreApplication::translate("Bookmarks", "The bookmarks could not be written to %1: %2.")
                 .arg(native, reason);
    return false;
}

bool BookmarkStore::add(const Bookmark& b, QString* error)
{
    Change c{Change::Add, b};
    // Cleaned on the copy, so the list in memory and the file get the same name.
    c.bookmark.name = BookmarkName(b.name, b.collection, b.page);
    // The id must be set before the entry goes into m_items, because save finds it there by that
    // id.
    if (c.bookmark.id.isEmpty())
        c.bookmark.id = newBookmarkId();
    m_items.push_back(c.bookmark);
    return save(c, error);
}

bool BookmarkStore::rename(int i, const QString& name, QString* error)
{
    // An index outside the list changes and writes nothing, and counts as success.
    if (i < 0 || i >= int(m_items.size()))
        return true;
    Bookmark& b = m_items[std::size_t(i)];
    // A blank name becomes the collection and page, taken from the bookmark itself. In save only
    // the name is carried over to the file's entry.
    b.name = BookmarkName(name, b.collection, b.page);
    return save({Change::Rename, b}, error);
}

bool BookmarkStore::remove(int i, QString* error)
{
    if (i < 0 || i >= int(m_items.size()))
        return true;
    // Copied before the erase, because save still needs the id of the entry that is gone.
    const Change c{Change::Remove, m_items[std::size_t(i)]};
    m_items.erase(m_items.begin() + i);
    return save(c, error);
}

} // namespace viewer
