/*
 * Writes the input to a file, has the importer read it back from disk, then walks the returned
 * pages and aborts at the first broken rule. The temporary folder lives as long as the process, so
 * calls with the same suffix overwrite one file. A refusal ends the check early.
 */
#include "ImportCheck.h"

#include "ImportError.h"
#include "IndexProbe.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

void checkImport(const QByteArray& content, const importers::TextImportOptions& options, const char* suffix)
{
    static QTemporaryDir dir(fuzzFolder());
    const QString path = dir.filePath(u"source."_s + QString::fromLatin1(suffix));
    {
        // The block closes the file, which flushes the buffered bytes before the importer opens
        // the path.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
            fuzzFailure("cannot write the source", path);
    }
    std::vector<importers::Page> pages;
    try {
        pages = importers::readTextSource(path, options);
    } catch (const importers::ImportError& e) {
        if (!e.message().contains(u"source."_s))
            fuzzFailure("a refusal does not name the file", e.message());
        return;
    }
    if (pages.empty())
        fuzzFailure("no pages and no refusal", QString());
    // For other layouts a positive pageCount can only lower the ceiling, and 0 leaves it at
    // MaxPageNumber.
    const int highest = options.layout == importers::Layout::Verses ? options.pageCount
                        : options.pageCount > 0 ? std::min(options.pageCount, importers::MaxPageNumber)
                                                : importers::MaxPageNumber;
    if (options.layout == importers::Layout::Verses && int(pages.size()) != options.pageCount)
        fuzzFailure("verses laid out on another number of pages", QString::number(pages.size()));
    // For verses, the exact count, the range and the lack of repeats together mean that each
    // number from 1 to pageCount appears once.
    QSet<int> seen;
    for (const importers::Page& p : pages) {
        if (p.index < 1 || p.index > highest)
            fuzzFailure("a page number out of range", QString::number(p.index));
        if (seen.contains(p.index))
            fuzzFailure("a page number repeated", QString::number(p.index));
        seen.insert(p.index);
        if (!p.text.isValidUtf16())
            fuzzFailure("a page text that is not valid Unicode", p.text);
        if (p.note.isValid() && !p.note.toString().isValidUtf16())
            fuzzFailure("a note that is not valid Unicode", p.note.toString());
    }
}
