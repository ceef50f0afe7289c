#include "server/import_csv_reader.h"

#include <QStringDecoder>

namespace zv::server {

namespace {

// The columns of a spreadsheet: a row's fields past them are dropped, so a
// line of nothing but commas cannot hold millions of them.
constexpr qsizetype kMaxFields = 16384;

} // namespace

QString ImportCsvReader::decode(const QByteArray& bytes)
{
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(body);
    if (!utf8.hasError())
        return text;
    QStringDecoder gb("GB18030");
    if (gb.isValid()) {
        const QString wide = gb.decode(body);
        if (!gb.hasError())
            return wide;
    }
    return text;
}

QList<QStringList> ImportCsvReader::read(const QByteArray& bytes)
{
    return split(decode(bytes));
}

QList<QStringList> ImportCsvReader::split(const QString& text)
{
    QList<QStringList> rows;
    split(text, [&rows](const QStringList& row) {
        rows << row;
        return true;
    });
    return rows;
}

void ImportCsvReader::split(const QString& text, const std::function<bool(const QStringList& row)>& take)
{
    QStringList row;
    QString field;
    bool quoted = false;
    // Whether the line holds anything yet, so that empty lines give no row
    // while a line of empty fields (",,") still does.
    bool lineStarted = false;
    bool stopped = false;
    const auto endRow = [&] {
        if (lineStarted) {
            row << field;
            stopped = !take(row);
        }
        row.clear();
        field.clear();
        lineStarted = false;
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n && !stopped; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                    field += QLatin1Char('"');
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // The run up to the next quote at once: a character at a time, a large file's
                // fields were grown by a reallocation after another.
                qsizetype j = i + 1;
                while (j < n && text.at(j) != QLatin1Char('"'))
                    ++j;
                field += QStringView(text).sliced(i, j - i);
                i = j - 1;
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            quoted = true;
            lineStarted = true;
        } else if (c == QLatin1Char(',')) {
            if (row.size() < kMaxFields)
                row << field;
            field.clear();
            lineStarted = true;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            endRow();
        } else {
            qsizetype j = i + 1;
            while (j < n) {
                const QChar d = text.at(j);
                if (d == QLatin1Char('"') || d == QLatin1Char(',') || d == QLatin1Char('\r') || d == QLatin1Char('\n'))
                    break;
                ++j;
            }
            field += QStringView(text).sliced(i, j - i);
            i = j - 1;
            lineStarted = true;
        }
    }
    // A file cut inside a quoted field keeps what it read of the field.
    if (!stopped)
        endRow();
}

} // namespace zv::server
