/*
 * Fills a Bill from the current row of a query by one of two routes: raw SQLite values when the
 * row source is the very statement the reader was built on, the row source's own accessors
 * otherwise. Both routes share the parsing of the extra, images and userid texts, and both stop
 * with false at the first column that does not fit. Column positions are mapped once, in the
 * constructor, so a reader serves only results laid out like that one. The last user id is kept in
 * the reader from row to row, while parsed extensions are kept per thread and shared by its
 * readers.
 */
#include "db/bill_row_reader.h"

#include "db/bill_extra_text_reader.h"
#include "db/sqlite_statement.h"
#include "db/sqlite_value.h"

#include <QCache>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace zv {

namespace {

// The columns read, in this order.
enum Column
{
    // Each value is an index into the name list given to m_columns in the constructor, so both
    // must change together: kMoney is 5 and "money" is the sixth name.
    kId,
    kUserId,
    kBookId,
    kType,
    kRemark,
    kMoney,
    kStatus,
    kCateId,
    kTime,
    kCreateTime,
    kUpdateTime,
    kAssetId,
    kFromId,
    kTargetId,
    kDescInfo,
    kExtra,
    kFromAct,
    kTargetAct,
    kPackId,
    kImages,
    kPlatform,
    kUserName,
    kBookName,
};

// Relies on kBookName staying last: 22 + 1 gives 23 columns.
constexpr int kColumnCount = kBookName + 1;

const QByteArray kNullText = QByteArrayLiteral("null");

} // namespace

BillRowReader::BillRowReader(const RowSource& rows)
    : m_columns(rows, {"id",     "userid",   "bookid",   "type",       "remark",     "money",
                        "status", "cateid",   "time",     "createtime", "updatetime", "assetid",
                        "fromid", "targetid", "descinfo", "extra",      "fromact",    "targetact",
                        "packid", "images",   "platform", "username",   "bookname"})
{
    // The cast gives null for other kinds of source, and read() then uses the accessors. The
    // statement is not owned, and the pointer is followed only after it has matched the source
    // passed to read().
    m_direct = dynamic_cast<const SqliteStatement*>(&rows);
}

void BillRowReader::takeUserId(QByteArrayView bytes, QString& out) const
{
    // The flag tells an empty first id from nothing read yet, as both have empty bytes. For ids
    // u1, u1, u2 the text is converted on the first and third rows only.
    if (!m_hasUserId || bytes != m_userIdUtf8) {
        m_userIdUtf8 = bytes.toByteArray();
        m_userId = QString::fromUtf8(bytes.data(), bytes.size());
        m_hasUserId = true;
    }
    out = m_userId;
}

bool BillRowReader::readUserId(const RowSource& rows, QString& out) const
{
    // A NULL user id is refused too; it has no fallback value.
    if (m_columns.kind(rows, kUserId) != RowSource::Kind::Text)
        return false;
    // Read as the other texts are; the bytes decide the text.
    takeUserId(rows.utf8View(m_columns.at(kUserId)), out);
    return true;
}

