/*
 * Creates, reads, writes and sorts bills, and maps debt accounts onto the three account fields.
 * fromJson() accepts both written forms; writeJson() builds the server form and, with text cells,
 * the table row, while toDbValues() produces that row again as a bare list. What the account
 * fields mean depends on the bill type, so the type has to be set before the debt setters run.
 * Extension data is optional, and the setters create it on demand.
 */
#include "model/bill.h"

#include "core/clock.h"
#include "core/core_hooks.h"
#include "core/shared_functions.h"
#include "model/json_read.h"
#include "model/json_utils.h"

#include <QJsonArray>
#include <algorithm>
#include <tuple>

namespace zv {

Bill Bill::newInstance(const QString& userid, int type, const std::optional<QString>& remark, double money,
                       qint64 time, const std::optional<QStringList>& images)
{
    Bill b;
    b.id = generateId();
    b.userid = userid;
    b.type = type;
    b.remark = remark;
    b.money = money;
    b.time = time;
    b.images = images;
    // Marks the bill as waiting for the push from the start.
    b.status = kStatusChanged;
    b.createtime = Clock::instance().nowSec();
    // Copied instead of reading the clock again, so a new bill has equal times even when a second
    // passes in between.
    b.updatetime = b.createtime;
    return b;
}

ReadResult<Bill> Bill::fromJson(const QJsonObject& json)
{
    JsonReader r(json, "Bill");
    Bill b;
    // A table row passes through here too, with its extension kept as JSON text. A failed
    // extension is reported to the reader and the remaining keys are still read; finish() then
    // makes the result.
    if (const auto e = r.nested(QStringLiteral("extra"))) {
        auto extra = BillExtra::fromJson(*e);
        r.failWith(QStringLiteral("extra"), extra);
        b.extra = std::move(extra).optional();
    }
    b.bookId = r.integerOrTextOr(QStringLiteral("bookid"), -1);
    b.id = r.integer(QStringLiteral("id"));
    b.type = r.int32(QStringLiteral("type"));
    b.status = r.int32(QStringLiteral("status"));
    b.time = r.integer(QStringLiteral("time"));
    b.userid = r.text(QStringLiteral("userid"));
    b.money = r.number(QStringLiteral("money"));
    b.createtime = r.lenientInt(QStringLiteral("createtime"), 0);
    b.updatetime = r.lenientInt(QStringLiteral("updatetime"), 0);
    // Account and pack ids that are absent become -1, the value for none, whereas cateid below
    // stays empty, so the two kinds of "nothing" are not interchangeable.
    b.assetid = r.integerOr(QStringLiteral("assetid"), -1);
    b.fromid = r.integerOr(QStringLiteral("fromid"), -1);
    b.targetid = r.integerOr(QStringLiteral("targetid"), -1);
    b.packId = r.integerOr(QStringLiteral("packid"), -1);
    b.cateid = r.integerOrNull(QStringLiteral("cateid"));
    b.remark = r.textOrNull(QStringLiteral("remark"));
    b.descinfo = r.textOrNull(QStringLiteral("descinfo"));
    b.fromact = r.textOrNull(QStringLiteral("fromact"));
    b.targetact = r.textOrNull(QStringLiteral("targetact"));
    b.userName = r.textOrNull(QStringLiteral("username"));
    b.bookName = r.textOrNull(QStringLiteral("bookname"));
    if (const auto c = r.objectOrNull(QStringLiteral("category"))) {
        // The category is moved into a shared constant object, so copies of the bill point to one
        // Category instead of duplicating it. It stays null when the category could not be read.
        auto category = Category::fromJson(*c);
        r.failWith(QStringLiteral("category"), category);
        if (category.hasValue())
            b.category = std::make_shared<const Category>(std::move(*category));
    }
    b.images = r.images();
    b.platform = r.int32Or(QStringLiteral("platform"), 0);
    return r.finish(std::move(b));
}

// The flag changes only "images" and "extra": nested JSON for the server, JSON text for a table
// cell. A key added here also reaches the table row, so dbColumns() and toDbValues() must gain it
// at the same position.
QJsonObject Bill::writeJson(bool asText) const
{
    QJsonValue imagesValue(QJsonValue::Null);
    // A missing list and an empty one are both written as null, so the difference between them is
    // lost after a round trip.
    if (hasImages()) {
        const QJsonArray list = QJsonArray::fromStringList(*images);
        imagesValue = asText ? QJsonValue(json::toText(QJsonValue(list))) : QJsonValue(list);
    }
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("userid"), userid},
        {QStringLiteral("bookid"), bookId},
        {QStringLiteral("type"), type},
        {QStringLiteral("remark"), json::fromText(remark)},
        {QStringLiteral("money"), money},
        {QStringLiteral("status"), status},
        {QStringLiteral("cateid"), json::fromInteger(cateid)},
        {QStringLiteral("time"), time},
        {QStringLiteral("createtime"), createtime},
        {QStringLiteral("updatetime"), updatetime},
        {QStringLiteral("assetid"), assetid},
        {QStringLiteral("fromid"), fromid},
        {QStringLiteral("targetid"), targetid},
        {QStringLiteral("descinfo"), json::fromText(descinfo)},
        {QStringLiteral("category"),
         category ? QJsonValue(category->toJson()) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("extra"), convert_to_json(extra, asText)},
        {QStringLiteral("fromact"), json::fromText(fromact)},
        {QStringLiteral("targetact"), json::fromText(targetact)},
        {QStringLiteral("packid"), packId},
        {QStringLiteral("platform"), platform},
        {QStringLiteral("username"), json::fromText(userName)},
        {QStringLiteral("bookname"), json::fromText(bookName)},
        {QStringLiteral("images"), imagesValue},
    };
}

