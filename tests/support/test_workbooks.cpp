/*
 * Builds small Excel workbooks in memory from rows of QVariants, so readers can be tested without
 * sample files. The xlsx path writes XML parts and zips them; the xls path first builds a BIFF8
 * record stream and then wraps it in a compound file. Both collect the texts in a list and let
 * cells refer to them by index, so the order of that list must not change once an index is
 * written. In both, an invalid value or empty text produces no cell.
 */
#include "support/test_workbooks.h"

#include <QBuffer>
#include <QDateTime>
#include <QStringList>
#include <QtEndian>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <cstring>

namespace zv::test {

namespace {

bool isText(const QVariant& v)
{
    return v.typeId() == QMetaType::QString;
}

bool isDate(const QVariant& v)
{
    return v.typeId() == QMetaType::QDateTime;
}

QString xmlEscaped(const QString& text)
{
    return text.toHtmlEscaped();
}

QString columnName(int column)
{
    QString name;
    // Column letters have no zero digit, hence the minus one at both steps. Column 27 starts with
    // c = 28: 27 % 26 gives B, then c = 27 / 26 = 1 gives A, so the name is AB.
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        name.prepend(QChar(u'A' + (c - 1) % 26));
    return name;
}

void put16(QByteArray& b, quint16 v)
{
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}

void put32(QByteArray& b, quint32 v)
{
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}

QByteArray utf16(const QString& s)
{
    return QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
}

// A BIFF record is its type, the length of the body and the body; the length leaves out these four
// leading bytes.
void record(QByteArray& out, quint16 type, const QByteArray& body)
{
    put16(out, type);
    put16(out, quint16(body.size()));
    out += body;
}

QByteArray bof(quint16 kind)
{
    QByteArray b;
    put16(b, 0x0600); // BIFF8
    put16(b, kind);
    put16(b, 0x0DBB);
    put16(b, 0x07CC);
    put32(b, 0);
    put32(b, 0x06);
    return b;
}

// The xls writer stores a date as this text, while the xlsx writer stores it as a number with a
// date format. Building the string list and looking an index up both go through here, so the two
// spellings match.
QString cellText(const QVariant& v)
{
    return isDate(v) ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : v.toString();
}

/// The BIFF8 workbook stream: globals (code page, shared strings, the sheet's place) and one sheet.
QByteArray biffStream(const QList<QVariantList>& rows)
{
    // Distinct texts in order of first use; a cell stores the position in this list, so it has to
    // be complete before the sheet's records are built.
    QStringList strings;
    quint16 columns = 0;
    for (const QVariantList& row : rows) {
        columns = std::max(columns, quint16(row.size()));
        for (const QVariant& v : row) {
            if ((isText(v) || isDate(v)) && !cellText(v).isEmpty() && !strings.contains(cellText(v)))
                strings << cellText(v);
        }
    }
    QByteArray sheet;
    record(sheet, 0x0809, bof(0x0010));
    QByteArray dimensions;
    // First row, one past the last row, first column, one past the last column: 3 rows of 5 cells
    // give 0, 3, 0, 5.
    put32(dimensions, 0);
    put32(dimensions, quint32(rows.size()));
    put16(dimensions, 0);
    put16(dimensions, columns);
    put16(dimensions, 0);
    record(sheet, 0x0200, dimensions);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows.at(r).size(); ++c) {
            const QVariant& v = rows.at(r).at(c);
            // An empty cell is no record at all.
            if (!v.isValid() || (isText(v) && v.toString().isEmpty()))
                continue;
            QByteArray cell;
            put16(cell, quint16(r));
            put16(cell, quint16(c));
            put16(cell, 15);
            if (isText(v) || isDate(v)) {
                put32(cell, quint32(strings.indexOf(cellText(v))));
                record(sheet, 0x00FD, cell); // LABELSST
            } else {
                const double d = v.toDouble();
                char raw[8];
                std::memcpy(raw, &d, 8);
                cell.append(raw, 8);
                record(sheet, 0x0203, cell); // NUMBER
            }
        }
    }
    // An empty end record closes the sheet; the globals need one of their own below.
    record(sheet, 0x000A, {});

