#include "CopyReference.h"

#include "SettingsStore.h"
#include "modMain.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace viewer {

namespace {
const QString Key = u"CopyWithReference"_s;

struct Verse {
    QString book;
    int chapter = 0;
    int verse = 0;
    bool found = false;
};

// The verse whose line holds position at: the last verse line starting at or before it.
Verse verseAt(bool bible, const QString& text, int at)
{
    static const QRegularExpression bibleVerse(u"^(\\d+):(\\d+) "_s);
    static const QRegularExpression quranVerse(u"^(\\d+):(\\d+)\\."_s);
    Verse v;
    QString book;
    qsizetype pos = 0;
    while (pos <= text.size() && pos <= at) {
        qsizetype eol = text.indexOf(u'\n', pos);
        if (eol < 0)
            eol = text.size();
        const QStringView line = QStringView(text).mid(pos, eol - pos);
        if (bible && line.startsWith(u"--"_s)) {
            book = line.mid(2).toString();
        } else if (const auto m = (bible ? bibleVerse : quranVerse).match(line); m.hasMatch()) {
            v = {book, m.captured(1).toInt(), m.captured(2).toInt(), true};
        }
        pos = eol + 1;
    }
    return v;
}
} // namespace

bool CopyWithReference()
{
    return modMain::FlagReading(platform::SettingsStore::read(Key, u"0"_s)) != 0;
}

bool SetCopyWithReference(bool on)
{
    return platform::SettingsStore::write(Key, on ? u"-1"_s : u"0"_s);
}

QString SelectionReference(int collection, const QString& text, int start, int end)
{
    const bool bible = collection == modMain::BibleCollection;
    if ((!bible && collection != modMain::QuranCollection) || end <= start)
        return QString();
    const Verse first = verseAt(bible, text, start);
    // The last character selected, not the one after it: a selection ending at a line's end
    // is not in the next verse.
    const Verse last = verseAt(bible, text, end - 1);
    if (!first.found)
        return QString();
    const QString name = bible ? first.book : u"Qur'\u00e1n"_s;
    QString ref = (name.isEmpty() ? QString() : name + u' ') + u"%1:%2"_s.arg(first.chapter).arg(first.verse);
    if (!last.found ||
        (last.chapter == first.chapter && last.verse == first.verse && last.book == first.book))
        return ref;
    if (last.book != first.book && !last.book.isEmpty())
        return ref + u'\u2013' + last.book + u" %1:%2"_s.arg(last.chapter).arg(last.verse);
    if (last.chapter == first.chapter)
        return ref + u'\u2013' + QString::number(last.verse);
    return ref + u'\u2013' + u"%1:%2"_s.arg(last.chapter).arg(last.verse);
}

QString TextWithReference(const QString& selected, const QString& reference)
{
    if (reference.isEmpty())
        return selected;
    return selected + u"\n("_s + reference + u')';
}

} // namespace viewer
