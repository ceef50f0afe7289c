#include "server/installment_service.h"

#include "server/amount_limits.h"

#include "core/clock.h"
#include "core/decimal.h"
#include "core/format_money.h"
#include "core/installment_schedule.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPair>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>

namespace zv::server {

namespace {

const QString kPlanKind = QStringLiteral("installment");
const QString kPlanSequence = QStringLiteral("plan");
const QString kPackSequence = QStringLiteral("plan_pack");
const QString kBillSequence = QStringLiteral("plan_bill");
constexpr qint64 kFirstPlanId = 6'100'000;
constexpr qint64 kFirstPackId = 6'600'000;
constexpr qint64 kFirstBillId = 6'800'000;
constexpr int kPlanMaxNameLength = 20;
constexpr int kPlanMaxPeriods = 9999;
constexpr int kPlanBillSource = 121;

// An integer member sent as a whole number or a digit text; none otherwise.
std::optional<qint64> planIntegerOf(const QJsonValue& v)
{
    if (v.isDouble()) {
        const double d = v.toDouble();
        if (d != std::trunc(d))
            return std::nullopt;
        return v.toInteger();
    }
    if (v.isString()) {
        bool ok = false;
        const qint64 n = v.toString().toLongLong(&ok);
        if (ok)
            return n;
    }
    return std::nullopt;
}

// An object member sent as an object or as its JSON text.
std::optional<QJsonObject> planObjectOf(const QJsonValue& v)
{
    if (v.isObject())
        return v.toObject();
    if (v.isString()) {
        const QJsonDocument doc = QJsonDocument::fromJson(v.toString().toUtf8());
        if (doc.isObject())
            return doc.object();
    }
    return std::nullopt;
}

// The words the period bills carry, the same whatever the caller's language.
QString planBillDescription(double principal, double interest)
{
    static const QString principalWord = QString::fromUtf16(u"\u672c\u91d1");
    static const QString interestWord = QString::fromUtf16(u"\u5229\u606f");
    MoneyFormatOptions plain;
    plain.withThousands = false;
    QStringList parts;
    if (principal > 0)
        parts << principalWord + QLatin1Char(' ') + formatMoney(principal, plain);
    if (interest > 0)
        parts << interestWord + QLatin1Char(' ') + formatMoney(interest, plain);
    return parts.join(QStringLiteral(" + "));
}

ServerReply planRefusal(const QString& why)
{
    return ServerReply::error(1001, why);
}

// The value a plan is ordered by under a list's sort type.
double planSortValue(const QJsonObject& plan, int sortType)
{
    const auto number = [&plan](const char* key) { return plan.value(QLatin1String(key)).toDouble(); };
    switch (sortType) {
    case 1:
        return number("status");
    case 2:
        return number("totalmoney");
    case 3:
        return number("money");
    case 4:
        return number("starttime");
    case 5:
        return number("totalcount") - number("count");
    default:
        return number("createtime");
    }
}

// The "sort" of a list's "flts": the type and whether ascending; creation
// time descending when it cannot be read.
QPair<int, bool> listSortOf(const QString& flts)
{
    const QJsonObject filters = QJsonDocument::fromJson(flts.toUtf8()).object();
    const QStringList parts = filters.value(QStringLiteral("sort")).toString().split(QLatin1Char(','));
    bool ok = false;
    const int type = parts.value(0).trimmed().toInt(&ok);
    if (!ok || type < 0 || type > 5)
        return {0, false};
    return {type, parts.value(1).trimmed() == QStringLiteral("1")};
}

} // namespace

InstallmentService::InstallmentService(RequestRouter& server)
    : m_store(server.store()), m_access(server.access()), m_ids(server.ids())
{
    if (m_store) {
        qint64 highestPlan = 0;
        qint64 highestPack = 0;
        for (const ServerStore::Row& row : m_store->rows(kPlanKind)) {
            m_plans[row.owner].append(row.body);
            highestPlan = std::max(highestPlan, planIntegerOf(row.body.value(QStringLiteral("id"))).value_or(0));
            highestPack = std::max(highestPack, planIntegerOf(row.body.value(QStringLiteral("packid"))).value_or(0));
        }
        if (highestPlan > 0)
            m_ids.passed(kPlanSequence, highestPlan);
        if (highestPack > 0)
            m_ids.passed(kPackSequence, highestPack);
    }
    m_access.onUserRemoved([this](const QString& userId) {
        for (const QJsonObject& plan : m_plans.take(userId)) {
            if (m_store)
                m_store->remove(kPlanKind, userId, QString::number(planIntegerOf(plan.value(QStringLiteral("id"))).value_or(0)));
        }
    });
    server.setHandler(QStringLiteral("installment"), QStringLiteral("submit"),
                      [this](const ServerRequest& r) { return submit(r); });
    server.setHandler(QStringLiteral("installment"), QStringLiteral("list"),
                      [this](const ServerRequest& r) { return list(r); });
    server.setHandler(QStringLiteral("installment"), QStringLiteral("delete"),
                      [this](const ServerRequest& r) { return remove(r); });
}

QList<QJsonObject> InstallmentService::plans(const QString& userId) const
{
    return m_plans.value(userId);
}

ServerReply InstallmentService::list(const ServerRequest& r)
{
    if (m_failCode != 0)
        return ServerReply::error(m_failCode, QStringLiteral("refused"));
    const QString uid = r.field(QStringLiteral("uid"));
    if (r.userId.isEmpty() || uid != r.userId)
        return planRefusal(QStringLiteral("not signed in"));
    const auto [type, asc] = listSortOf(r.field(QStringLiteral("flts")));
    QList<QJsonObject> plans = m_plans.value(uid);
    std::stable_sort(plans.begin(), plans.end(),
                     [type = type, asc = asc](const QJsonObject& a, const QJsonObject& b) {
                         const double va = planSortValue(a, type);
                         const double vb = planSortValue(b, type);
                         return asc ? va < vb : va > vb;
                     });
    QJsonArray out;
    for (const QJsonObject& plan : plans)
        out.append(plan);
    return ServerReply::ok(QJsonObject{{QStringLiteral("list"), out}});
}

ServerReply InstallmentService::remove(const ServerRequest& r)
{
    if (m_failCode != 0)
        return ServerReply::error(m_failCode, QStringLiteral("refused"));
    const QString uid = r.field(QStringLiteral("uid"));
    if (r.userId.isEmpty() || uid != r.userId)
        return planRefusal(QStringLiteral("not signed in"));
    const std::optional<qint64> id = planIntegerOf(QJsonValue(r.field(QStringLiteral("did"))));
    QList<QJsonObject>& plans = m_plans[uid];
    const auto it = std::find_if(plans.begin(), plans.end(), [&id](const QJsonObject& plan) {
        return id && planIntegerOf(plan.value(QStringLiteral("id"))) == id;
    });
    if (it == plans.end())
        return ServerReply::error(1002, QStringLiteral("no such plan"));
    if (m_store && !m_store->remove(kPlanKind, uid, QString::number(*id)))
        return ServerReply::error(500, QStringLiteral("storage failure, nothing was deleted"));
    plans.erase(it);
    return ServerReply::okWithoutData();
}

ServerReply InstallmentService::submit(const ServerRequest& r)
{
    const QString text = r.field(QStringLiteral("v"));
    m_calls.append(text);
    if (m_failCode != 0)
        return ServerReply::error(m_failCode, QStringLiteral("refused"));
    const QString uid = r.field(QStringLiteral("uid"));
    if (r.userId.isEmpty() || uid != r.userId)
        return planRefusal(QStringLiteral("not signed in"));
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject())
        return planRefusal(QStringLiteral("bad plan"));
    QJsonObject plan = doc.object();
    if (!plan.value(QStringLiteral("id")).isNull() && !plan.value(QStringLiteral("id")).isUndefined())
        return planRefusal(QStringLiteral("plans are only created"));