    QByteArray globals;
    record(globals, 0x0809, bof(0x0005));
    QByteArray codePage;
    put16(codePage, 0x04B0);
    record(globals, 0x0042, codePage);
    QByteArray dateMode;
    put16(dateMode, 0);
    record(globals, 0x0022, dateMode);
    const QString name = QStringLiteral("Sheet1");
    QByteArray boundSheet;
    put32(boundSheet, 0); // the sheet's place, set below
    put16(boundSheet, 0);
    // The length counts characters, not bytes, and the flag byte of 1 after it says that the name
    // is stored as UTF-16.
    boundSheet.append(char(name.size()));
    boundSheet.append(char(1));
    boundSheet += utf16(name);
    const qsizetype boundAt = globals.size();
    record(globals, 0x0085, boundSheet);
    QByteArray sst;
    put32(sst, quint32(strings.size()));
    put32(sst, quint32(strings.size()));
    for (const QString& s : strings) {
        put16(sst, quint16(s.size()));
        sst.append(char(1)); // UTF-16
        sst += utf16(s);
    }
    record(globals, 0x00FC, sst);
    record(globals, 0x000A, {});
    // The sheet directly follows the globals, so its offset is their final size, known only now.
    // The 4 skips the record's type and length to reach the placeholder, which is overwritten in
    // place, so the size stays the same.
    qToLittleEndian(quint32(globals.size()), globals.data() + boundAt + 4);
    return globals + sheet;
}

// An entry is exactly 128 bytes: 64 for the name padded with zeros, then the fields up to the
// size. The name's length is in bytes and includes the terminator, so "Workbook" gives (8 + 1) * 2
// = 18.
QByteArray directoryEntry(const QString& name, quint8 type, quint32 child, quint32 start, quint32 size)
{
    QByteArray e = utf16(name);
    e.append(QByteArray(64 - e.size(), '\0'));
    put16(e, quint16((name.size() + 1) * 2));
    e.append(char(type));
    e.append(char(1)); // black
    put32(e, 0xFFFFFFFF);
    put32(e, 0xFFFFFFFF);
    put32(e, child);
    e.append(QByteArray(16 + 4 + 16, '\0'));
    put32(e, start);
    put32(e, size);
    put32(e, 0);
    return e;
}

/// A compound file (version 3, 512-byte sectors) holding the stream as
/// "Workbook": the header, one FAT sector, one directory sector, the stream.
QByteArray compoundFile(QByteArray stream)
{
    // From 4096 bytes on a stream lives in regular sectors, not in the mini stream.
    if (stream.size() < 4096)
        stream.append(QByteArray(4096 - stream.size(), '\0'));
    // Taken after the filling to 4096 but before the rounding to whole sectors: a stream of 5000
    // bytes is recorded as 5000 and occupies 10 sectors.
    const quint32 streamSize = quint32(stream.size());
    stream.append(QByteArray((512 - stream.size() % 512) % 512, '\0'));
    const quint32 sectors = quint32(stream.size() / 512);

    QByteArray header("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header.append(QByteArray(16, '\0'));
    put16(header, 0x003E);
    put16(header, 0x0003);
    put16(header, 0xFFFE);
    put16(header, 9); // 512-byte sectors
    put16(header, 6);
    header.append(QByteArray(6, '\0'));
    put32(header, 0);          // directory sectors (none counted in version 3)
    put32(header, 1);          // FAT sectors
    put32(header, 1);          // first directory sector
    put32(header, 0);          // transaction
    put32(header, 4096);       // mini stream cut-off
    put32(header, 0xFFFFFFFE); // no mini FAT
    put32(header, 0);
    put32(header, 0xFFFFFFFE); // no DIFAT sectors
    put32(header, 0);
    put32(header, 0); // the FAT is sector 0
    // Together with the slot above these make 109, which brings the header to 76 + 109 * 4 = 512
    // bytes; sector 0 starts right after it.
    for (int i = 1; i < 109; ++i)
        put32(header, 0xFFFFFFFF);

    QByteArray fat;
    put32(fat, 0xFFFFFFFD); // the FAT itself
    put32(fat, 0xFFFFFFFE); // the directory
    // The stream begins at sector 2 and each entry names the next sector. With 8 sectors, entries
    // 2 to 8 hold 3 to 9 and entry 9 holds the end mark. One FAT sector has 128 entries, two of
    // them taken above, so the stream may fill at most 126 sectors.
    for (quint32 i = 0; i < sectors; ++i)
        put32(fat, i + 1 < sectors ? 2 + i + 1 : 0xFFFFFFFE);
    while (fat.size() < 512)
        put32(fat, 0xFFFFFFFF);

    // The root's child is entry 1, the workbook, whose data starts at sector 2. The root has no
    // mini stream, so its start is the end mark and its size 0.
    QByteArray directory = directoryEntry(QStringLiteral("Root Entry"), 5, 1, 0xFFFFFFFE, 0) +
                           directoryEntry(QStringLiteral("Workbook"), 2, 0xFFFFFFFF, 2, streamSize);
    while (directory.size() < 512) {
        // Two entries fill half the sector, so two unused ones follow. The 68 zero bytes cover
        // name, name length, type and colour; the next three fields are the sibling and child
        // links, set to none.
        QByteArray unused(68, '\0');
        put32(unused, 0xFFFFFFFF);
        put32(unused, 0xFFFFFFFF);
        put32(unused, 0xFFFFFFFF);
        unused.append(QByteArray(128 - unused.size(), '\0'));
        directory += unused;
    }
    // The order fixes the sector numbers written above: FAT 0, directory 1, stream from 2 on.
    return header + fat + directory + stream;
}

} // namespace

