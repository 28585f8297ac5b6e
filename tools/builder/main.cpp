// SPDX-License-Identifier: GPL-2.0-or-later
// osearch-build-library: writes the eight collection stores into a folder.

#include "ImportError.h"
#include "LibraryBuilder.h"
#include "modMain.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Flushes after each line, so progress shows at once even when stdout is a pipe or a log file.
void out(const QString& line)
{
    std::fputs(line.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Writes the file only when its content changes, so that a run with nothing to do touches nothing.
bool writeIfChanged(const QString& path, const QByteArray& content)
{
    // A file that is missing or cannot be read simply counts as changed and goes on to the write
    // below.
    QFile current(path);
    if (current.open(QIODevice::ReadOnly) && current.readAll() == content)
        return true;
    QSaveFile f(path);
    // QSaveFile writes to a temporary file and replaces the target only in commit(). If the open
    // or the write fails, commit() is not reached and the old content stays.
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size() && f.commit();
}

} // namespace

// Runs in one of two modes, copying finished stores or building them. Returns 0 on success, 1 when
// a store or a file beside it failed, and 2 for a missing --out or a bad --collection.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"osearch-build-library"_s);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Writes the eight collection stores of Orvani Search into a folder. A store is rewritten only when "
        u"its source changed, and never while it holds study notes."_s);
    parser.addHelpOption();
    const QCommandLineOption outOption(u"out"_s, u"Folder to write the stores into."_s, u"folder"_s);
    const QCommandLineOption swordOption(u"sword-path"_s, u"SWORD library folder (holds mods.d)."_s,
                                         u"folder"_s, u"/usr/share/sword"_s);
    const QCommandLineOption bibleOption(u"bible-module"_s, u"SWORD Bible module for the Bible store."_s,
                                         u"module"_s, u"engKJV2006eb"_s);
    const QCommandLineOption quranOption(u"quran-json"_s,
                                         u"dist/quran_en.json of the npm package quran-json."_s, u"file"_s);
    const QCommandLineOption fetchedQuranOption(
        u"quran-json-if-fetched"_s,
        u"As --quran-json, for a file that a build may have failed to fetch: sample text when it is missing."_s,
        u"file"_s);
    const QCommandLineOption copyOption(
        u"copy-from"_s,
        u"Copy the stores of this library folder into --out with their study notes cleared, "
        u"as an install does; nothing is built."_s,
        u"folder"_s);
    const QCommandLineOption collectionOption(u"collection"_s,
                                              u"Build only this collection (0-7); repeatable."_s, u"n"_s);
    const QCommandLineOption quietOption(u"quiet"_s, u"Say only what went wrong."_s);
    parser.addOptions({outOption, swordOption, bibleOption, quranOption, fetchedQuranOption, copyOption,
                       collectionOption, quietOption});
    // Prints the help or reports an unknown option and ends the program by itself in those cases.
    parser.process(app);
    // QCommandLineParser has no notion of a required option, so this is checked by hand.
    if (!parser.isSet(outOption)) {
        std::fputs("osearch-build-library: --out is required\n", stderr);
        return 2;
    }

    const bool quiet = parser.isSet(quietOption);
    // Copying returns before the build options are read, so beside --copy-from only --out and
    // --quiet have an effect.
    if (parser.isSet(copyOption)) {
        try {
            const QStringList copied =
                builder::copyWithoutNotes(parser.value(copyOption), parser.value(outOption));
            if (!quiet)
                out(u"%1 store(s) copied into %2 without study notes."_s.arg(copied.size())
                        .arg(QDir::toNativeSeparators(parser.value(outOption))));
            return 0;
        } catch (const importers::ImportError& e) {
            std::fprintf(stderr, "osearch-build-library: %s\n", e.message().toLocal8Bit().constData());
            return 1;
        }
    }

    // Must come before buildLibrary(), which relies on the catalogue.
    modMain::InitCatalogue();
    builder::Options options;
    options.outDir = parser.value(outOption);
    options.swordPath = parser.value(swordOption);
    options.bibleModule = parser.value(bibleOption);
    // A source named on the command line must be there; sample text stands in only for one that
    // nobody asked for.
    options.bibleModuleAsked = parser.isSet(bibleOption);
    // --quran-json-if-fetched leaves this false, so a missing file leads to sample text and not to
    // a failed store. When both options are given, --quran-json wins.
    options.quranJsonAsked = parser.isSet(quranOption);
    options.quranJson =
        parser.isSet(quranOption) ? parser.value(quranOption) : parser.value(fetchedQuranOption);
    for (const QString& c : parser.values(collectionOption)) {
        bool ok = false;
        const int n = c.toInt(&ok);
        // toInt() gives 0 for text that is not a number, so ok is what tells "abc" from a real
        // collection 0.
        if (!ok || n < 0 || n >= modMain::CollectionCount) {
            std::fprintf(stderr, "osearch-build-library: no collection %s\n", c.toLocal8Bit().constData());
            return 2;
        }
        options.collections.push_back(n);
    }
    options.progress = [quiet](const QString& line) {
        // With --quiet the word FAILED in a progress line is what lets it through, so that wording
        // in the builder's messages must be kept.
        if (!quiet || line.contains(u"FAILED"_s))
            out(line);
    };

    QElapsedTimer timer;
    timer.start();
    const std::vector<builder::Result> results = builder::buildLibrary(options);
    int failed = 0, built = 0;
    for (const builder::Result& r : results) {
        // The comparison adds 1 when true. Stores that were up to date or kept enter neither
        // count.
        failed += r.outcome == builder::Outcome::Failed;
        built += r.outcome == builder::Outcome::Built;
    }
    // Both files describe the whole library, so they are written only after a run over all
    // collections without a failure. After --collection 3, for instance, results covers one store
    // and would wipe out the entries of the others.
    if (options.collections.empty() && failed == 0) {
        const QString sources = QDir(options.outDir).filePath(u"SOURCES.txt"_s);
        if (!writeIfChanged(sources, builder::sourcesText(results).toUtf8())) {
            out(u"Cannot write %1."_s.arg(sources));
            ++failed;
        }
        const QString marker = QDir(options.outDir).filePath(modMain::SampleTextMarker);
        const QString sample = builder::sampleTextMarker(results);
        // Without sample text an old marker is removed, and one that is already absent counts as
        // success; otherwise the marker is written. The condition is true only when the step
        // needed has failed.
        if (sample.isEmpty() ? QFile::exists(marker) && !QFile::remove(marker)
                             : !writeIfChanged(marker, sample.toUtf8())) {
            out(u"Cannot write %1."_s.arg(marker));
            ++failed;
        }
    }
    if (!quiet) {
        for (const builder::Result& r : results) {
            // Stores with sample text or a failure are left out of this list of sources and
            // licences.
            if (!r.sample && r.outcome != builder::Outcome::Failed)
                out(u"%1: %2; licence: %3"_s.arg(modMain::DbFile[r.collection], r.source, r.licence));
        }
        // The failures include SOURCES.txt and the marker, not only stores. Milliseconds become
        // seconds with one decimal: 1530 gives 1.5.
        out(u"Library in %1: %2 store(s) written, %3 failed, %4 s."_s
                .arg(QDir::toNativeSeparators(options.outDir))
                .arg(built)
                .arg(failed)
                .arg(double(timer.elapsed()) / 1000.0, 0, 'f', 1));
    }
    return failed ? 1 : 0;
}
