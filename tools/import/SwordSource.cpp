/*
 * Gets Bible text and the shape of the canon from the SWORD library. Book names and verse counts
 * come from its built-in KJV versification and need no module, while findSwordModule() and
 * readSwordBible() each open a manager on the given folder. Reading goes entry by entry: the OSIS
 * name gives the position in the canon, notes are cut from the raw markup, SWORD strips the rest,
 * and the verses are finally ordered by book. swordModuleDigest() works on the info that
 * findSwordModule() fills in.
 */
#include "SwordSource.h"

#include "BookNames.h"
#include "ImportError.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <markupfiltmgr.h>
#include <swmgr.h>
#include <swmodule.h>
#include <versekey.h>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace importers {

namespace {

// The manager owns the modules it hands out, so callers must keep it alive while they use one.
std::unique_ptr<sword::SWMgr> openManager(const QString& swordPath)
{
    // Only the given folder: the user's own ~/.sword stays out of the build.
    auto mgr = std::make_unique<sword::SWMgr>(QFile::encodeName(swordPath).constData(), true,
                                              new sword::MarkupFilterMgr(sword::FMT_PLAIN), false, false);
    mgr->setGlobalOption("Footnotes", "Off");
    mgr->setGlobalOption("Headings", "Off");
    mgr->setGlobalOption("Strong's Numbers", "Off");
    mgr->setGlobalOption("Morphological Tags", "Off");
    mgr->setGlobalOption("Cross-references", "Off");
    mgr->setGlobalOption("Words of Christ in Red", "Off");
    return mgr;
}

QString entry(const sword::SWModule* m, const char* key)
{
    // Null when the module's configuration has no such entry; callers then get an empty string.
    const char* value = m->getConfigEntry(key);
    return value ? QString::fromUtf8(value) : QString();
}

// The character a reader sees next to pos, markup skipped; 0 when there is none.
QChar visibleBefore(const QString& s, qsizetype pos)
{
    // A closing angle bracket is taken for the end of a tag, and the search jumps to where that
    // tag opens, over several tags in a row if need be. Without an opening bracket it is ordinary
    // text and is returned.
    while (pos > 0) {
        if (s[pos - 1] != u'>')
            return s[pos - 1];
        const qsizetype open = s.lastIndexOf(u'<', pos - 1);
        if (open < 0)
            return s[pos - 1];
        pos = open;
    }
    return {};
}

QChar visibleAfter(const QString& s, qsizetype pos)
{
    // The same search forwards: a tag is skipped up to its closing bracket, and an opening bracket
    // that is never closed counts as text.
    while (pos < s.size()) {
        if (s[pos] != u'<')
            return s[pos];
        const qsizetype close = s.indexOf(u'>', pos);
        if (close < 0)
            return s[pos];
        pos = close + 1;
    }
    return {};
}

// True only where a letter or digit follows directly on something other than a space or opening
// punctuation. "word" and "next" need a blank between them; "(" and "next" do not, nor do "word"
// and a comma. A null character means there is no neighbour on that side.
bool needsBlank(QChar before, QChar after)
{
    static const QString opening = u"([{\"\u201c\u2018"_s;
    return !before.isNull() && !after.isNull() && !before.isSpace() && !opening.contains(before) &&
           after.isLetterOrNumber();
}

} // namespace

QString removeNotes(const QString& raw)
{
    // The shortest match is taken so that text between two notes survives, and the dot must match
    // line breaks because a note may run over several lines.
    static const QRegularExpression note(u"<note\\b[^>]*>.*?</note>|<note\\b[^>]*/>"_s,
                                         QRegularExpression::DotMatchesEverythingOption);
    QString out;
    out.reserve(raw.size());
    qsizetype last = 0;
    QRegularExpressionMatchIterator it = note.globalMatch(raw);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(raw).sliced(last, m.capturedStart() - last);
        // Looks at the raw text on both sides of the note, since the note may have been all that
        // kept two words apart.
        if (needsBlank(visibleBefore(raw, m.capturedStart()), visibleAfter(raw, m.capturedEnd())))
            out += u' ';
        // Everything before last has been copied or cut, so the next piece starts there.
        last = m.capturedEnd();
    }
    out += QStringView(raw).sliced(last);
    return out;
}

namespace {
// Walks the KJV versification's books in canon order; visit gets the book's position in the
// catalogue's canon and the key set on that book.
template <typename Visit> void forEachCanonBook(Visit visit)
{
    sword::VerseKey key;
    key.setVersificationSystem("KJV");
    key.setIntros(false);
    for (char testament = 1; testament <= 2; ++testament) {
        key.setTestament(testament);
        const int books = key.getBookMax();
        for (int book = 1; book <= books; ++book) {
            // The visitor gets the key itself and may move it, as swordVerseCounts() does, so
            // testament and book are set anew for each book.
            key.setTestament(testament);
            key.setBook(char(book));
            const int position = canonPosition(QString::fromUtf8(key.getOSISBookName()));
            if (position >= 0)
                visit(position, key);
        }
    }
}
} // namespace

QStringList swordCanonBookNames()
{
    // Sized in advance because the names are stored by position. They stay in SWORD's spelling and
    // do not pass through catalogueBookName().
    QStringList names(BibleBookCount);
    forEachCanonBook(
        [&](int position, sword::VerseKey& key) { names[position] = QString::fromUtf8(key.getBookName()); });
    return names;
}