QByteArray TestWorkbooks::xlsx(const QList<QVariantList>& rows)
{
    QStringList strings;
    QString sheet = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                                   "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                                   "<sheetData>");
    for (int r = 0; r < rows.size(); ++r) {
        sheet += QStringLiteral("<row r=\"%1\">").arg(r + 1);
        for (int c = 0; c < rows.at(r).size(); ++c) {
            const QVariant& v = rows.at(r).at(c);
            const QString ref = columnName(c) + QString::number(r + 1);
            // Skipping leaves the other cells in place, because each written cell carries its own
            // reference, such as C1.
            if (!v.isValid() || (isText(v) && v.toString().isEmpty()))
                continue;
            if (isText(v)) {
                qsizetype index = strings.indexOf(v.toString());
                if (index < 0) {
                    index = strings.size();
                    strings << v.toString();
                }
                sheet += QStringLiteral("<c r=\"%1\" t=\"s\"><v>%2</v></c>").arg(ref).arg(index);
            } else if (isDate(v)) {
                // Day 0 of Excel's serial dates as they count from March 1900 on; noon on
                // 2024-01-01 becomes 45292.5.
                const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
                QDateTime local = v.toDateTime();
                // Relabels the clock reading as UTC without converting it, so the time zone and
                // daylight saving cannot shift the serial number.
                local.setTimeSpec(Qt::UTC);
                const double serial = epoch.secsTo(local) / 86400.0;
                // Style 1 is the second cellXfs entry in the styles part, the one with the date
                // format; without it the cell would read as a plain number. 17 significant digits
                // bring a double back exactly.
                sheet += QStringLiteral("<c r=\"%1\" s=\"1\"><v>%2</v></c>").arg(ref).arg(serial, 0, 'g', 17);
            } else {
                sheet += QStringLiteral("<c r=\"%1\"><v>%2</v></c>").arg(ref).arg(v.toDouble(), 0, 'g', 17);
            }
        }
        sheet += QStringLiteral("</row>");
    }
    sheet += QStringLiteral("</sheetData></worksheet>");
    QString shared = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                                    "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">");
    // Written in list order, since a cell's index is a position here. The preserve attribute keeps
    // leading and trailing spaces.
    for (const QString& s : strings)
        shared += QStringLiteral("<si><t xml:space=\"preserve\">%1</t></si>").arg(xmlEscaped(s));
    shared += QStringLiteral("</sst>");

    // The sheet is named bills.xml and linked as rId7, so a reader has to follow the relationship
    // from the workbook instead of assuming sheet1.xml.
    const QList<QPair<QString, QString>> parts{
        {QStringLiteral("[Content_Types].xml"),
         QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                        "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>")},
        {QStringLiteral("xl/workbook.xml"),
         QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                        "<sheets><sheet name=\"Bills\" sheetId=\"1\" r:id=\"rId7\"/></sheets></workbook>")},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                        "<Relationship Id=\"rId7\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                        "relationships/worksheet\" Target=\"worksheets/bills.xml\"/></Relationships>")},
        {QStringLiteral("xl/styles.xml"),
         QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                        "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                        "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"yyyy/m/d h:mm:ss\"/></numFmts>"
                        "<cellXfs count=\"2\"><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/></cellXfs></styleSheet>")},
        {QStringLiteral("xl/sharedStrings.xml"), shared},
        {QStringLiteral("xl/worksheets/bills.xml"), sheet},
    };
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdCreate))
        return {};
    for (const auto& [name, text] : parts) {
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(name)))
            return {};
        file.write(text.toUtf8());
        file.close();
    }
    // Closing writes the zip's central directory, without which the bytes are no readable archive,
    // so it comes before the return.
    zip.close();
    return bytes;
}

QByteArray TestWorkbooks::xls(const QList<QVariantList>& rows)
{
    return compoundFile(biffStream(rows));
}

QByteArray TestWorkbooks::xlsxOfParts(const QList<QPair<QString, QByteArray>>& parts)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdCreate))
        return {};
    // These two parts lead a reader to xl/worksheets/sheet1.xml, which the caller has to supply
    // among its own parts, along with shared strings or styles if its cells use them.
    QList<QPair<QString, QByteArray>> all{
        {QStringLiteral("xl/workbook.xml"),
         "<workbook xmlns:r=\"r\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>"}};
    all << parts;
    for (const auto& [name, xml] : all) {
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(name)) || file.write(xml) != xml.size())
            return {};
        file.close();
    }
    zip.close();
    return bytes;
}

} // namespace zv::test
