/*
 * Turns a text, TSV or JSON source into numbered pages and writes them to a store. The bytes are
 * read whole and decoded to one string with \n line ends, which the parser for the chosen format
 * cuts into records. Records become pages one for one or, as verses, are grouped onto a fixed
 * number of pages. The steps report trouble by throwing ImportError, and importText turns that
 * into a false result with a message. The source is read and checked to its end before the store
 * is looked at.
 */
#include "TextImport.h"

#include "Files.h"

#include "ImportError.h"
#include "Pagination.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

#include <cmath>

using namespace Qt::StringLiterals;

namespace importers {

namespace {

// One piece of the source before its page number is settled. An unset index means it is numbered
// by position; an invalid note means it has none, which the verses layout tests for.
struct Record {
    QString text;
    std::optional<int> index;
    QVariant note;
    // Kept with the record so that checks made after parsing can still name the place in the file.
    QString where; // "line 4", "record 2"
};

QByteArray readAll(const QString& path)
{
    // Only a regular file: reading a pipe with no writer would wait for ever.
    const QString why = platform::Files::whyNotReadable(path);
    if (!why.isEmpty())
        throw ImportError(u"Cannot read %1: %2."_s.arg(shownName(path), why));
    QFile file(path);
    // Tested as well, since the file can vanish or change after the check above.
    if (!file.open(QIODevice::ReadOnly))
        throw ImportError(u"Cannot read %1: %2"_s.arg(shownName(path), file.errorString()));
    return file.readAll();
}

// Bytes per code unit of a UTF-16 or UTF-32 encoding; 0 for the others.
int wideUnit(const QString& encoding)
{
    // Prefixes are compared in upper case, so "utf-16le" gives 2 and "UTF-32BE" gives 4.
    const QString e = encoding.toUpper();
    if (e.startsWith(u"UTF-16"_s) || e.startsWith(u"UTF16"_s) || e.startsWith(u"UCS-2"_s))
        return 2;
    if (e.startsWith(u"UTF-32"_s) || e.startsWith(u"UTF32"_s) || e.startsWith(u"UCS-4"_s))
        return 4;
    // 0 sends decodeText down its line by line path, which splits the raw bytes at 0x0A. A wide
    // encoding would break there, as 0x0A can be half of a unit: U+010A is the bytes 01 0A in
    // big-endian UTF-16.
    return 0;
}

QStringDecoder decoderFor(const QString& encoding, const QString& file)
{
    // Stateless makes each decode call stand alone: a UTF-8 character cut off at the end of a line
    // is an error on that line and is not carried over into the next.
    QStringDecoder decoder(encoding.toLatin1().constData(), QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        throw ImportError(u"%1: unknown text encoding \"%2\"."_s.arg(shownName(file), encoding));
    return decoder;
}

std::vector<Record> parseText(const QString& content)
{
    std::vector<Record> records;
    const QStringList lines = content.split(u'\n');
    QStringList paragraph;
    int firstLine = 0;
    // Runs one step past the last line, where an empty line is supplied, so that a paragraph
    // reaching the end of the file is stored too.
    for (int i = 0; i <= lines.size(); ++i) {
        const QString line = i < lines.size() ? lines[i] : QString();
        if (line.trimmed().isEmpty()) {
            if (!paragraph.isEmpty())
                records.push_back({paragraph.join(u'\n'), std::nullopt, {}, u"line %1"_s.arg(firstLine + 1)});
            paragraph.clear();
        } else {
            if (paragraph.isEmpty())
                firstLine = i;
            // Added untrimmed: blanks count only in deciding whether a line is blank, and
            // indentation stays in the text.
            paragraph << line;
        }
    }
    return records;
}

// Works in one pass from the left, so an escaped backslash is used up before the letter behind it
// is seen: two backslashes and an n give a backslash and an n, not a line break. Replacing one
// escape after another over the whole field would get this wrong.
QString unescapeField(const QString& field)
{
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field[i];
        // A backslash at the very end has no partner and is kept; an unknown pair such as \q keeps
        // both characters.
        if (c == u'\\' && i + 1 < field.size()) {
            const QChar n = field[++i];
            if (n == u'n')
                out += u'\n';
            else if (n == u't')
                out += u'\t';
            else if (n == u'r')
                out += u'\r';
            else if (n == u'\\')
                out += u'\\';
            else
                out += c, out += n;
        } else {
            out += c;
        }
    }
    return out;
}

// Blanks around the number are allowed, but an empty field, "3a" or a value too big for an int is
// refused. Zero and negative numbers pass here, as the range is a matter for the check at the end
// of readTextSource.
int parseIndex(const QString& text, const QString& file, const QString& where)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw ImportError(
            u"%1, %2: the page number \"%3\" is not a whole number."_s.arg(shownName(file), where, text));
    return value;
}

std::vector<Record> parseTsv(const QString& content, const QString& file)
{
    QStringList lines = content.split(u'\n');
    // Line breaks at the end of the file leave empty strings behind, which are no records. An
    // empty line further up stays and is split like the others, into one empty field.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        throw ImportError(u"%1 is empty: it needs a header line naming its columns."_s.arg(shownName(file)));
    const QStringList header = lines.first().split(u'\t');
    int textCol = -1, indexCol = -1, noteCol = -1;
    // Columns may come in any order and unknown ones are ignored. If two headers name the same
    // column, the later one is used.
    for (int c = 0; c < header.size(); ++c) {
        const QString name = header[c].trimmed().toLower();
        if (name == u"holytext"_s || name == u"text"_s)
            textCol = c;
        else if (name == u"index"_s)
            indexCol = c;
        else if (name == u"note"_s)
            noteCol = c;
    }
    if (textCol < 0)
        throw ImportError(u"%1, line 1: no column holytext (or text) in the header."_s.arg(shownName(file)));

    std::vector<Record> records;
    for (int i = 1; i < lines.size(); ++i) {
        const QString where = u"line %1"_s.arg(i + 1);
        const QStringList fields = lines[i].split(u'\t');
        // A line must reach the last column in use, not the full width of the header: with the
        // text in the first column and the note in the third it needs 3 fields. An absent column
        // is -1 and so never raises the number.
        const int needed = std::max({textCol, indexCol, noteCol}) + 1;
        if (fields.size() < needed)
            throw ImportError(u"%1, %2: %3 field(s) where the header names %4."_s.arg(shownName(file), where)
                                  .arg(fields.size())
                                  .arg(needed));
        Record r;
        r.where = where;
        r.text = unescapeField(fields[textCol]);
        // Once the header names an index, each line must give one; an empty field is an error, not
        // a request for numbering by position.
        if (indexCol >= 0)
            r.index = parseIndex(fields[indexCol], file, where);
        // An empty field leaves the note invalid, the same as having no note column.
        if (noteCol >= 0 && !fields[noteCol].isEmpty())
            r.note = unescapeField(fields[noteCol]);
        records.push_back(std::move(r));
    }
    return records;
}

std::vector<Record> parseJson(const QString& content, const QString& file)
{
    QJsonParseError error{};
    // The parser's error offset counts bytes of this UTF-8 form, so the line breaks before it have
    // to be counted here and not in content.
    const QByteArray utf8 = content.toUtf8();
    const QJsonDocument doc = QJsonDocument::fromJson(utf8, &error);
    if (error.error != QJsonParseError::NoError) {
        const int line = int(utf8.left(error.offset).count('\n')) + 1;
        throw ImportError(
            u"%1, line %2: not valid JSON (%3)."_s.arg(shownName(file)).arg(line).arg(error.errorString()));
    }
    if (!doc.isArray())
        throw ImportError(u"%1: expected an array of records."_s.arg(shownName(file)));
    // A \u escape may name half of a surrogate pair, which is no text: SQLite would store "?".
    const auto valid = [&](const QString& text, const QString& where, const char16_t* what) {
        if (!text.isValidUtf16())
            throw ImportError(
                u"%1, %2: the %3 is not valid Unicode (a \\u escape gives half of a surrogate pair)."_s.arg(
                    shownName(file), where, QString::fromUtf16(what)));
        return text;
    };
    std::vector<Record> records;
    const QJsonArray array = doc.array();
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QString where = u"record %1"_s.arg(i + 1);
        const QJsonValue value = array[i];
        Record r;
        r.where = where;
        if (value.isString()) {
            r.text = valid(value.toString(), where, u"text");
        } else if (value.isObject()) {
            const QJsonObject o = value.toObject();
            // When both keys are present holytext is taken, and if its value is not a string the
            // record is refused without falling back on text.
            const QJsonValue text = o.contains(u"holytext"_s) ? o.value(u"holytext"_s) : o.value(u"text"_s);
            if (!text.isString())
                throw ImportError(u"%1, %2: no text (holytext) in the record."_s.arg(shownName(file), where));
            r.text = valid(text.toString(), where, u"text");
            if (o.contains(u"index"_s)) {
                const QJsonValue index = o.value(u"index"_s);
                // The fallback 0.5 makes a value that is not a number fail the whole number test
                // too. 12 and 12.0 pass; 12.5 and a quoted "12" do not.
                const double d = index.toDouble(0.5);
                if (!index.isDouble() || d != std::trunc(d))
                    throw ImportError(
                        u"%1, %2: the page number is not a whole number."_s.arg(shownName(file), where));
                // Only a number that fits becomes an integer; the range of the store is checked later.
                if (d < INT_MIN || d > INT_MAX)
                    throw ImportError(
                        u"%1, %2: the page number is out of range (1 to %3)."_s.arg(shownName(file), where)
                            .arg(MaxPageNumber));
                r.index = int(d);
            }
            // A missing key reads as undefined; that, null and an empty string all mean no note.
            const QJsonValue note = o.value(u"note"_s);
            if (note.isString() && !note.toString().isEmpty())
                r.note = valid(note.toString(), where, u"note");
            else if (!note.isUndefined() && !note.isNull() && !note.isString())
                throw ImportError(u"%1, %2: the note is not text."_s.arg(shownName(file), where));
        } else {
            throw ImportError(u"%1, %2: a record is a text or an object."_s.arg(shownName(file), where));
        }
        records.push_back(std::move(r));
    }
    return records;
}

} // namespace

