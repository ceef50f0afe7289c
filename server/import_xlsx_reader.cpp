#include "server/import_xlsx_reader.h"

#include <QBuffer>
#include <QDateTime>
#include <QHash>
#include <QXmlStreamReader>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <cmath>

namespace zv::server {

namespace {

/// The unpacked bytes of one part; none when it is missing, too large or damaged.
std::optional<QByteArray> xlsxPart(QuaZip& zip, const QString& name)
{
    if (!zip.setCurrentFile(name, QuaZip::csInsensitive))
        return std::nullopt;
    QuaZipFileInfo64 info;
    if (!zip.getCurrentFileInfo(&info) || qint64(info.uncompressedSize) > ImportXlsxReader::kMaxPartBytes)
        return std::nullopt;
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Read in pieces: the size the zip declares may be a lie.
    QByteArray bytes;
    bytes.reserve(qsizetype(std::min<qint64>(qint64(info.uncompressedSize), ImportXlsxReader::kMaxPartBytes)));
    char piece[64 * 1024];
    qint64 got = 0;
    while ((got = file.read(piece, sizeof piece)) > 0 && bytes.size() <= ImportXlsxReader::kMaxPartBytes)
        bytes.append(piece, qsizetype(got));
    file.close();
    if (got < 0)
        return std::nullopt;
    // The checksum is compared on closing.
    if (file.getZipError() != UNZ_OK || bytes.size() > ImportXlsxReader::kMaxPartBytes)
        return std::nullopt;
    return bytes;
}

bool isXlsxDateFormat(int id, const QString& code)
{
    if ((id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58))
        return true;
    if (code.isEmpty())
        return false;
    // Quoted texts, escaped characters and [colour]/[$currency] parts say nothing of dates.
    QString plain;
    bool quoted = false;
    int bracket = 0;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == u'"') {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
        } else if (c == u'[') {
            ++bracket;
        } else if (c == u']') {
            bracket = std::max(0, bracket - 1);
        } else if (!bracket) {
            plain += c.toLower();
        }
    }
    for (const QChar c : plain) {
        if (c == u'y' || c == u'd' || c == u'h' || c == u's' || c == u'm')
            return true;
    }
    return false;
}

QString xlsxNumberText(double value)
{
    return QString::number(value, 'g', 15);
}

QString xlsxDateText(double serial, bool date1904)
{
    const QDateTime epoch(date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    const qint64 seconds = std::llround(serial * 86400.0);
    return epoch.addSecs(seconds).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

/// The zero-based column of a reference such as "AB12"; -1 without letters.
int xlsxColumnOf(QStringView ref)
{
    int column = 0;
    int letters = 0;
    for (const QChar c : ref) {
        const char16_t u = c.toUpper().unicode();
        if (u < u'A' || u > u'Z')
            break;
        column = column * 26 + (u - u'A' + 1);
        if (++letters > 3)
            return -1;
    }
    return letters ? column - 1 : -1;
}

/// The text of the element the reader is on, runs included, leaving out
/// phonetic guides; the reader ends on the element's end.
QString xlsxTextOf(QXmlStreamReader& xml)
{
    QString text;
    int depth = 1;
    int phonetic = 0;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            if (xml.name() == QLatin1String("rPh"))
                ++phonetic;
        } else if (xml.isEndElement()) {
            --depth;
            if (xml.name() == QLatin1String("rPh"))
                --phonetic;
        } else if (xml.isCharacters() && !phonetic) {
            text += xml.text();
        }
    }
    return text;
}

struct XlsxWorkbook
{
    QString sheetPath;
    bool date1904 = false;
    QStringList strings;
    QList<bool> dateStyles; // per cell format index
};

