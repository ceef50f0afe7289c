/*
 * Turns bills into rows of user_bill and inserts them in multi-row statements. One column table
 * drives everything: the SQL text, the order of the bound values and the comparison with the
 * data-access object all walk it, so they cannot fall out of step with each other. A write makes
 * each row, compares some of them with BillDao's row, gathers the values of one statement and runs
 * it. The two counters live as long as the writer, so one object should serve a whole build.
 */
#include "bill_row_writer.h"

#include "db/bill_dao.h"
#include "db/db_provider.h"
#include "model/json_utils.h"

#include <QJsonArray>
#include <QJsonValue>

#include <array>
#include <cmath>

namespace zv::bench {

namespace {

// Gives integers one QVariant type whatever the width of the field, since sameCell compares type
// ids before values.
QVariant whole(qint64 value)
{
    return QVariant::fromValue<qint64>(value);
}

/// A text as the bill's JSON form carries it: a null text is written as an
/// empty one, a missing one as SQL NULL.
QVariant text(const std::optional<QString>& value)
{
    if (!value)
        return QVariant();
    return value->isNull() ? QVariant(QStringLiteral("")) : QVariant(*value);
}

/// A number as the row form writes it: an exact integer as one, anything else
/// as a double.
QVariant number(double value)
{
    // This is 2^53, up to which a double holds each whole number exactly. So 12.0 becomes the
    // integer 12, while 12.5, 1e17, infinity and NaN stay doubles.
    constexpr double kMaxExact = 9007199254740992.0;
    if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) <= kMaxExact)
        return whole(static_cast<qint64>(value));
    return QVariant(value);
}

// A column name with the function that makes its cell. The lambdas capture nothing, which is what
// lets them be plain function pointers.
struct Column
{
    const char* name;
    QVariant (*cell)(const Bill& bill);
};

// In the order of the data-access object's row (its keys, sorted).
const std::array<Column, 23> kColumns{{
    {"assetid", [](const Bill& b) { return whole(b.assetid); }},
    {"bookid", [](const Bill& b) { return whole(b.bookId); }},
    {"bookname", [](const Bill& b) { return text(b.bookName); }},
    {"cateid", [](const Bill& b) { return b.cateid ? whole(*b.cateid) : QVariant(); }},
    {"createtime", [](const Bill& b) { return whole(b.createtime); }},
    {"descinfo", [](const Bill& b) { return text(b.descinfo); }},
    {"extra", [](const Bill& b) { return QVariant(convert_to_json(b.extra, true).toString()); }},
    {"fromact", [](const Bill& b) { return text(b.fromact); }},
    {"fromid", [](const Bill& b) { return whole(b.fromid); }},
    {"id", [](const Bill& b) { return whole(b.id); }},
    {"images",
     [](const Bill& b) {
         return b.hasImages() ? QVariant(json::toText(QJsonValue(QJsonArray::fromStringList(*b.images))))
                              : QVariant();
     }},
    {"money", [](const Bill& b) { return number(b.money); }},
    {"packid", [](const Bill& b) { return whole(b.packId); }},
    {"platform", [](const Bill& b) { return whole(b.platform); }},
    {"remark", [](const Bill& b) { return text(b.remark); }},
    {"status", [](const Bill& b) { return whole(b.status); }},
    {"targetact", [](const Bill& b) { return text(b.targetact); }},
    {"targetid", [](const Bill& b) { return whole(b.targetid); }},
    {"time", [](const Bill& b) { return whole(b.time); }},
    {"type", [](const Bill& b) { return whole(b.type); }},
    {"updatetime", [](const Bill& b) { return whole(b.updatetime); }},
    {"userid", [](const Bill& b) { return text(b.userid); }},
    {"username", [](const Bill& b) { return text(b.userName); }},
}};

/// Equal as SQLite stores them: the same kind, the same value, and a text
/// null (bound as NULL) only where the other is null too.
bool sameCell(const QVariant& a, const QVariant& b)
{
    // The type ids come first because QVariant's own comparison converts between numbers and would
    // take the integer 1 and the double 1.0 as equal.
    if (a.isValid() != b.isValid() || a.typeId() != b.typeId())
        return false;
    // QString's == holds a null and an empty string equal, so whether each is null is compared
    // separately.
    if (a.typeId() == QMetaType::QString)
        return a.toString().isNull() == b.toString().isNull() && a.toString() == b.toString();
    return a == b;
}