// Only the part after the last dot counts, in either case: "a.TSV" is TSV, "a.json.txt" is text.
SourceFormat formatForFile(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"tsv"_s || suffix == u"tab"_s)
        return SourceFormat::Tsv;
    if (suffix == u"json"_s)
        return SourceFormat::Json;
    return SourceFormat::Text;
}

QString decodeText(const QByteArray& bytes, const QString& encoding, const QString& file)
{
    QStringDecoder decoder = decoderFor(encoding, file);
    QString text;
    if (const int unit = wideUnit(encoding)) {
        text = decoder.decode(bytes);
        // Qt's UTF-16 and UTF-32 decoders pass a cut-off unit or a lone surrogate without an error.
        if (decoder.hasError() || bytes.size() % unit != 0 || !text.isValidUtf16())
            throw ImportError(u"%1: the text is not valid %2."_s.arg(shownName(file), encoding));
    } else {
        // Decoding line by line names the line of the first bad byte.
        qsizetype start = 0;
        int line = 1;
        // start equals the size when the file is empty or ends in a line break. That last pass
        // decodes nothing, then start moves past the size and the loop ends.
        while (start <= bytes.size()) {
            qsizetype end = bytes.indexOf('\n', start);
            if (end < 0)
                end = bytes.size();
            const QString part = decoder.decode(QByteArrayView(bytes).sliced(start, end - start));
            if (decoder.hasError())
                throw ImportError(
                    u"%1, line %2: the text is not valid %3."_s.arg(shownName(file)).arg(line).arg(encoding));
            text += part;
            // The break was left out of the decoded part, so it is put back, but only where the
            // file had one.
            if (end < bytes.size())
                text += u'\n';
            start = end + 1;
            ++line;
        }
    }
    // Left in, a byte order mark would join the first record's text or keep the first TSV column
    // from being recognised by name.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // The parsers split at \n alone, so a \r left before it would end up in the text or in a
    // line's last field.
    text.replace(u"\r\n"_s, u"\n"_s);
    return text;
}

