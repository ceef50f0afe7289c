#include "server/import_xlsx_reader.h"

#include <QBuffer>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QXmlStreamReader>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <cmath>

namespace zv::server {

namespace {

using Bound = ImportReadLimits::Bound;

// Excel keeps at most this many cell formats; a styles part with more is no workbook's.
constexpr int kMaxCellFormats = 65536;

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

/// One part of the workbook, unpacked a piece at a time as its XML is read,
/// so that no part is ever held whole. Every element goes through `next`,
/// which counts the nesting and the bytes, and stops at the first bound.
class XlsxPart
{
public:
    /// `unpacked` counts the bytes of every part of the workbook together.
    XlsxPart(QuaZip& zip, qint64& unpacked) : m_zip(zip), m_file(&zip), m_unpacked(unpacked) {}
    ~XlsxPart()
    {
        if (m_file.isOpen())
            m_file.close();
    }
    Q_DISABLE_COPY_MOVE(XlsxPart)

    /// False when the zip holds no such part or it cannot be opened.
    bool open(const QString& name)
    {
        return m_zip.setCurrentFile(name, QuaZip::csInsensitive) && m_file.open(QIODevice::ReadOnly);
    }

    /// The next piece of XML; false at the end of the part, on an error or past a bound.
    bool next()
    {
        if (m_stopped)
            return false;
        for (;;) {
            const QXmlStreamReader::TokenType token = m_xml.readNext();
            if (token == QXmlStreamReader::Invalid) {
                if (m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && m_fedSinceToken <= ImportXlsxReader::kMaxTokenBytes &&
                    feed())
                    continue;
                return stop();
            }
            m_fedSinceToken = 0;
            if (token == QXmlStreamReader::EndDocument)
                return stop(true);
            if (token == QXmlStreamReader::StartElement && ++m_depth > ImportReadLimits::kMaxDepth) {
                m_bound = Bound::Depth;
                return stop();
            }
            if (token == QXmlStreamReader::EndElement)
                --m_depth;
            return true;
        }
    }

    QXmlStreamReader& xml() { return m_xml; }
    /// Whether the part was read to its end, well formed and intact (its checksum right).
    bool whole() const { return m_whole; }
    Bound bound() const { return m_bound; }
    void passed(Bound bound)
    {
        m_bound = bound;
        stop();
    }