QJsonObject Bill::toJson() const
{
    return writeJson(false);
}

QVariantMap Bill::toDbJson() const
{
    QJsonObject row = writeJson(true);
    // The category has no column of its own in the row; cateid stays as the link to it. This
    // leaves 23 of the 24 keys, matching dbColumns().
    row.remove(QStringLiteral("category"));
    return json::jsonToRow(row);
}

// Position is the contract here: the n-th name belongs to the n-th value of toDbValues().
// Inserting a name in one list alone would shift every later value into the wrong column.
const QStringList& Bill::dbColumns()
{
    // Sorted, as the keys of a QVariantMap are.
    static const QStringList columns{
        QStringLiteral("assetid"),   QStringLiteral("bookid"),     QStringLiteral("bookname"),
        QStringLiteral("cateid"),    QStringLiteral("createtime"), QStringLiteral("descinfo"),
        QStringLiteral("extra"),     QStringLiteral("fromact"),    QStringLiteral("fromid"),
        QStringLiteral("id"),        QStringLiteral("images"),     QStringLiteral("money"),
        QStringLiteral("packid"),    QStringLiteral("platform"),   QStringLiteral("remark"),
        QStringLiteral("status"),    QStringLiteral("targetact"),  QStringLiteral("targetid"),
        QStringLiteral("time"),      QStringLiteral("type"),       QStringLiteral("updatetime"),
        QStringLiteral("userid"),    QStringLiteral("username")};
    return columns;
}

QVariantList Bill::toDbValues() const
{
    // Each value goes through the same JSON value and cell conversion as in
    // toDbJson(), so both forms store the same row.
    QJsonValue imagesValue(QJsonValue::Null);
    if (hasImages())
        imagesValue = QJsonValue(json::toText(QJsonValue(QJsonArray::fromStringList(*images))));
    // Skipping this conversion for a field could store it differently from toDbJson(), even though
    // both describe the same row.
    const auto cell = [](const QJsonValue& v) { return json::jsonToCell(v); };
    return QVariantList{
        cell(assetid),
        cell(bookId),
        cell(json::fromText(bookName)),
        cell(json::fromInteger(cateid)),
        cell(createtime),
        cell(json::fromText(descinfo)),
        cell(convert_to_json(extra, true)),
        cell(json::fromText(fromact)),
        cell(fromid),
        cell(id),
        cell(imagesValue),
        cell(money),
        cell(packId),
        cell(platform),
        cell(json::fromText(remark)),
        cell(status),
        cell(json::fromText(targetact)),
        cell(targetid),
        cell(time),
        cell(type),
        cell(updatetime),
        cell(userid),
        cell(json::fromText(userName)),
    };
}

QString Bill::toString() const
{
    return json::toText(toJson());
}

// Scans the refund ids first and then the reimbursement ids, so it needs only the extension and
// not the loaded refundBills or baoxiaoBills.
bool Bill::isSubBill(qint64 subId) const
{
    if (!extra)
        return false;
    const auto has = [subId](const std::optional<BillIdAmounts>& map) {
        return map &&
               std::any_of(map->cbegin(), map->cend(), [subId](const auto& e) { return e.first == subId; });
    };
    return has(extra->rfds) || has(extra->bxs);
}

bool Bill::isOtherUserBill(const Bill* bill)
{
    if (!bill)
        return false;
    // The hook may be unset; that is treated like an empty user id, meaning nobody is signed in.
    const QString current = CoreHooks::userId ? CoreHooks::userId() : QString();
    if (current.isEmpty())
        return false;
    return bill->userid != current;
}

// Loans, debts and their repayments keep the debt or loan account in assetid. Interest bills keep
// it in fromid, because their assetid is the ordinary account that pays or receives the interest.
qint64 Bill::getDebtCurrentAssetId() const
{
    switch (type) {
    case kDebtReceive:
    case kDebtBorrow:
    case kDebtLend:
    case kDebtRepay:
        return assetid;
    case kDebtInterestOut:
    case kDebtInterestIn:
        return fromid;
    default:
        return -1;
    }
}

// The other account sits in targetid when money arrives in it (receive, borrow) and in fromid when
// money leaves it (lend, repay). For interest it is assetid, the field that the balance rule reads
// for interest bills.
qint64 Bill::getDebtAboutAssetId() const
{
    switch (type) {
    case kDebtReceive:
    case kDebtBorrow:
        return targetid;
    case kDebtLend:
    case kDebtRepay:
        return fromid;
    case kDebtInterestOut:
    case kDebtInterestIn:
        return assetid;
    default:
        return -1;
    }
}