    const QString name = plan.value(QStringLiteral("name")).toString().trimmed();
    if (name.isEmpty() || name.size() > kPlanMaxNameLength)
        return planRefusal(QStringLiteral("bad name"));
    const std::optional<qint64> assetId = planIntegerOf(plan.value(QStringLiteral("assetid")));
    if (!assetId || *assetId <= 0)
        return planRefusal(QStringLiteral("no account"));
    const std::optional<qint64> periods = planIntegerOf(plan.value(QStringLiteral("totalcount")));
    if (!periods || *periods < 1 || *periods > kPlanMaxPeriods)
        return planRefusal(QStringLiteral("bad periods"));
    const QJsonValue moneyValue = plan.value(QStringLiteral("totalmoney"));
    const QJsonValue feeValue = plan.value(QStringLiteral("totalfee"));
    if (!moneyValue.isDouble() || !(moneyValue.toDouble() > 0))
        return planRefusal(QStringLiteral("bad principal"));
    if (!(feeValue.isDouble() || feeValue.isNull()) || feeValue.toDouble() < 0)
        return planRefusal(QStringLiteral("bad interest"));
    const double totalMoney = moneyValue.toDouble();
    const double totalFee = feeValue.toDouble();
    if (!AmountLimits::fits(totalMoney))
        return AmountLimits::refusal(QStringLiteral("the principal"));
    if (!AmountLimits::fits(totalFee))
        return AmountLimits::refusal(QStringLiteral("the interest"));
    const std::optional<qint64> start = planIntegerOf(plan.value(QStringLiteral("starttime")));
    if (!start || *start <= 0)
        return planRefusal(QStringLiteral("bad start"));
    const std::optional<qint64> executed = planIntegerOf(plan.value(QStringLiteral("count")));
    if (!executed || *executed < 0 || *executed > *periods)
        return planRefusal(QStringLiteral("bad executed periods"));
    const qint64 nowSec = now ? now() : Clock::instance().nowSec();
    const int count = int(*executed);
    const int total = int(*periods);
    if (count > 0 && InstallmentSchedule::periodTime(*start, count - 1) > nowSec)
        return planRefusal(QStringLiteral("executed periods lie ahead"));
    const std::optional<qint64> inCount = planIntegerOf(plan.value(QStringLiteral("incount")));
    if (inCount && *inCount != 0 && *inCount != 1)
        return planRefusal(QStringLiteral("bad incount"));