std::vector<std::vector<int>> swordVerseCounts()
{
    std::vector<std::vector<int>> counts(BibleBookCount);
    forEachCanonBook([&](int position, sword::VerseKey& key) {
        const int chapters = key.getChapterMax();
        for (int chapter = 1; chapter <= chapters; ++chapter) {
            // getVerseMax() answers for the chapter the key stands on, so the chapter is set
            // first. Chapter 1 lands at index 0: counts[0][0] is 31, for Genesis 1.
            key.setChapter(chapter);
            counts[position].push_back(key.getVerseMax());
        }
    });
    return counts;
}

bool findSwordModule(const QString& swordPath, const QString& module, SwordModuleInfo* info)
{
    if (!QDir(swordPath + u"/mods.d"_s).exists())
        return false;
    const auto mgr = openManager(swordPath);
    const sword::SWModule* m = mgr->getModule(module.toUtf8().constData());
    // Comparing as a QByteArray compares the characters, not the pointers. Modules of another
    // type, such as commentaries, count as not found.
    if (!m || QByteArray(m->getType()) != "Biblical Texts")
        return false;
    // info may be null when only the presence of the module matters, and it is left untouched when
    // the result is false. The values are copied into QStrings, as the manager goes away on
    // return.
    if (info) {
        info->name = module;
        info->description = QString::fromUtf8(m->getDescription());
        info->version = entry(m, "Version");
        info->licence = entry(m, "DistributionLicense");
        info->dataPath = entry(m, "AbsoluteDataPath");
    }
    return true;
}

QByteArray swordModuleDigest(const SwordModuleInfo& info)
{
    // Covers the name, the version and the name and content of each data file, so a changed file
    // alters the digest even under the same version. Of a file that cannot be opened only the name
    // counts.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(info.name.toUtf8());
    hash.addData(info.version.toUtf8());
    QStringList files;
    QDirIterator it(info.dataPath, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // The directory iterator promises no order, and the digest depends on it, so the files are
    // sorted first.
    files.sort();
    for (const QString& f : files) {
        QFile file(f);
        hash.addData(QFileInfo(f).fileName().toUtf8());
        if (file.open(QIODevice::ReadOnly))
            hash.addData(&file);
    }
    return hash.result().toHex();
}

std::vector<Verse> readSwordBible(const QString& swordPath, const QString& module,
                                  const QStringList& catalogueNames)
{
    // Checked up front because catalogueNames is indexed below with positions up to 65.
    if (catalogueNames.size() != BibleBookCount)
        throw ImportError(
            u"The catalogue lists %1 Bible books where 66 are needed."_s.arg(catalogueNames.size()));
    const auto mgr = openManager(swordPath);
    sword::SWModule* m = mgr->getModule(module.toUtf8().constData());
    if (!m)
        throw ImportError(u"The SWORD module %1 is not installed in \"%2\"."_s.arg(module, swordPath));
    std::unique_ptr<sword::SWKey> ownKey(m->createKey());
    // A module that is not arranged by book, chapter and verse has another kind of key, and the
    // cast then gives null.
    auto* key = dynamic_cast<sword::VerseKey*>(ownKey.get());
    if (!key)
        throw ImportError(u"The SWORD module %1 is not a Bible."_s.arg(module));
    // Without this the walk would also stop at the introductions to books and chapters, which are
    // not verses.
    key->setIntros(false);
    m->setKey(key);

    std::vector<Verse> verses;
    // Room for a Bible of the usual 31102 verses without growing the vector.
    verses.reserve(31200);
    QString lastOsis;
    int position = -1;
    // Stepping past the last entry sets the module's error, which popError() reports and clears;
    // that ends the loop.
    for ((*m) = sword::TOP; !m->popError(); (*m)++) {
        const auto* k = static_cast<const sword::VerseKey*>(m->getKey());
        const QString osis = QString::fromUtf8(k->getOSISBookName());
        // The position and the name check are worked out only when the book changes and then hold
        // for the verses that follow.
        if (osis != lastOsis) {
            lastOsis = osis;
            position = canonPosition(osis);
            if (position >= 0) {
                // After the conversion the names must agree exactly: "I Samuel" is compared as
                // "Samuel I". A difference stops the import.
                const QString name = catalogueBookName(QString::fromUtf8(k->getBookName()));
                if (name != catalogueNames[position])
                    throw ImportError(
                        u"The SWORD module %1 names book %2 (%3) \"%4\", where the catalogue has \"%5\"."_s
                            .arg(module)
                            .arg(position + 1)
                            .arg(osis, name, catalogueNames[position]));
            }
        }
        // Books outside the 66 are skipped without an error.
        if (position < 0)
            continue;
        // Notes are cut while the markup is still there, because the stripped text no longer shows
        // where they stood.
        const QString raw = QString::fromUtf8(m->getRawEntry());
        const QByteArray cleaned = removeNotes(raw).toUtf8();
        const QString text =
            QString::fromUtf8(m->stripText(cleaned.constData(), int(cleaned.size()))).simplified();
        verses.push_back({position, k->getChapter(), k->getVerse(), text});
    }
    // Versifications that interleave other books keep ours in canon order.
    std::stable_sort(verses.begin(), verses.end(),
                     [](const Verse& a, const Verse& b) { return a.book < b.book; });
    // Each of the 66 books needs at least one verse, so a module with only the New Testament is
    // refused here.
    for (int b = 0; b < BibleBookCount; ++b) {
        if (std::none_of(verses.begin(), verses.end(), [b](const Verse& v) { return v.book == b; }))
            throw ImportError(u"The SWORD module %1 lacks the book %2."_s.arg(module, catalogueNames[b]));
    }
    return verses;
}

} // namespace importers