bool readWorkbook(QuaZip& zip, XlsxWorkbook& book)
{
    const std::optional<QByteArray> workbook = xlsxPart(zip, QStringLiteral("xl/workbook.xml"));
    if (!workbook)
        return false;
    QString sheetRel;
    QXmlStreamReader xml(*workbook);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("workbookPr")) {
            const QStringView v = xml.attributes().value(QLatin1String("date1904"));
            book.date1904 = v == QLatin1String("1") || v == QLatin1String("true");
        } else if (xml.name() == QLatin1String("sheet") && sheetRel.isEmpty()) {
            for (const QXmlStreamAttribute& a : xml.attributes()) {
                if (a.name() == QLatin1String("id"))
                    sheetRel = a.value().toString();
            }
        }
    }
    if (xml.hasError() || sheetRel.isEmpty())
        return false;

    book.sheetPath = QStringLiteral("xl/worksheets/sheet1.xml");
    if (const std::optional<QByteArray> rels = xlsxPart(zip, QStringLiteral("xl/_rels/workbook.xml.rels"))) {
        QXmlStreamReader r(*rels);
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == QLatin1String("Relationship") &&
                r.attributes().value(QLatin1String("Id")) == sheetRel) {
                const QString target = r.attributes().value(QLatin1String("Target")).toString();
                book.sheetPath = target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target;
            }
        }
        if (r.hasError())
            return false;
    }

    if (const std::optional<QByteArray> shared = xlsxPart(zip, QStringLiteral("xl/sharedStrings.xml"))) {
        QXmlStreamReader s(*shared);
        while (!s.atEnd()) {
            s.readNext();
            if (s.isStartElement() && s.name() == QLatin1String("si"))
                book.strings << xlsxTextOf(s);
        }
        if (s.hasError())
            return false;
    }

    if (const std::optional<QByteArray> styles = xlsxPart(zip, QStringLiteral("xl/styles.xml"))) {
        QHash<int, QString> codes;
        bool inCellXfs = false;
        QXmlStreamReader s(*styles);
        while (!s.atEnd()) {
            s.readNext();
            if (s.isStartElement() && s.name() == QLatin1String("numFmt")) {
                codes.insert(s.attributes().value(QLatin1String("numFmtId")).toInt(),
                             s.attributes().value(QLatin1String("formatCode")).toString());
            } else if (s.isStartElement() && s.name() == QLatin1String("cellXfs")) {
                inCellXfs = true;
            } else if (s.isEndElement() && s.name() == QLatin1String("cellXfs")) {
                inCellXfs = false;
            } else if (inCellXfs && s.isStartElement() && s.name() == QLatin1String("xf")) {
                const int id = s.attributes().value(QLatin1String("numFmtId")).toInt();
                book.dateStyles << isXlsxDateFormat(id, codes.value(id));
            }
        }
        if (s.hasError())
            return false;
    }
    return true;
}

} // namespace

std::optional<QList<QStringList>> ImportXlsxReader::read(const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdUnzip))
        return std::nullopt;
    XlsxWorkbook book;
    if (!readWorkbook(zip, book))
        return std::nullopt;
    const std::optional<QByteArray> sheet = xlsxPart(zip, book.sheetPath);
    if (!sheet)
        return std::nullopt;

    QList<QStringList> rows;
    QStringList row;
    QXmlStreamReader xml(*sheet);
    int nextColumn = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("row")) {
            row.clear();
            nextColumn = 0;
        } else if (xml.isEndElement() && xml.name() == QLatin1String("row")) {
            while (!row.isEmpty() && row.last().isEmpty())
                row.removeLast();
            if (!row.isEmpty())
                rows << row;
        } else if (xml.isStartElement() && xml.name() == QLatin1String("c")) {
            const QXmlStreamAttributes attributes = xml.attributes();
            int column = xlsxColumnOf(attributes.value(QLatin1String("r")));
            if (column < 0)
                column = nextColumn;
            if (column > 16383)
                return std::nullopt;
            nextColumn = column + 1;
            const QString type = attributes.value(QLatin1String("t")).toString();
            const int style = attributes.value(QLatin1String("s")).toInt();
            QString value;
            QString inlineText;
            bool hasInline = false;
            // The cell's children: <v>, <f> (a formula, whose cached value is in <v>) or <is>.
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isEndElement() && xml.name() == QLatin1String("c"))
                    break;
                if (!xml.isStartElement())
                    continue;
                if (xml.name() == QLatin1String("v")) {
                    value = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                } else if (xml.name() == QLatin1String("is")) {
                    inlineText = xlsxTextOf(xml);
                    hasInline = true;
                } else {
                    xml.skipCurrentElement();
                }
            }
            QString text;
            if (type == QLatin1String("s")) {
                bool ok = false;
                const int index = value.trimmed().toInt(&ok);
                if (!ok || index < 0 || index >= book.strings.size())
                    return std::nullopt;
                text = book.strings.at(index);
            } else if (type == QLatin1String("inlineStr") || hasInline) {
                text = inlineText;
            } else if (type == QLatin1String("b")) {
                text = value.trimmed() == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            } else if (type == QLatin1String("d")) {
                text = value.trimmed().replace(u'T', u' ');
            } else if (type == QLatin1String("str") || type == QLatin1String("e")) {
                text = value;
            } else if (!value.isEmpty()) {
                bool ok = false;
                const double number = value.trimmed().toDouble(&ok);
                if (!ok || !std::isfinite(number))
                    return std::nullopt;
                const bool isDate = style >= 0 && style < book.dateStyles.size() && book.dateStyles.at(style);
                text = isDate ? xlsxDateText(number, book.date1904) : xlsxNumberText(number);
            }
            while (row.size() < column)
                row << QString();
            if (row.size() == column)
                row << text;
            else
                row[column] = text;
        }
    }
    if (xml.hasError())
        return std::nullopt;
    return rows;
}

} // namespace zv::server
