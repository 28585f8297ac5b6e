// SPDX-License-Identifier: GPL-2.0-or-later
// The text and TSV importers on any source. Input: one byte of options (format, layout,
// encoding, page count), then the file.

#include "ImportCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const char* const encodings[] = {"UTF-8",    "UTF-16LE",   "UTF-16BE",
                                            "UTF-32LE", "ISO-8859-1", "UTF-16"};
    const unsigned o = data[0];
    importers::TextImportOptions options;
    const bool tsv = o & 1;
    options.format = tsv ? importers::SourceFormat::Tsv : importers::SourceFormat::Text;
    options.layout = o & 2 ? importers::Layout::Verses : importers::Layout::Pages;
    options.encoding = QString::fromLatin1(encodings[(o >> 2) % 6]);
    options.pageCount = int(o >> 5); // 0 to 7: none, or a few pages
    checkImport(QByteArray(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1)), options,
                tsv ? "tsv" : "txt");
    return 0;
}