// Mirrors the switch of getDebtCurrentAssetId(); a type added to one must be added to the other.
// Setting 7 on a lending bill fills assetid, on an interest bill fromid. Changing the type
// afterwards does not move the id.
void Bill::setDebtCurrentAsset(qint64 assetId)
{
    switch (type) {
    case kDebtReceive:
    case kDebtBorrow:
    case kDebtLend:
    case kDebtRepay:
        assetid = assetId;
        break;
    case kDebtInterestOut:
    case kDebtInterestIn:
        fromid = assetId;
        break;
    default:
        break;
    }
}

// Must stay paired with getDebtAboutAssetId(). Setting 8 on a borrowing bill fills targetid, on a
// lending bill fromid, on an interest bill assetid.
void Bill::setDebtAboutAsset(qint64 assetId)
{
    switch (type) {
    case kDebtReceive:
    case kDebtBorrow:
        targetid = assetId;
        break;
    case kDebtLend:
    case kDebtRepay:
        fromid = assetId;
        break;
    case kDebtInterestOut:
    case kDebtInterestIn:
        assetid = assetId;
        break;
    default:
        break;
    }
}

void Bill::setAsset(qint64 assetId, const std::optional<QString>& assetName)
{
    assetid = assetId;
    descinfo = assetName;
}

void Bill::setTransfer(qint64 fromAssetId, const QString& fromName, qint64 toAssetId, const QString& toName)
{
    // Only the two ends and the shown text change; assetid keeps its value.
    fromid = fromAssetId;
    targetid = toAssetId;
    descinfo = fromName + QStringLiteral("->") + toName;
}

void Bill::setFeeOrCoupon(double value)
{
    if (!extra)
        extra = BillExtra();
    // The sign carries the meaning: the balance rule treats a value above 0 as a fee on the
    // sending side and one below 0 as a coupon on the receiving side.
    extra->transfee = value;
}

void Bill::setFlag(int value)
{
    if (!extra)
        extra = BillExtra();
    // Replaces the whole flag value, so a caller that wants to add one flag has to combine it with
    // the present value first.
    extra->flag = value;
}

void Bill::setCurrencyExtra(const std::optional<CurrencyExtra>& curr)
{
    // Clearing must not create an extension, because an empty one would be written as data where
    // the bill had none.
    if (!curr) {
        if (extra)
            extra->curr.reset();
        return;
    }
    if (!extra)
        extra = BillExtra();
    extra->curr = curr;
}

void Bill::markUnBaoxiao()
{
    // The map is emptied, not removed, and isSubBill() then finds no reimbursement id in it.
    // Refunds, the older-form fields and an already loaded baoxiaoBills list stay as they are.
    if (type == kBaoxiao && extra && extra->bxs)
        extra->bxs->clear();
}

void Bill::sortByTime(QList<Bill>& bills, bool desc)
{
    // Tuples compare field by field, so the pack id matters only at equal times and the id only
    // within one pack. With time 100, pack 5 comes before pack -1 when newest is first, whatever
    // their ids are.
    const auto key = [](const Bill& b) { return std::make_tuple(b.time, b.packId, b.id); };
    // Descending order swaps the operands instead of negating the result: a negated comparison
    // would call equal bills smaller than each other, which std::stable_sort does not allow.
    std::stable_sort(bills.begin(), bills.end(),
                     [&](const Bill& a, const Bill& b) { return desc ? key(b) < key(a) : key(a) < key(b); });
}

void Bill::sortByMoney(QList<Bill>& bills)
{
    // Compares the plain money field, without converting currencies or subtracting refunds.
    std::stable_sort(bills.begin(), bills.end(), [](const Bill& a, const Bill& b) {
        if (a.money != b.money)
            return a.money > b.money;
        return a.time > b.time;
    });
}

namespace {

// The first 13 digits of an id made on the device are the epoch milliseconds
// of its creation; ids with no source give nothing.
std::optional<qint64> sourceCreation(const Bill& b)
{
    // Only reimbursement records with a source id above 0 have a key; -1 stands for a missing
    // extension.
    const qint64 bxsid = b.extra ? b.extra->bxsid : -1;
    if (b.type != Bill::kBaoxiaoRecord || bxsid <= 0)
        return std::nullopt;
    bool ok = false;
    // Cutting the decimal text keeps the milliseconds and drops the digits after them:
    // 17000000001234567 gives 1700000000123. An id of 13 digits or fewer is used whole.
    const qint64 v = QString::number(bxsid).left(13).toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

} // namespace

void Bill::sortBySourceBillTimeDesc(QList<Bill>& bills)
{
    std::stable_sort(bills.begin(), bills.end(), [](const Bill& a, const Bill& b) {
        const auto ca = sourceCreation(a);
        const auto cb = sourceCreation(b);
        if (ca && cb)
            return *ca > *cb;
        return a.time > b.time;
    });
}

} // namespace zv
