#include "SampleMarking.h"

#include "RecordStore.h"
#include "StoreError.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

using namespace Qt::StringLiterals;

namespace modMain {

QString SampleTextMarking()
{
    return u"[Sample text: a generated stand-in page. The real text of this collection is not part of this "
           u"build.]"_s;
}

namespace {
bool readSampleMarking(const QString& storePath)
{
    try {
        // The builder numbers its pages from 1 and marks every one.
        const std::vector<QString> first = platform::RecordStore::readTexts(storePath, {1});
        return !first.empty() && first.front().contains(SampleTextMarking());
    } catch (const platform::StoreError&) {
        return false;
    }
}
} // namespace

bool StoreHoldsSampleText(const QString& storePath)
{
    // Asked for every collection at every search: opening the store each time cost more than the
    // search itself. The answer is kept while the file stays as it was.
    struct Known {
        QDateTime modified;
        qint64 size = -1;
        bool sample = false;
    };
    static QMutex lock;
    static QHash<QString, Known> known;
    const QFileInfo file(storePath);
    if (!file.exists())
        return false;
    const QDateTime modified = file.lastModified();
    const qint64 size = file.size();
    {
        const QMutexLocker locked(&lock);
        const auto it = known.constFind(storePath);
        if (it != known.constEnd() && it->modified == modified && it->size == size)
            return it->sample;
    }
    const bool sample = readSampleMarking(storePath);
    const QMutexLocker locked(&lock);
    known.insert(storePath, Known{modified, size, sample});
    return sample;
}

QString SampleTextNote()
{
    return QCoreApplication::translate("SampleMarking", " (sample text)");
}

} // namespace modMain
