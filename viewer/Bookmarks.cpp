#include "Bookmarks.h"

#include "NotesExport.h"
#include "SettingsStore.h"
#include "modMain.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <cmath>

using namespace Qt::StringLiterals;

namespace viewer {

namespace {
const QString Format = u"Orvani Search bookmarks"_s;
const char16_t FirstStrongIsolate = 0x2068;
const char16_t PopIsolate = 0x2069;

bool isIsolateStart(char16_t c)
{
    return c >= 0x2066 && c <= 0x2068;
}

bool isDirectionMark(char16_t c)
{
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F ||
           c == 0x061C;
}

bool isRightToLeft(QChar c)
{
    const QChar::Direction d = c.direction();
    return d == QChar::DirR || d == QChar::DirAL;
}

// True when the first character opens an isolate that the last one closes.
bool wholeIsolated(const QString& s)
{
    if (s.size() < 2 || s.front() != QChar(FirstStrongIsolate) || s.back() != QChar(PopIsolate))
        return false;
    int depth = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (isIsolateStart(s[i].unicode()))
            ++depth;
        else if (s[i].unicode() == PopIsolate && --depth == 0)
            return i == s.size() - 1;
    }
    return false;
}
} // namespace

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
    if (!needsIsolate || wholeIsolated(line))
        return line;
    // The closing mark also ends every embedding and override left open inside.
    return QChar(FirstStrongIsolate) + line + QString(open, QChar(PopIsolate)) + QChar(PopIsolate);
}

QString DefaultBookmarkName(int collection, qint64 page, const QString& pageText)
{
    const QString verse = FirstVerseReference(collection, pageText);
    if (!verse.isEmpty())
        return collection == modMain::QuranCollection ? u"Qur'\u00e1n "_s + verse : verse;
    return BookmarkWhere(collection, page);
}

QString BookmarkWhere(int collection, qint64 page)
{
    const QString name = collection >= 0 && collection < modMain::CollectionCount
                             ? modMain::AuthorName[collection]
                             : QString();
    return name + u", page "_s + QString::number(page);
}

QString BookmarksText(const std::vector<Bookmark>& bookmarks)
{
    QJsonArray list;
    for (const Bookmark& b : bookmarks) {
        QJsonObject o;
        o[u"name"_s] = b.name;
        o[u"collection"_s] = b.collection;
        // For the reader of the file only; the number decides.
        if (b.collection >= 0 && b.collection < modMain::CollectionCount)
            o[u"collectionName"_s] = modMain::AuthorName[b.collection];
        o[u"page"_s] = double(b.page);
        list.append(o);
    }
    QJsonObject root;
    root[u"format"_s] = Format;
    root[u"version"_s] = 1;
    root[u"bookmarks"_s] = list;
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
}

bool ReadBookmarksText(const QByteArray& text, std::vector<Bookmark>* out, QString* reason)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (doc.isNull()) {
        *reason = u"it is not readable (%1 at character %2)"_s.arg(error.errorString()).arg(error.offset);
        return false;
    }
    const QJsonObject root = doc.object();
    if (!doc.isObject() || root.value(u"format"_s).toString() != Format ||
        !root.value(u"bookmarks"_s).isArray()) {
        *reason = u"it is not a bookmarks file"_s;
        return false;
    }
    std::vector<Bookmark> read;
    const QJsonArray list = root.value(u"bookmarks"_s).toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QJsonObject o = list[i].toObject();
        const double c = o.value(u"collection"_s).toDouble(-1);
        const double p = o.value(u"page"_s).toDouble(-1);
        if (!list[i].isObject() || !o.value(u"name"_s).isString() || c != std::floor(c) || c < 0 ||
            c >= modMain::CollectionCount || p != std::floor(p) || p < 0 || p > 1e15) {
            *reason = u"bookmark %1 is not whole"_s.arg(i + 1);
            return false;
        }
        read.push_back({BookmarkName(o.value(u"name"_s).toString(), int(c), qint64(p)), int(c), qint64(p)});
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
        *problem = u"The bookmarks file %1 could not be read: %2. It was kept as %3, and the bookmarks "
                   "start empty."_s.arg(native, reason, QDir::toNativeSeparators(aside));
    } else {
        m_blocked = true;
        *problem = u"The bookmarks file %1 could not be read: %2. It could not be moved aside either, so "
                   "no bookmark will be saved over it in this run."_s.arg(native, reason);
    }
    return false;
}

bool BookmarkStore::save(QString* error)
{
    if (m_blocked) {
        *error = u"The bookmarks file %1 is damaged and was left as it is."_s.arg(
            QDir::toNativeSeparators(m_fileName));
        return false;
    }
    QDir().mkpath(QFileInfo(m_fileName).absolutePath());
    // WriteTextFile writes a temporary file and renames it into place.
    const QString reason = WriteTextFile(m_fileName, BookmarksText(m_items));
    if (reason.isEmpty())
        return true;
    *error =
        u"The bookmarks could not be written to %1: %2."_s.arg(QDir::toNativeSeparators(m_fileName), reason);
    return false;
}

bool BookmarkStore::add(const Bookmark& b, QString* error)
{
    m_items.push_back(b);
    m_items.back().name = BookmarkName(b.name, b.collection, b.page);
    return save(error);
}

bool BookmarkStore::rename(int i, const QString& name, QString* error)
{
    if (i < 0 || i >= int(m_items.size()))
        return true;
    Bookmark& b = m_items[std::size_t(i)];
    b.name = BookmarkName(name, b.collection, b.page);
    return save(error);
}

bool BookmarkStore::remove(int i, QString* error)
{
    if (i < 0 || i >= int(m_items.size()))
        return true;
    m_items.erase(m_items.begin() + i);
    return save(error);
}

} // namespace viewer