    /// The text of the element the reader is on, runs included, leaving out
    /// phonetic guides; the reader ends on the element's end. Empty (and the
    /// part stopped) when the text is longer than a cell holds.
    QString text()
    {
        QString text;
        const int depth = m_depth;
        int phonetic = 0;
        while (m_depth >= depth && next()) {
            if (m_xml.isStartElement() && m_xml.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (m_xml.isEndElement() && m_xml.name() == QLatin1String("rPh"))
                --phonetic;
            else if (m_xml.isCharacters() && !phonetic)
                text += m_xml.text();
            if (text.size() > ImportXlsxReader::kMaxCellChars) {
                stop();
                return {};
            }
        }
        return text;
    }

    /// Leaves the element the reader is on; the reader ends on its end.
    void skip()
    {
        const int depth = m_depth;
        while (m_depth >= depth && next()) {
        }
    }

private:
    bool feed()
    {
        char piece[64 * 1024];
        const qint64 got = m_file.read(piece, sizeof piece);
        if (got <= 0)
            return false;
        m_unpacked += got;
        m_fedSinceToken += got;
        if (m_unpacked > ImportXlsxReader::kMaxUnpackedBytes)
            return false;
        m_xml.addData(QByteArray(piece, qsizetype(got)));
        return true;
    }

    bool stop(bool ended = false)
    {
        m_stopped = true;
        if (ended && m_bound == Bound::None && !m_xml.hasError()) {
            // Whatever follows the document is read too, so that the checksum is compared.
            char rest[4096];
            qint64 got = 0;
            while ((got = m_file.read(rest, sizeof rest)) > 0) {
                m_unpacked += got;
                if (m_unpacked > ImportXlsxReader::kMaxUnpackedBytes)
                    return false;
            }
            m_file.close();
            m_whole = got == 0 && m_file.getZipError() == UNZ_OK;
        }
        return false;
    }

    QuaZip& m_zip;
    QuaZipFile m_file;
    qint64& m_unpacked;
    QXmlStreamReader m_xml;
    qint64 m_fedSinceToken = 0;
    int m_depth = 0;
    bool m_stopped = false;
    bool m_whole = false;
    Bound m_bound = Bound::None;
};

/// The shared texts, all in one block: a text per entry would cost an
/// allocation each, and a file of millions of empty ones holds nothing else.
class XlsxStrings
{
public:
    qsizetype size() const { return m_ends.size(); }
    QString at(qsizetype i) const
    {
        const qsizetype from = i == 0 ? 0 : m_ends.at(i - 1);
        return m_all.mid(from, m_ends.at(i) - from);
    }
    /// False when the texts pass their bound.
    bool append(const QString& text)
    {
        if (m_ends.size() >= ImportReadLimits::kMaxTexts || m_all.size() + text.size() > ImportReadLimits::kMaxTextChars)
            return false;
        m_all += text;
        m_ends.append(m_all.size());
        return true;
    }

private:
    QString m_all;
    QList<qsizetype> m_ends;
};

struct XlsxWorkbook
{
    QString sheetPath;
    bool date1904 = false;
    XlsxStrings strings;
    QList<bool> dateStyles; // per cell format index
    qint64 unpacked = 0;    // bytes of the parts read so far
    Bound bound = Bound::None;
};

/// Reads a part the workbook needs; false when it is missing or unreadable.
template <typename Read>
bool readPart(QuaZip& zip, XlsxWorkbook& book, const QString& name, bool needed, Read read)
{
    XlsxPart part(zip, book.unpacked);
    if (!part.open(name))
        return !needed;
    while (part.next())
        read(part);
    book.bound = part.bound();
    return part.whole();
}

bool readWorkbook(QuaZip& zip, XlsxWorkbook& book)
{
    QString sheetRel;
    const bool workbook = readPart(zip, book, QStringLiteral("xl/workbook.xml"), true, [&](XlsxPart& part) {
        QXmlStreamReader& xml = part.xml();
        if (!xml.isStartElement())
            return;
        if (xml.name() == QLatin1String("workbookPr")) {
            const QStringView v = xml.attributes().value(QLatin1String("date1904"));
            book.date1904 = v == QLatin1String("1") || v == QLatin1String("true");
        } else if (xml.name() == QLatin1String("sheet") && sheetRel.isEmpty()) {
            for (const QXmlStreamAttribute& a : xml.attributes()) {
                if (a.name() == QLatin1String("id"))
                    sheetRel = a.value().toString();
            }
        }
    });
    if (!workbook || sheetRel.isEmpty())
        return false;

    book.sheetPath = QStringLiteral("xl/worksheets/sheet1.xml");
    const bool rels =
        readPart(zip, book, QStringLiteral("xl/_rels/workbook.xml.rels"), false, [&](XlsxPart& part) {
            QXmlStreamReader& xml = part.xml();
            if (xml.isStartElement() && xml.name() == QLatin1String("Relationship") &&
                xml.attributes().value(QLatin1String("Id")) == sheetRel) {
                const QString target = xml.attributes().value(QLatin1String("Target")).toString();
                book.sheetPath = target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target;
            }
        });
    if (!rels)
        return false;

    const bool strings =
        readPart(zip, book, QStringLiteral("xl/sharedStrings.xml"), false, [&](XlsxPart& part) {
            if (part.xml().isStartElement() && part.xml().name() == QLatin1String("si")) {
                const QString text = part.text();
                if (part.bound() == Bound::None && !book.strings.append(text))
                    part.passed(Bound::Texts);
            }
        });
    if (!strings)
        return false;

    QHash<int, QString> codes;
    bool inCellXfs = false;
    return readPart(zip, book, QStringLiteral("xl/styles.xml"), false, [&](XlsxPart& part) {
        QXmlStreamReader& s = part.xml();
        if (s.isStartElement() && s.name() == QLatin1String("numFmt")) {
            if (codes.size() < kMaxCellFormats)
                codes.insert(s.attributes().value(QLatin1String("numFmtId")).toInt(),
                             s.attributes().value(QLatin1String("formatCode")).toString());
        } else if (s.isStartElement() && s.name() == QLatin1String("cellXfs")) {
            inCellXfs = true;
        } else if (s.isEndElement() && s.name() == QLatin1String("cellXfs")) {
            inCellXfs = false;
        } else if (inCellXfs && s.isStartElement() && s.name() == QLatin1String("xf")) {
            const int id = s.attributes().value(QLatin1String("numFmtId")).toInt();
            if (book.dateStyles.size() < kMaxCellFormats)
                book.dateStyles << isXlsxDateFormat(id, codes.value(id));
        }
    });
}

/// The text of the cell the reader is on; the reader ends on the cell's end.
/// False when the cell cannot be read.
bool readCell(XlsxPart& part, const XlsxWorkbook& book, QString& text)
{
    QXmlStreamReader& xml = part.xml();
    const QXmlStreamAttributes attributes = xml.attributes();
    const QString type = attributes.value(QLatin1String("t")).toString();
    const int style = attributes.value(QLatin1String("s")).toInt();
    QString value;
    QString inlineText;
    bool hasInline = false;
    const int depth = 1;
    int inside = depth;
    // The cell's children: <v>, <f> (a formula, whose cached value is in <v>) or <is>.
    while (inside > 0 && part.next()) {
        if (xml.isEndElement()) {
            --inside;
            continue;
        }
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("v")) {
            value = part.text();
        } else if (xml.name() == QLatin1String("is")) {
            inlineText = part.text();
            hasInline = true;
        } else {
            part.skip();
        }
    }
    if (inside > 0)
        return false;
    text.clear();
    if (type == QLatin1String("s")) {
        bool ok = false;
        const int index = value.trimmed().toInt(&ok);
        if (!ok || index < 0 || index >= book.strings.size())
            return false;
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
            return false;
        const bool isDate = style >= 0 && style < book.dateStyles.size() && book.dateStyles.at(style);
        text = isDate ? xlsxDateText(number, book.date1904) : xlsxNumberText(number);
    }
    return true;
}

} // namespace

ImportReadLimits::Outcome ImportXlsxReader::read(const QByteArray& bytes, const ImportReadLimits::RowSink& take)
{
    using Outcome = ImportReadLimits::Outcome;
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdUnzip))
        return Outcome{};
    XlsxWorkbook book;
    if (!readWorkbook(zip, book))
        return Outcome{false, book.bound};

    XlsxPart sheet(zip, book.unpacked);
    if (!sheet.open(book.sheetPath))
        return Outcome{};
    QXmlStreamReader& xml = sheet.xml();
    QStringList row;
    int nextColumn = 0;
    int sheetRows = 0;
    qint64 cells = 0;
    bool stopped = false;
    while (!stopped && sheet.next()) {
        if (!xml.isStartElement() && !xml.isEndElement())
            continue;
        if (xml.isStartElement() && xml.name() == QLatin1String("row")) {
            if (++sheetRows > ImportReadLimits::kMaxSheetRows) {
                sheet.passed(Bound::Rows);
                break;
            }
            row.clear();
            nextColumn = 0;
        } else if (xml.isEndElement() && xml.name() == QLatin1String("row")) {
            while (!row.isEmpty() && row.last().isEmpty())
                row.removeLast();
            stopped = !row.isEmpty() && !take(row);
        } else if (xml.isStartElement() && xml.name() == QLatin1String("c")) {
            int column = xlsxColumnOf(xml.attributes().value(QLatin1String("r")));
            if (column < 0)
                column = nextColumn;
            if (column > 16383)
                return Outcome{};
            nextColumn = column + 1;
            // The empty cells left of it count: they are held in the row as much as it is.
            cells += std::max<qint64>(1, column + 1 - row.size());
            if (cells > ImportReadLimits::kMaxCells) {
                sheet.passed(Bound::Cells);
                break;
            }
            QString text;
            if (!readCell(sheet, book, text))
                return Outcome{false, sheet.bound()};
            while (row.size() < column)
                row << QString();
            if (row.size() == column)
                row << text;
            else
                row[column] = text;
        }
    }
    if (sheet.bound() != Bound::None)
        return Outcome{false, sheet.bound()};
    return Outcome{stopped || sheet.whole()};
}

} // namespace zv::server
