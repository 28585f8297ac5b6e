// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Writes the eight collection stores of the library, each with the catalogue's file name and
// exactly its page total. A store is written again only when its source, the catalogue or the
// builder changed since it was built, and never while it holds study notes.

#include <QString>
#include <functional>
#include <vector>

namespace builder {

// Raise when the pages written or the stores' search index change, so that stores are rebuilt.
constexpr int BuilderVersion = 4; // 4: the index folds quotation marks

struct Options {
    QString outDir;
    QString swordPath = QStringLiteral("/usr/share/sword");
    QString bibleModule = QStringLiteral("engKJV2006eb");
    QString quranJson; // dist/quran_en.json of the quran-json package; "" or missing: sample text
    // A source asked for by name: when it is missing the store fails instead of getting sample text.
    bool bibleModuleAsked = false;
    bool quranJsonAsked = false;
    std::vector<int> collections; // empty: all eight
    std::function<void(const QString&)> progress;
};

// Kept: the store was left as it is although its source changed, because it holds study notes
// or is not a store of ours (an Access file, say) that a reader may still want.
enum class Outcome { Built, UpToDate, Kept, Failed };

struct Result {
    int collection = 0;
    Outcome outcome = Outcome::Failed;
    QString file;    // the store's path
    QString source;  // what the pages were made from
    QString licence; // of that source
    bool sample = false;
    int pages = 0;
    QString message; // why it was kept or failed
    QString missing; // the source that sample text stands in for, and why; "" when none does
};

// Needs modMain::InitCatalogue() to have run.
std::vector<Result> buildLibrary(const Options& options);

// The list of stores with their sources and licences, as written beside them.
QString sourcesText(const std::vector<Result>& results);
// What modMain::SampleTextMarker says: the stores that hold sample text in place of their source;
// "" when none does, and then no marker is kept.
QString sampleTextMarker(const std::vector<Result>& results);

// Copies every store of a library folder into another with their study notes cleared, for an
// install that every user of the machine reads. Each store goes in under a temporary name first.
// The stores copied; throws importers::ImportError.
QStringList copyWithoutNotes(const QString& fromFolder, const QString& toFolder);

// File name of the stamp kept beside a store: what it was built from.
QString stampPath(const QString& storePath);

} // namespace builder