std::vector<Page> readTextSource(const QString& path, const TextImportOptions& options)
{
    const QString content = decodeText(readAll(path), options.encoding, path);
    std::vector<Record> records;
    switch (options.format) {
    case SourceFormat::Text:
        records = parseText(content);
        break;
    case SourceFormat::Tsv:
        records = parseTsv(content, path);
        break;
    case SourceFormat::Json:
        records = parseJson(content, path);
        break;
    }
    // Reached by a file of blank lines, a TSV with only its header, or an empty JSON array.
    if (records.empty())
        throw ImportError(u"%1 holds no records."_s.arg(shownName(path)));

    std::vector<Page> pages;
    if (options.layout == Layout::Verses) {
        if (options.pageCount < 1)
            throw ImportError(u"%1: laying verses out needs a number of pages."_s.arg(shownName(path)));
        std::vector<qsizetype> weights;
        for (const Record& r : records) {
            if (r.note.isValid())
                throw ImportError(u"%1, %2: a verse cannot carry a study note; notes belong to pages."_s.arg(
                    shownName(path), r.where));
            // The extra 1 stands for the line break that joins verses on a page, and gives even an
            // empty verse some weight.
            weights.push_back(r.text.size() + 1);
        }
        // Each page needs at least one verse: 5 verses on 6 pages are refused.
        if (int(records.size()) < options.pageCount)
            throw ImportError(
                u"%1: %2 verses cannot fill %3 pages without splitting one."_s.arg(shownName(path))
                    .arg(records.size())
                    .arg(options.pageCount));
        const std::vector<int> starts = pageStarts(weights, options.pageCount);
        for (std::size_t p = 0; p < starts.size(); ++p) {
            // A page runs up to the start of the next, the last one to the end of the records.
            // Starts 0, 3, 5 over 8 records give records 0-2, 3-4 and 5-7.
            const int end = p + 1 < starts.size() ? starts[p + 1] : int(records.size());
            QStringList lines;
            for (int i = starts[p]; i < end; ++i)
                lines << records[i].text;
            pages.push_back({int(p) + 1, lines.join(u'\n'), {}});
        }
        return pages;
    }

    const int maxIndex = options.pageCount > 0 ? std::min(options.pageCount, MaxPageNumber) : MaxPageNumber;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Record& r = records[i];
        // A record without an index takes its place among all records, not the number after its
        // predecessor's: the third is page 3 whatever the second was given.
        pages.push_back({r.index ? *r.index : int(i) + 1, r.text, r.note});
    }
    // Pages were added one for each record in the same order, so a page's position also finds the
    // record's place in the file.
    checkPageNumbers(pages, maxIndex, path, [&](std::size_t i) { return records[i].where; });
    return pages;
}

// The order matters: the source is read first, the target is checked next and writing comes last,
// so a bad source fails before the store is touched.
bool importText(const QString& sourcePath, const QString& storePath, const TextImportOptions& options,
                bool replace, QString* error)
{
    try {
        std::vector<Page> pages = readTextSource(sourcePath, options);
        checkTarget(storePath, replace);
        writeStoreFile(storePath, pages);
        return true;
    } catch (const ImportError& e) {
        // A caller that needs no message may pass null.
        if (error)
            *error = e.message();
        return false;
    }
}

} // namespace importers