    const QJsonValue dataValue = plan.value(QStringLiteral("data"));
    if (!dataValue.isObject())
        return planRefusal(QStringLiteral("no plan data"));
    const QJsonObject data = dataValue.toObject();
    const QString leftType = data.value(QStringLiteral("lefttype")).toString();
    const QString feeType = data.value(QStringLiteral("feetype")).toString();
    static const QStringList leftTypes{QStringLiteral("first"), QStringLiteral("last"),
                                       QStringLiteral("rndf"), QStringLiteral("rnd")};
    static const QStringList feeTypes{QStringLiteral("ave"), QStringLiteral("first"), QStringLiteral("last")};
    if (!leftTypes.contains(leftType) || !feeTypes.contains(feeType))
        return planRefusal(QStringLiteral("bad rule"));
    const std::optional<qint64> flag = planIntegerOf(data.value(QStringLiteral("billflag")));
    if (flag && (*flag < 0 || *flag > 3))
        return planRefusal(QStringLiteral("bad flag"));
    const std::optional<QJsonObject> category = planObjectOf(data.value(QStringLiteral("category")));
    const std::optional<qint64> cateId =
        category ? planIntegerOf(category->value(QStringLiteral("id"))) : std::nullopt;
    const std::optional<qint64> bookId =
        category ? planIntegerOf(category->value(QStringLiteral("bookid"))) : std::nullopt;
    if (!cateId || !bookId)
        return planRefusal(QStringLiteral("no category"));
    // The plan's bills go into this book: one of the caller's.
    if (auto refusal = m_access.book(r, *bookId))
        return *refusal;
    if (isCreditCard && !isCreditCard(uid, *assetId))
        return ServerReply::error(1002, QStringLiteral("no such credit card"));