// Builds one statement with a group of 23 marks per row. For 100 rows that makes 2300 bound
// values, which rowOf must supply in the same column order.
QString insertSql(qsizetype rows)
{
    QStringList names;
    QStringList marks;
    for (const Column& c : kColumns) {
        names << QLatin1Char('"') + QLatin1String(c.name) + QLatin1Char('"');
        marks << QStringLiteral("?");
    }
    const QString row = QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    QStringList values;
    for (qsizetype i = 0; i < rows; ++i)
        values << row;
    return QStringLiteral("INSERT OR REPLACE INTO user_bill (%1) VALUES %2")
        .arg(names.join(QStringLiteral(", ")), values.join(QLatin1Char(',')));
}

} // namespace

QStringList BillRowWriter::columnNames()
{
    QStringList names;
    for (const Column& c : kColumns)
        names << QString::fromLatin1(c.name);
    return names;
}

QVariantList BillRowWriter::rowOf(const Bill& bill)
{
    QVariantList row;
    row.reserve(static_cast<qsizetype>(kColumns.size()));
    for (const Column& c : kColumns)
        row << c.cell(bill);
    return row;
}

// The keys of a QVariantMap come out sorted, so comparing them with columnNames() also catches a
// column listed out of order. Once the names agree, position i means the same column in both rows.
QString BillRowWriter::differenceFromDao(const Bill& bill, const QVariantList& row)
{
    const QVariantMap dao = BillDao().toDbRow(bill);
    const QStringList names = columnNames();
    if (dao.keys() != names)
        return QStringLiteral("the bill row's columns are now %1").arg(dao.keys().join(QStringLiteral(", ")));
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QVariant& expected = dao.value(names.at(i));
        if (!sameCell(row.at(i), expected))
            return QStringLiteral("bill %1, column %2: written %3 (%4), the data-access object writes %5 (%6)")
                .arg(bill.id)
                .arg(names.at(i), row.at(i).toString(), QLatin1String(row.at(i).typeName()),
                     expected.toString(), QLatin1String(expected.typeName()));
    }
    return QString();
}

QString BillRowWriter::write(const QList<Bill>& bills)
{
    const DbResult<QSqlDatabase> db = DBProvider::db().database();
    if (!db)
        return db.error();
    static const QString kMany = insertSql(kRowsPerStatement);
    static const QString kOne = insertSql(1);
    // True only for the first call on this object. The call counts even when it fails or the list
    // is empty.
    const bool checkAll = m_writes++ == 0;
    QVariantList args;
    args.reserve(kRowsPerStatement * static_cast<qsizetype>(kColumns.size()));
    qsizetype at = 0;
    while (at < bills.size()) {
        // Uses just two statement sizes, so two prepared texts serve any batch. With 250 bills,
        // two statements write 100 each and the last 50 bills go one at a time.
        const qsizetype count = bills.size() - at >= kRowsPerStatement ? kRowsPerStatement : 1;
        args.clear();
        for (qsizetype i = at; i < at + count; ++i) {
            const Bill& bill = bills.at(i);
            const QVariantList row = rowOf(bill);
            // During the first write the left side is true and the counter is not raised.
            // Afterwards it runs on across calls, so the 64th bill is compared even if it falls in
            // a later batch.
            if (checkAll || ++m_sinceCheck >= kCheckEvery) {
                m_sinceCheck = 0;
                // Statements already run for earlier bills stay in the caller's transaction, so
                // the caller must not commit after an error.
                if (const QString differs = differenceFromDao(bill, row); !differs.isEmpty())
                    return differs;
            }
            args << row;
        }
        const auto ran = DBProvider::db().statements().run(db.value(), count == 1 ? kOne : kMany, args);
        if (!ran)
            return QStringLiteral("saving to user_bill failed: ") + ran.error();
        at += count;
    }
    return QString();
}

} // namespace zv::bench
