// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Bringing pages or verses in from plain text, TSV or JSON.
//
//   text  records are paragraphs: runs of lines up to a blank line.
//   tsv   a header line naming the columns holytext (or text), index and note, then one
//         record a line; \n, \t, \r and \\ stand for themselves inside a field.
//   json  an array whose elements are strings or objects {"holytext", "index", "note"}.
//
// In the pages layout each record is a page (numbered from 1 in file order where no index
// is given); in the verses layout the records are verses laid out on a given number of pages.

#include "StoreWriter.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace importers {

enum class SourceFormat { Text, Tsv, Json };
enum class Layout { Pages, Verses };

struct TextImportOptions {
    SourceFormat format = SourceFormat::Text;
    Layout layout = Layout::Pages;
    // Verses: the number of pages to fill. Pages: the highest page number allowed (0: 32767,
    // the highest the reader can show).
    int pageCount = 0;
    QString encoding = QStringLiteral("UTF-8");
};

// The format a file name suggests: .tsv/.tab, .json, anything else text.
SourceFormat formatForFile(const QString& path);

// Decodes bytes read from file. Throws ImportError for an unknown encoding or, naming the
// line, for bytes that are not valid in it.
QString decodeText(const QByteArray& bytes, const QString& encoding, const QString& file);

// Reads and checks the pages a source file describes. Throws ImportError.
std::vector<Page> readTextSource(const QString& path, const TextImportOptions& options);

// Reads the source and writes the store. On failure returns false with *error set, and
// storePath is untouched.
bool importText(const QString& sourcePath, const QString& storePath, const TextImportOptions& options,
                bool replace, QString* error);

} // namespace importers
