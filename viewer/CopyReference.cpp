#include "CopyReference.h"

#include "SettingsStore.h"
#include "VerseLines.h"
#include "modMain.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace viewer {

namespace {
const QString Key = u"CopyWithReference"_s;

// The verse whose line holds position at: the last verse line starting at or before it.
const modMain::PageLine* verseAt(const std::vector<modMain::PageLine>& lines, int at)
{
    const modMain::PageLine* v = nullptr;
    for (const modMain::PageLine& l : lines) {
        if (l.start > at)
            break;
        v = &l;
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
    const std::vector<modMain::PageLine> lines = modMain::PageVerseLines(collection, text);
    const modMain::PageLine* first = verseAt(lines, start);
    // The last character selected, not the one after it: a selection ending at a line's end
    // is not in the next verse.
    const modMain::PageLine* last = verseAt(lines, end - 1);
    if (!first)
        return QString();
    const QString range = modMain::VerseRangeName(*first, last ? *last : *first);
    return bible ? range : QCoreApplication::translate("CopyReference", "Qur'án %1").arg(range);
}

QString TextWithReference(const QString& selected, const QString& reference)
{
    if (reference.isEmpty())
        return selected;
    //: the text copied, then the reference of its verses
    return QCoreApplication::translate("CopyReference", "%1\n(%2)").arg(selected, reference);
}

} // namespace viewer
