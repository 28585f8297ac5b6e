#include "SampleMarking.h"

#include "RecordStore.h"
#include "StoreError.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace modMain {

QString SampleTextMarking()
{
    return u"[Sample text: a generated stand-in page. The real text of this collection is not part of this "
           u"build.]"_s;
}

bool StoreHoldsSampleText(const QString& storePath)
{
    try {
        // The builder numbers its pages from 1 and marks every one.
        const std::vector<QString> first = platform::RecordStore::readTexts(storePath, {1});
        return !first.empty() && first.front().contains(SampleTextMarking());
    } catch (const platform::StoreError&) {
        return false;
    }
}

QString SampleTextNote()
{
    return QCoreApplication::translate("SampleMarking", " (sample text)");
}

} // namespace modMain
