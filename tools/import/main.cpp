// SPDX-License-Identifier: GPL-2.0-or-later
// osearch-import: writes a store from plain text, TSV, JSON or an Access/Jet database.

#include "Files.h"
#include "ImportError.h"
#include "JetImport.h"
#include "RecordStore.h"
#include "TextImport.h"
#include "modMain.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Returns the exit code, so that main can report and leave in one statement.
int fail(const QString& message)
{
    std::fprintf(stderr, "osearch-import: %s\n", message.toLocal8Bit().constData());
    return 1;
}

} // namespace

// Settles the options first, then takes one of three routes: converting a Jet file in place,
// importing a Jet file into a store, or importing text, TSV or JSON. Every failure that main
// reports itself goes through fail() and gives exit code 1.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"osearch-import"_s);
    // Has to run before PageTotal and DbFile are read further down.
    modMain::InitCatalogue();

    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Writes an Orvani Search store from a source file.\n"
        u"Formats: text (records are paragraphs, split by blank lines), tsv (a header line naming the "
        u"columns holytext, index and note; \\n \\t \\\\ escapes), json (an array of texts or of objects "
        u"with holytext, index and note), jet (an Access/Jet .mdb file).\n"
        u"An existing store is never changed unless --replace is given, and a store holding study notes, or "
        u"one that cannot be read whole, is never replaced."_s);
    parser.addHelpOption();
    parser.addPositionalArgument(u"source"_s, u"The file to read."_s);
    parser.addPositionalArgument(u"store"_s,
                                 u"The store to write; with --collection, defaults to its file name in the "
                                 u"current folder."_s,
                                 u"[store]"_s);
    const QCommandLineOption formatOption(u"format"_s, u"text, tsv, json or jet (default: from the file)."_s,
                                          u"format"_s);
    const QCommandLineOption collectionOption(
        u"collection"_s, u"The store is for collection n (0-7): its page total bounds the pages."_s, u"n"_s);
    const QCommandLineOption versesOption(u"verses"_s, u"Records are verses, laid out on the page total of "
                                                       u"the collection or on --pages pages."_s);
    const QCommandLineOption pagesOption(u"pages"_s, u"Number of pages (verses) or highest page number."_s,
                                         u"n"_s);
    const QCommandLineOption encodingOption(u"encoding"_s, u"Text encoding of a text, tsv or json source."_s,
                                            u"name"_s, u"UTF-8"_s);
    const QCommandLineOption tableOption(u"table"_s, u"Jet: the table (default holytext)."_s, u"name"_s,
                                         u"holytext"_s);
    const QCommandLineOption textColumnOption(u"text-column"_s, u"Jet: the text column (default holytext)."_s,
                                              u"name"_s, u"holytext"_s);
    const QCommandLineOption indexColumnOption(
        u"index-column"_s, u"Jet: the page number column (default index; \"\" numbers records in order)."_s,
        u"name"_s, u"index"_s);
    const QCommandLineOption noteColumnOption(u"note-column"_s,
                                              u"Jet: the study note column (default note; \"\" for none)."_s,
                                              u"name"_s, u"note"_s);
    const QCommandLineOption replaceOption(u"replace"_s, u"Replace an existing store that holds no notes."_s);
    const QCommandLineOption inPlaceOption(u"in-place"_s, u"Jet: convert the file itself into a store, "
                                                          u"keeping the original as a .jet.bak backup."_s);
    parser.addOptions({formatOption, collectionOption, versesOption, pagesOption, encodingOption, tableOption,
                       textColumnOption, indexColumnOption, noteColumnOption, replaceOption, inPlaceOption});
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    if (args.isEmpty() || args.size() > 2)
        return fail(u"give a source file and a store (see --help)."_s);
    const QString& source = args[0];

    // -1 stands for no collection given, since 0 is a valid one.
    int collection = -1;
    if (parser.isSet(collectionOption)) {
        bool ok = false;
        collection = parser.value(collectionOption).toInt(&ok);
        // The range check guards the later use of collection as an index into PageTotal and
        // DbFile.
        if (!ok || collection < 0 || collection >= modMain::CollectionCount)
            return fail(u"no collection %1 (0-7)."_s.arg(parser.value(collectionOption)));
    }
    // Stays 0 when neither --pages nor --collection is given. The pages layout takes that as its
    // default upper limit, while the verses layout refuses it below.
    int pages = 0;
    // An explicit --pages takes precedence over the page total of the collection, even when both
    // are given.
    if (parser.isSet(pagesOption)) {
        bool ok = false;
        pages = parser.value(pagesOption).toInt(&ok);
        if (!ok || pages < 1 || pages > importers::MaxPageNumber)
            return fail(u"--pages needs a number from 1 to %1."_s.arg(importers::MaxPageNumber));
    } else if (collection >= 0) {
        pages = modMain::PageTotal[collection].toInt();
    }

    // A format named by the user wins and may be in any case: "JSON" becomes "json". Otherwise
    // only a Jet file is recognised here; for all others the name stays empty and formatForFile()
    // decides later.
    const QString formatName = parser.isSet(formatOption)
                                   ? parser.value(formatOption).toLower()
                                   : (platform::RecordStore::isJetFile(source) ? u"jet"_s : QString());
    const bool jet = formatName == u"jet"_s;
    importers::JetTable table;
    // The defaults come from the option definitions, so an explicit \"\" arrives here as an empty
    // name and is not replaced by the default.
    table.table = parser.value(tableOption);
    table.textColumn = parser.value(textColumnOption);
    table.indexColumn = parser.value(indexColumnOption);
    table.noteColumn = parser.value(noteColumnOption);

    // libmdb's own warnings are kept off the terminal; how many there were is worth knowing.
    const auto countWarnings = [&source] {
        // The count belongs to the last read, so this must be called after an import or conversion
        // and before any other Jet read.
        if (const int n = importers::jetWarningsOfLastRead(); n > 0)
            std::fprintf(stderr, "osearch-import: libmdb gave %d warning(s) while reading %s (not shown).\n",
                         n, QDir::toNativeSeparators(source).toLocal8Bit().constData());
    };
    // Handled before the store argument is looked at, because the source itself becomes the store.
    // --replace plays no part in this branch.
    if (parser.isSet(inPlaceOption)) {
        if (args.size() != 1)
            return fail(u"--in-place converts one Jet file and takes no store."_s);
        if (!jet) {
            // The reasons are tried from the most basic up. A file that cannot be read is reported
            // as such first; otherwise the last message would claim that it is not a Jet database,
            // which nobody could have found out.
            if (const QString why = platform::Files::whyNotReadable(source); !why.isEmpty())
                return fail(u"%1 cannot be read: %2."_s.arg(QDir::toNativeSeparators(source), why));
            // An empty result from check() means that it found nothing wrong with the store.
            // isFile() comes first, so check() is called only for regular files.
            if (QFileInfo(source).isFile() && platform::RecordStore::check(source).isEmpty())
                return fail(u"%1 is already an Orvani Search store; there is nothing to convert."_s.arg(
                    QDir::toNativeSeparators(source)));
            return fail(u"%1 is not an Access/Jet database; --in-place converts only those."_s.arg(
                QDir::toNativeSeparators(source)));
        }
        QString backup, error;
        const bool converted = importers::convertJetInPlace(source, table, &backup, &error);
        // Called before the result is tested, so the warnings are reported for a failed conversion
        // too, ahead of its error message.
        countWarnings();
        if (!converted)
            return fail(error);
        std::printf("Converted %s; the original is kept as %s\n",
                    QDir::toNativeSeparators(source).toLocal8Bit().constData(),
                    QDir::toNativeSeparators(backup).toLocal8Bit().constData());
        return 0;
    }

    QString store = args.size() == 2 ? args[1] : QString();
    // An empty second argument is treated like a missing one. The collection's file name is then
    // used in the current folder, not in the folder of the source.
    if (store.isEmpty()) {
        if (collection < 0)
            return fail(u"give the store to write, or --collection."_s);
        store = QDir::current().filePath(modMain::DbFile[collection]);
    }

    QString error;
    bool ok = false;
    // A Jet source brings its own table and columns, so only that route uses the table options;
    // layout and encoding matter only in the other one.
    if (jet) {
        ok = importers::importJet(source, store, table, parser.isSet(replaceOption), &error);
        countWarnings();
    } else {
        importers::TextImportOptions options;
        // Only here does the file name choose the format. "jet" cannot reach this chain, as it
        // took the branch above, and an unknown name returns before anything is read or written.
        if (formatName.isEmpty())
            options.format = importers::formatForFile(source);
        else if (formatName == u"text"_s)
            options.format = importers::SourceFormat::Text;
        else if (formatName == u"tsv"_s)
            options.format = importers::SourceFormat::Tsv;
        else if (formatName == u"json"_s)
            options.format = importers::SourceFormat::Json;
        else
            return fail(u"unknown format \"%1\" (text, tsv, json or jet)."_s.arg(formatName));
        options.layout = parser.isSet(versesOption) ? importers::Layout::Verses : importers::Layout::Pages;
        // One number with two meanings: with --verses and --pages 50 the verses fill exactly 50
        // pages, while without --verses 50 is the highest page number allowed.
        options.pageCount = pages;
        options.encoding = parser.value(encodingOption);
        // A --pages value below 1 was refused earlier, so a count below 1 here normally means that
        // neither option was given. Verses cannot be laid out without a page count.
        if (options.layout == importers::Layout::Verses && pages < 1)
            return fail(u"--verses needs --pages or --collection."_s);
        ok = importers::importText(source, store, options, parser.isSet(replaceOption), &error);
    }
    // Both import routes meet here, with the reason for a failure left in error.
    if (!ok)
        return fail(error);
    std::printf("Wrote %s\n", QDir::toNativeSeparators(store).toLocal8Bit().constData());
    return 0;
}
