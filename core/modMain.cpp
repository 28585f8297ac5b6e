/*
 * Turns setting texts and variant cells into numbers, and cells back into text. Input that holds
 * no number or does not fit its target becomes 0 instead of an error. NumericValue does the
 * parsing that the other readings build on.
 */
#include "modMain.h"

#include <cmath>
#include <limits>

namespace modMain {

namespace {
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Whole-number conversion rounds halves to even, as the classic conversions do; false when the
// value does not fit.
bool roundToRange(double value, double low, double high, qint64& out)
{
    if (!std::isfinite(value))
        return false;
    // With the default rounding mode, 2.5 becomes 2 and 3.5 becomes 4. The range is tested after
    // rounding, so 32767.5 no longer fits 16 bits, and before the cast, which is undefined for
    // values out of range.
    const double r = std::nearbyint(value);
    if (r < low || r > high)
        return false;
    out = qint64(r);
    return true;
}
} // namespace

double NumericValue(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && isBlank(text.at(i)))
        ++i;
    const qsizetype start = i;
    if (i < n && (text.at(i) == u'-' || text.at(i) == u'+'))
        ++i;
    // Set by digits on either side of the point, so ".5" and "5." are numbers but "-." is not.
    bool digits = false;
    while (i < n && isDigit(text.at(i))) {
        ++i;
        digits = true;
    }
    if (i < n && text.at(i) == u'.') {
        ++i;
        while (i < n && isDigit(text.at(i))) {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return 0;
    // Stays before the "e" unless exponent digits follow: "5e" gives 5, "5e2" gives 500.
    qsizetype end = i;
    // An exponent counts only when at least one digit follows it.
    if (i < n && (text.at(i) == u'e' || text.at(i) == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (text.at(j) == u'-' || text.at(j) == u'+'))
            ++j;
        if (j < n && isDigit(text.at(j))) {
            while (j < n && isDigit(text.at(j)))
                ++j;
            end = j;
        }
    }
    bool ok = false;
    const double v = text.mid(start, end - start).toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

double ValueNumber(const Value& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? -1 : 0;
    case QMetaType::QString:
        return NumericValue(v.toString());
    case QMetaType::UnknownType:
        return 0;
    default: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok ? d : NumericValue(v.toString());
    }
    }
}

bool ValueIsTrue(const Value& v)
{
    return ValueNumber(v) != 0;
}

QString ValueText(const Value& v)
{
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return {};
    case QMetaType::Bool:
        // QVariant's own text would be "true", which NumericValue reads back as 0.
        return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    case QMetaType::QString:
        return v.toString();
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen digits: enough for a colour or a font size, and no binary noise in the text.
        return QString::number(v.toDouble(), 'g', 15);
    default:
        return v.toString();
    }
}

qint32 WholeNumberReading(const QString& text)
{
    qint64 r = 0;
    if (!roundToRange(NumericValue(text), std::numeric_limits<qint32>::min(),
                      std::numeric_limits<qint32>::max(), r))
        return 0;
    return qint32(r);
}

// "40000" does not fit and gives 0, although ValueIsTrue takes the same text as true.
qint16 FlagReading(const QString& text)
{
    qint64 r = 0;
    if (!roundToRange(NumericValue(text), std::numeric_limits<qint16>::min(),
                      std::numeric_limits<qint16>::max(), r))
        return 0;
    return qint16(r);
}

} // namespace modMain
