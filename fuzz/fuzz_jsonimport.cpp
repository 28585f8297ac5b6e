// SPDX-License-Identifier: GPL-2.0-or-later
// The JSON importer on any source. Input: one byte of options (layout, encoding, page count),
// then the file.

#include "ImportCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const char* const encodings[] = {"UTF-8", "UTF-16LE", "UTF-8", "ISO-8859-1"};
    const unsigned o = data[0];
    importers::TextImportOptions options;
    options.format = importers::SourceFormat::Json;
    options.layout = o & 1 ? importers::Layout::Verses : importers::Layout::Pages;
    options.encoding = QString::fromLatin1(encodings[(o >> 1) % 4]);
    options.pageCount = int(o >> 3); // 0 to 31
    checkImport(QByteArray(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1)), options, "json");
    return 0;
}