bool BillRowReader::readExtra(QByteArrayView text, std::optional<BillExtra>& out)
{
    // QJsonDocument accepts only an object or an array at the top level, so this text would fail
    // the parse below.
    if (text == kNullText) {
        out.reset();
        return true;
    }
    // The texts this application writes are read directly, which costs
    // less than even finding a kept extension; the others go through the
    // JSON document and are kept.
    BillExtra direct;
    if (BillExtraTextReader::read(text, direct)) {
        out = std::move(direct);
        return true;
    }
    // Per thread: the application reads on one thread, but nothing here
    // should depend on it.
    thread_local QCache<QByteArray, BillExtra> parsed(kParsedExtras);
    // The view only borrows its bytes, while a cache key must own them.
    const QByteArray key = text.toByteArray();
    // The cache owns the kept object and may delete it on a later insert, so the caller gets a
    // copy.
    if (const BillExtra* kept = parsed.object(key)) {
        out = *kept;
        return true;
    }
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(key, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    ReadResult<BillExtra> extra = BillExtra::fromJson(doc.object());
    if (!extra.ok() || !extra.hasValue())
        return false;
    out = std::move(extra).optional();
    // The cache takes ownership. Each entry has the default cost of 1, so the limit counts texts,
    // and the least recently used go first. Refused texts never get here and are tried again each
    // time.
    parsed.insert(key, new BillExtra(*out));
    return true;
}

bool BillRowReader::readDirect(const SqliteStatement& rows, Bill& b) const
{
    // Indexed by Column, not by result position: if the query returns money first, at[5] holds
    // result column 0. The pointers are borrowed, for use only while the statement stays on this
    // row.
    sqlite3_value* at[kColumnCount];
    for (int c = 0; c < kColumnCount; ++c)
        at[c] = rows.rawValue(m_columns.at(c));
    if (!readExtra(SqliteValue(at[kExtra]), b.extra))
        return false;
    const SqliteValue userId(at[kUserId]);
    if (!userId.isText())
        return false;
    takeUserId(userId.bytes(), b.userid);
    if (!readImages(SqliteValue(at[kImages]), b.images))
        return false;
    // The fallbacks must equal those in read(), or the same row would give different bills
    // depending on its source.
    return SqliteValue(at[kBookId]).integerOr(-1, b.bookId) && SqliteValue(at[kId]).integer(b.id) &&
           SqliteValue(at[kType]).int32(b.type) && SqliteValue(at[kStatus]).int32(b.status) &&
           SqliteValue(at[kTime]).integer(b.time) && SqliteValue(at[kMoney]).number(b.money) &&
           SqliteValue(at[kCreateTime]).integerOr(0, b.createtime) &&
           SqliteValue(at[kUpdateTime]).integerOr(0, b.updatetime) &&
           SqliteValue(at[kAssetId]).integerOr(-1, b.assetid) &&
           SqliteValue(at[kFromId]).integerOr(-1, b.fromid) &&
           SqliteValue(at[kTargetId]).integerOr(-1, b.targetid) &&
           SqliteValue(at[kPackId]).integerOr(-1, b.packId) &&
           SqliteValue(at[kCateId]).integerOrNull(b.cateid) &&
           SqliteValue(at[kRemark]).textOrNull(b.remark) &&
           SqliteValue(at[kDescInfo]).textOrNull(b.descinfo) &&
           SqliteValue(at[kFromAct]).textOrNull(b.fromact) &&
           SqliteValue(at[kTargetAct]).textOrNull(b.targetact) &&
           SqliteValue(at[kUserName]).textOrNull(b.userName) &&
           SqliteValue(at[kBookName]).textOrNull(b.bookName) &&
           SqliteValue(at[kPlatform]).int32Or(Bill::kSourceByHand, b.platform);
}

bool BillRowReader::read(const RowSource& rows, Bill& b) const
{
    if (!m_columns.complete())
        return false;
    // Compares identity, not type: another statement with the same columns goes through the
    // accessors below.
    if (m_direct == &rows)
        return readDirect(*m_direct, b);
    const ColumnReader& c = m_columns;
    const RowSource& q = rows;
    switch (c.kind(q, kExtra)) {
    case RowSource::Kind::Null:
        b.extra.reset();
        break;
    case RowSource::Kind::Text:
        if (!readExtra(q.utf8View(c.at(kExtra)), b.extra))
            return false;
        break;
    default:
        return false;
    }
    return c.integerOr(q, kBookId, -1, b.bookId) && c.integer(q, kId, b.id) && c.int32(q, kType, b.type) &&
           c.int32(q, kStatus, b.status) && c.integer(q, kTime, b.time) && readUserId(q, b.userid) &&
           c.number(q, kMoney, b.money) && c.integerOr(q, kCreateTime, 0, b.createtime) &&
           c.integerOr(q, kUpdateTime, 0, b.updatetime) && c.integerOr(q, kAssetId, -1, b.assetid) &&
           c.integerOr(q, kFromId, -1, b.fromid) && c.integerOr(q, kTargetId, -1, b.targetid) &&
           c.integerOr(q, kPackId, -1, b.packId) && c.integerOrNull(q, kCateId, b.cateid) &&
           c.textOrNull(q, kRemark, b.remark) && c.textOrNull(q, kDescInfo, b.descinfo) &&
           c.textOrNull(q, kFromAct, b.fromact) && c.textOrNull(q, kTargetAct, b.targetact) &&
           c.textOrNull(q, kUserName, b.userName) && c.textOrNull(q, kBookName, b.bookName) &&
           readImages(q, c.at(kImages), b.images) && c.int32Or(q, kPlatform, Bill::kSourceByHand, b.platform);
}

bool BillRowReader::readImages(const RowSource& rows, int at, std::optional<QStringList>& out)
{
    const RowSource::Kind kind = rows.kind(at);
    if (kind == RowSource::Kind::Null) {
        // An empty list, not an empty optional, unlike a NULL extra.
        out = QStringList();
        return true;
    }
    if (kind != RowSource::Kind::Text)
        return false;
    return imagesOfText(rows.utf8View(at), out);
}

bool BillRowReader::readImages(const SqliteValue& value, std::optional<QStringList>& out)
{
    if (value.isNull()) {
        out = QStringList();
        return true;
    }
    return value.isText() && imagesOfText(value.bytes(), out);
}

bool BillRowReader::readExtra(const SqliteValue& value, std::optional<BillExtra>& out)
{
    if (value.isNull()) {
        out.reset();
        return true;
    }
    return value.isText() && readExtra(value.bytes(), out);
}

bool BillRowReader::imagesOfText(QByteArrayView text, std::optional<QStringList>& out)
{
    // Most rows hold the text "null": no copy for those.
    if (text == QByteArrayView(kNullText)) {
        out = QStringList();
        return true;
    }
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toByteArray(), &err);
    if (err.error != QJsonParseError::NoError || !doc.isArray())
        return false;
    QStringList names;
    for (const QJsonValue e : doc.array()) {
        // ["a.jpg", null, "b.jpg"] gives two names, while ["a.jpg", 5] is refused and leaves the
        // output untouched, since names are gathered locally first.
        if (e.isNull())
            continue;
        if (!e.isString())
            return false;
        names << e.toString();
    }
    out = std::move(names);
    return true;
}

} // namespace zv
