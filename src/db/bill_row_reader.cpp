#include "db/bill_row_reader.h"

#include "db/bill_extra_text_reader.h"
#include "db/sqlite_statement.h"

#include <QCache>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <sqlite3.h>

#include <limits>

namespace zv {

namespace {

// The columns read, in this order.
enum Column
{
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

constexpr int kColumnCount = kBookName + 1;

const QByteArray kNullText = QByteArrayLiteral("null");

/// One value of a row run straight through SQLite, read by the rules of
/// ColumnReader: a value is taken only in the storage class the table
/// declares (an integer column also as NULL where it may be absent).
class DirectValue final
{
public:
    explicit DirectValue(sqlite3_value* v) : m_v(v), m_type(v ? sqlite3_value_type(v) : SQLITE_NULL) {}

    bool isNull() const { return m_type == SQLITE_NULL; }
    bool isText() const { return m_type == SQLITE_TEXT; }

    bool integer(qint64& out) const
    {
        if (m_type != SQLITE_INTEGER)
            return false;
        out = sqlite3_value_int64(m_v);
        return true;
    }
    bool int32(int& out) const
    {
        qint64 v = 0;
        if (!integer(v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
            return false;
        out = static_cast<int>(v);
        return true;
    }
    bool integerOr(qint64 absent, qint64& out) const
    {
        if (isNull()) {
            out = absent;
            return true;
        }
        return integer(out);
    }
    bool int32Or(int absent, int& out) const
    {
        if (isNull()) {
            out = absent;
            return true;
        }
        return int32(out);
    }
    bool integerOrNull(std::optional<qint64>& out) const
    {
        if (isNull()) {
            out.reset();
            return true;
        }
        qint64 v = 0;
        if (!integer(v))
            return false;
        out = v;
        return true;
    }
    bool number(double& out) const
    {
        if (m_type == SQLITE_INTEGER) {
            out = static_cast<double>(sqlite3_value_int64(m_v));
            return true;
        }
        if (m_type == SQLITE_FLOAT) {
            out = sqlite3_value_double(m_v);
            return true;
        }
        return false;
    }
    /// The UTF-8 bytes of a text value (as SqliteStatement::utf8View).
    QByteArrayView bytes() const
    {
        const auto* data = reinterpret_cast<const char*>(sqlite3_value_text(m_v));
        return QByteArrayView(data, sqlite3_value_bytes(m_v));
    }
    bool textOrNull(std::optional<QString>& out) const
    {
        if (isNull()) {
            out.reset();
            return true;
        }
        if (!isText())
            return false;
        const QByteArrayView text = bytes();
        out = QString::fromUtf8(text.data(), text.size());
        return true;
    }

private:
    sqlite3_value* m_v;
    int m_type;
};

} // namespace

BillRowReader::BillRowReader(const RowSource& rows)
    : m_columns(rows, {"id",     "userid",   "bookid",   "type",       "remark",     "money",
                        "status", "cateid",   "time",     "createtime", "updatetime", "assetid",
                        "fromid", "targetid", "descinfo", "extra",      "fromact",    "targetact",
                        "packid", "images",   "platform", "username",   "bookname"})
{
    m_direct = dynamic_cast<const SqliteStatement*>(&rows);
}

void BillRowReader::takeUserId(QByteArrayView bytes, QString& out) const
{
    if (!m_hasUserId || bytes != m_userIdUtf8) {
        m_userIdUtf8 = bytes.toByteArray();
        m_userId = QString::fromUtf8(bytes.data(), bytes.size());
        m_hasUserId = true;
    }
    out = m_userId;
}

bool BillRowReader::readUserId(const RowSource& rows, QString& out) const
{
    if (m_columns.kind(rows, kUserId) != RowSource::Kind::Text)
        return false;
    // Read as the other texts are; the bytes decide the text.
    takeUserId(rows.utf8View(m_columns.at(kUserId)), out);
    return true;
}

bool BillRowReader::readExtra(QByteArrayView text, std::optional<BillExtra>& out)
{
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
    const QByteArray key = text.toByteArray();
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
    parsed.insert(key, new BillExtra(*out));
    return true;
}

bool BillRowReader::readDirect(const SqliteStatement& rows, Bill& b) const
{
    sqlite3_value* at[kColumnCount];
    for (int c = 0; c < kColumnCount; ++c)
        at[c] = rows.rawValue(m_columns.at(c));
    const DirectValue extra(at[kExtra]);
    if (extra.isNull())
        b.extra.reset();
    else if (!extra.isText() || !readExtra(extra.bytes(), b.extra))
        return false;
    const DirectValue userId(at[kUserId]);
    if (!userId.isText())
        return false;
    takeUserId(userId.bytes(), b.userid);
    const DirectValue images(at[kImages]);
    if (images.isNull())
        b.images = QStringList();
    else if (!images.isText() || !imagesOfText(images.bytes().toByteArray(), b.images))
        return false;
    return DirectValue(at[kBookId]).integerOr(-1, b.bookId) && DirectValue(at[kId]).integer(b.id) &&
           DirectValue(at[kType]).int32(b.type) && DirectValue(at[kStatus]).int32(b.status) &&
           DirectValue(at[kTime]).integer(b.time) && DirectValue(at[kMoney]).number(b.money) &&
           DirectValue(at[kCreateTime]).integerOr(0, b.createtime) &&
           DirectValue(at[kUpdateTime]).integerOr(0, b.updatetime) &&
           DirectValue(at[kAssetId]).integerOr(-1, b.assetid) &&
           DirectValue(at[kFromId]).integerOr(-1, b.fromid) &&
           DirectValue(at[kTargetId]).integerOr(-1, b.targetid) &&
           DirectValue(at[kPackId]).integerOr(-1, b.packId) &&
           DirectValue(at[kCateId]).integerOrNull(b.cateid) &&
           DirectValue(at[kRemark]).textOrNull(b.remark) &&
           DirectValue(at[kDescInfo]).textOrNull(b.descinfo) &&
           DirectValue(at[kFromAct]).textOrNull(b.fromact) &&
           DirectValue(at[kTargetAct]).textOrNull(b.targetact) &&
           DirectValue(at[kUserName]).textOrNull(b.userName) &&
           DirectValue(at[kBookName]).textOrNull(b.bookName) &&
           DirectValue(at[kPlatform]).int32Or(Bill::kSourceByHand, b.platform);
}

bool BillRowReader::read(const RowSource& rows, Bill& b) const
{
    if (!m_columns.complete())
        return false;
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
        out = QStringList();
        return true;
    }
    if (kind != RowSource::Kind::Text)
        return false;
    return imagesOfText(rows.utf8(at), out);
}

bool BillRowReader::imagesOfText(const QByteArray& text, std::optional<QStringList>& out)
{
    if (text == kNullText) {
        out = QStringList();
        return true;
    }
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &err);
    if (err.error != QJsonParseError::NoError || !doc.isArray())
        return false;
    QStringList names;
    for (const QJsonValue e : doc.array()) {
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