    // Besides the periods the app counts as executed, every period dated up
    // to today is due now: a plan starting today books today's bill, as a
    // recurring bill does.
    const QDate today = QDateTime::fromSecsSinceEpoch(nowSec).date();
    int booked = count;
    while (booked < total &&
           QDateTime::fromSecsSinceEpoch(InstallmentSchedule::periodTime(*start, booked)).date() <= today)
        ++booked;
    const qint64 planId = m_ids.next(kPlanSequence, kFirstPlanId);
    const qint64 packId = m_ids.next(kPackSequence, kFirstPackId);
    QJsonArray bills;
    double bookedMoney = 0;
    double bookedFee = 0;
    for (int i = 0; i < booked; ++i) {
        const InstallmentSchedule::Period p =
            InstallmentSchedule::period(i, total, totalMoney, totalFee, leftType, feeType);
        bookedMoney = Decimal::add(bookedMoney, p.principal);
        bookedFee = Decimal::add(bookedFee, p.interest);
        const QString desc = planBillDescription(p.principal, p.interest);
        QJsonObject bill{{QStringLiteral("id"), newBillId ? newBillId() : m_ids.next(kBillSequence, kFirstBillId)},
                         {QStringLiteral("userid"), uid},
                         {QStringLiteral("bookid"), *bookId},
                         {QStringLiteral("type"), 0},
                         {QStringLiteral("money"), p.principal + p.interest},
                         {QStringLiteral("status"), 1},
                         {QStringLiteral("cateid"), *cateId},
                         {QStringLiteral("category"), *category},
                         {QStringLiteral("time"), InstallmentSchedule::periodTime(*start, i)},
                         {QStringLiteral("createtime"), nowSec},
                         {QStringLiteral("updatetime"), nowSec},
                         {QStringLiteral("assetid"), *assetId},
                         {QStringLiteral("remark"), data.value(QStringLiteral("remark"))},
                         {QStringLiteral("descinfo"), desc.isEmpty() ? QJsonValue() : QJsonValue(desc)},
                         {QStringLiteral("packid"), packId},
                         {QStringLiteral("platform"), kPlanBillSource},
                         {QStringLiteral("images"), data.value(QStringLiteral("images")).isArray()
                                                        ? data.value(QStringLiteral("images"))
                                                        : QJsonValue()}};
        if (flag.value_or(0) != 0)
            bill.insert(QStringLiteral("extra"), QJsonObject{{QStringLiteral("flag"), int(*flag)}});
        bills.append(bill);
    }

    plan.insert(QStringLiteral("id"), planId);
    plan.insert(QStringLiteral("packid"), packId);
    plan.insert(QStringLiteral("userid"), uid);
    plan.insert(QStringLiteral("name"), name);
    plan.insert(QStringLiteral("createtime"), nowSec);
    plan.insert(QStringLiteral("updatetime"), nowSec);
    plan.insert(QStringLiteral("incount"), int(inCount.value_or(1)));
    plan.insert(QStringLiteral("count"), booked);
    plan.insert(QStringLiteral("money"), Decimal::sub(totalMoney, bookedMoney));
    plan.insert(QStringLiteral("fee"), Decimal::sub(totalFee, bookedFee));
    plan.insert(QStringLiteral("status"), booked == total ? -1 : 1);
    if (m_store && !m_store->put(kPlanKind, uid, QString::number(planId), plan))
        return ServerReply::error(500, QStringLiteral("storage failure, nothing was saved"));
    m_plans[uid].append(plan);
    if (onBill) {
        for (const QJsonValue& bill : bills)
            onBill(uid, bill.toObject());
    }
    return ServerReply::ok(QJsonObject{{QStringLiteral("install"), plan}, {QStringLiteral("bills"), bills}});
}

} // namespace zv::server
