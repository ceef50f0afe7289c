/*
 * Reads an account from JSON, writes it in two forms, and derives the balances, repayment state
 * and order used for it. fromJson checks that the required keys are present, then takes the fields
 * and nested parts through one reader, whose finish() gives the result. Both written forms start
 * from writeJson. The card figures build on each other: getInstallMoney feeds
 * getMoneyWithInstalment, which feeds getAvailable.
 */
#include "model/asset.h"

#include "core/decimal.h"
#include "core/user_api_configs.h"
#include "model/json_read.h"
#include "model/json_utils.h"

#include <QJsonArray>
#include <algorithm>

namespace zv {

namespace {

// An empty optional comes back both when the key gives no object and when the part holds no value.
// The part's result is handed to the outer reader under its key before it is moved from, because
// the optional alone could not carry an error.
template <typename Part> std::optional<Part> readNested(JsonReader& r, const QString& key)
{
    const auto object = r.nested(key);
    if (!object)
        return std::nullopt;
    auto part = Part::fromJson(*object);
    r.failWith(key, part);
    return std::move(part).optional();
}

} // namespace

ReadResult<Asset> Asset::fromJson(const QJsonObject& json)
{
    if (json.isEmpty())
        return ReadResult<Asset>::none();

    static const QStringList required{QStringLiteral("id"),    QStringLiteral("userid"),
                                      QStringLiteral("name"),  QStringLiteral("icon"),
                                      QStringLiteral("money"), QStringLiteral("incount")};
    // Missing keys are gathered first so that one message names them all. contains() is also true
    // for a key whose value is null, so a null icon passes this check and is left to the reader.
    QStringList missing;
    for (const QString& key : required) {
        if (!json.contains(key))
            missing << key;
    }
    if (!missing.isEmpty())
        return ReadResult<Asset>::failure(
            QStringLiteral("Asset: missing required keys: %1").arg(missing.join(QStringLiteral(", "))));

    JsonReader r(json, "Asset");
    Asset a;
    a.assetId = r.integer(QStringLiteral("id"));
    a.userid = r.text(QStringLiteral("userid"));
    a.name = r.textOrNull(QStringLiteral("name")).value_or(QString());
    a.icon = r.textOrNull(QStringLiteral("icon"));
    a.color = r.textOrNull(QStringLiteral("color"));
    a.money = r.number(QStringLiteral("money"));
    a.incount = r.int32Or(QStringLiteral("incount"), 1);
    a.type = r.int32(QStringLiteral("type"));
    a.stype = r.int32(QStringLiteral("stype"));
    a.loanInfo = readNested<LoanInfo>(r, QStringLiteral("loan"));
    a.creditInfo = readNested<CreditInfo>(r, QStringLiteral("credit"));
    a.extra = readNested<AssetExtra>(r, QStringLiteral("extra"));
    if (r.has(QStringLiteral("installs"))) {
        // Once has() answers true the member is set, even if only to an empty list; otherwise it
        // stays unset. Reading stops at the first bad entry, and an entry that reads without error
        // but holds no value is skipped.
        QList<Installment> plans;
        const auto list = r.listOrNull(QStringLiteral("installs"));
        for (const QJsonValue& item : list.value_or(QJsonArray())) {
            if (!item.isObject()) {
                r.fail(QStringLiteral("installs"),
                       QStringLiteral("entries must be objects, found %1").arg(json::kindName(item)));
                break;
            }
            auto plan = Installment::fromJson(item.toObject());
            if (!plan.ok()) {
                r.fail(QStringLiteral("installs"), plan.error());
                break;
            }
            if (plan.hasValue())
                plans << std::move(*plan);
        }
        a.installmentList = std::move(plans);
    }
    a.createtime = r.lenientInt(QStringLiteral("createtime"), 0);
    a.status = r.int32Or(QStringLiteral("status"), kStatusNormal);
    a.sort = r.int32Or(QStringLiteral("sort"), 0);
    a.lastPayTime = r.integerOrNull(QStringLiteral("lastpaytime"), -1);
    a.currency = r.textOrNull(QStringLiteral("currency"));
    a.remark = r.textOrNull(QStringLiteral("remark"));
    return r.finish(std::move(a));
}

// Serves both toJson and toDbJson; asText matters only for the loan, credit and extra parts. An
// unset currency is written as the base currency at the time of the call, so the output names a
// currency even though the member does not.
QJsonObject Asset::writeJson(bool asText) const
{
    return QJsonObject{
        {QStringLiteral("id"), assetId},
        {QStringLiteral("userid"), userid},
        {QStringLiteral("name"), name},
        {QStringLiteral("icon"), json::fromText(icon)},
        {QStringLiteral("color"), json::fromText(color)},
        {QStringLiteral("money"), money},
        {QStringLiteral("incount"), incount},
        {QStringLiteral("type"), type},
        {QStringLiteral("stype"), stype},
        {QStringLiteral("loan"), convert_to_json(loanInfo, asText)},
        {QStringLiteral("credit"), convert_to_json(creditInfo, asText)},
        {QStringLiteral("createtime"), createtime},
        {QStringLiteral("status"), status},
        {QStringLiteral("extra"), convert_to_json(extra, asText)},
        {QStringLiteral("sort"), sort},
        {QStringLiteral("lastpaytime"), json::fromInteger(lastPayTime)},
        {QStringLiteral("currency"), currency.value_or(UserApiConfigs::getBaseCurrency())},
        {QStringLiteral("remark"), json::fromText(remark)},
    };
}

QJsonObject Asset::toJson() const
{
    return writeJson(false);
}

QVariantMap Asset::toDbJson() const
{
    return json::jsonToRow(writeJson(true));
}

bool Asset::isBaseCurrency() const
{
    const QString base = UserApiConfigs::getBaseCurrency();
    // An unset currency stands for the base itself, so it compares equal.
    return currency.value_or(base) == base;
}

void Asset::toggleVisible()
{
    if (type < kTypeCash || type > kTypeInvest)
        return;
    // The finished state is not remembered: status 1 becomes 0, and the next call makes it 2.
    status = status != kStatusNormal ? kStatusNormal : kStatusHidden;
}

double Asset::getInstallMoney() const
{
    double sum = 0;
    if (!installmentList)
        return sum;
    for (const Installment& plan : *installmentList) {
        // Plans that do not count against the card are left out of the sum. Two counted plans of
        // 100.10 and 50.20 give 150.30.
        if (plan.isCountedAgainstCard())
            sum = Decimal::add(sum, plan.getMoneyWithFee());
    }
    return sum;
}

double Asset::getMoneyWithInstalment() const
{
    // Without plans the balance is returned untouched, with no rounding step. Otherwise a balance
    // of -200 with 300 in counted plans gives -500.
    if (!installmentList || installmentList->isEmpty())
        return money;
    // Rounded like every other money step: a plain difference can leave a
    // residue (0.3 - 0.1 - 0.2) that turns a settled card into a surplus.
    return Decimal::sub(money, getInstallMoney());
}

double Asset::getAvailable() const
{
    double balance = getMoneyWithInstalment();
    double limit = -1;
    if (creditInfo) {
        // The shared balance replaces the net balance, so this card's own plans no longer enter
        // the result. With a limit of 10000, a balance of -2000 and counted plans of 1500, 6500 is
        // available; a shared balance of -4000 makes it 6000.
        if (creditInfo->sharedBalance)
            balance = *creditInfo->sharedBalance;
        limit = creditInfo->limit;
        // The owner's limit takes precedence even when this card has one of its own.
        if (creditInfo->sharedOwner)
            limit = creditInfo->sharedOwner->creditInfo ? creditInfo->sharedOwner->creditInfo->limit : -1;
    }
    return Decimal::add(limit, balance);
}

// A balance of the wrong sign becomes 0: a debt at 50 gives 0 and at -50 gives -50, and a loan
// works the other way round. Other sub-kinds give 0 whatever their balance.
double Asset::getDebtLoanMoney() const
{
    // A balance that is not a number fails both comparisons and passes through.
    if (stype == kSTypeDebt)
        return money > 0 ? 0 : money;
    if (stype == kSTypeLoan)
        return money <= 0 ? 0 : money;
    return 0;
}

void Asset::sortAssetByType(QList<Asset>& assets)
{
    // The credit test runs only when the types differ, so two cards never each claim to come
    // first, which the sort requires. Types 5, 1, 2, 3 end up as 2, 1, 3, 5.
    const auto before = [](const Asset& a, const Asset& b) {
        if (a.type != b.type) {
            if (a.type == kTypeCredit)
                return true;
            if (b.type == kTypeCredit)
                return false;
            return a.type < b.type;
        }
        if (a.sort != b.sort)
            return a.sort < b.sort;
        if (a.stype != b.stype)
            return a.stype < b.stype;
        return a.createtime < b.createtime;
    };
    // Assets equal in all four fields keep their incoming order.
    std::stable_sort(assets.begin(), assets.end(), before);
}

bool Asset::isHasPay(int payDay, std::optional<qint64> lastPayTime, int year, int month)
{
    // An unset time, 0 and the -1 read for a missing key all count as never repaid.
    if (!lastPayTime || *lastPayTime <= 0)
        return false;
    // The date is taken in local time. With a repayment day of 10, a payment late on 10 March
    // still counts for March, and one on 11 March does not.
    const QDate paid = QDateTime::fromSecsSinceEpoch(*lastPayTime).date();
    return paid.day() <= payDay && paid.month() == month && paid.year() == year;
}

} // namespace zv
