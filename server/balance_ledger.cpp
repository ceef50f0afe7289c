#include "server/balance_ledger.h"

#include "model/bill_balance_rule.h"
#include "server/asset_list_service.h"
#include "server/bill_sync_server.h"

#include <QJsonDocument>

namespace zv::server {

namespace {

using Change = BillBalanceRule::Change;
using Direction = BillBalanceRule::Direction;

/// A stored bill as the app's record; bills the service made may lack the
/// keys only the store implies.
std::optional<Bill> recordOf(const QString& userId, QJsonObject json)
{
    if (!json.value(QStringLiteral("userid")).isString())
        json.insert(QStringLiteral("userid"), userId);
    if (!json.contains(QStringLiteral("status")))
        json.insert(QStringLiteral("status"), 1);
    ReadResult<Bill> read = Bill::fromJson(json);
    if (!read.hasValue())
        return std::nullopt;
    return std::move(read).optional();
}

QList<Change> effectsOf(const QString& userId, const std::optional<QJsonObject>& json)
{
    if (!json)
        return {};
    const std::optional<Bill> bill = recordOf(userId, *json);
    return bill ? BillBalanceRule::effectsOf(*bill) : QList<Change>();
}

/// The stored "loan" as an object, whether it was kept as one or as its text.
std::optional<QJsonObject> loanOf(const QJsonObject& account)
{
    const QJsonValue loan = account.value(QStringLiteral("loan"));
    if (loan.isObject())
        return loan.toObject();
    if (loan.isString()) {
        const QJsonDocument doc = QJsonDocument::fromJson(loan.toString().toUtf8());
        if (doc.isObject())
            return doc.object();
    }
    return std::nullopt;
}

std::optional<double> numberOf(const QJsonObject& o, const QString& key)
{
    const QJsonValue v = o.value(key);
    return v.isDouble() ? std::optional<double>(v.toDouble()) : std::nullopt;
}

void putNumber(QJsonObject& o, const QString& key, const std::optional<double>& value)
{
    if (value)
        o.insert(key, *value);
}

/// The figures a bill can move, read into the app's record: balance,
/// sub-type, currency and the loan's principal and repaid sum.
Asset figuresOf(const QJsonObject& account)
{
    Asset a;
    a.money = account.value(QStringLiteral("money")).toDouble();
    a.stype = account.value(QStringLiteral("stype")).toInt();
    const QString currency = account.value(QStringLiteral("currency")).toString();
    if (!currency.isEmpty())
        a.currency = currency;
    if (const std::optional<QJsonObject> loan = loanOf(account)) {
        a.loanInfo = LoanInfo();
        a.loanInfo->money = numberOf(*loan, QStringLiteral("money"));
        a.loanInfo->totalpay = numberOf(*loan, QStringLiteral("totalpay"));
    }
    return a;
}

/// Writes the moved figures back, every other key as it was kept.
void writeFigures(QJsonObject& account, const Asset& figures)
{
    account.insert(QStringLiteral("money"), figures.money);
    std::optional<QJsonObject> loan = loanOf(account);
    if (!loan || !figures.loanInfo)
        return;
    putNumber(*loan, QStringLiteral("money"), figures.loanInfo->money);
    putNumber(*loan, QStringLiteral("totalpay"), figures.loanInfo->totalpay);
    if (account.value(QStringLiteral("loan")).isString())
        account.insert(QStringLiteral("loan"),
                       QString::fromUtf8(QJsonDocument(*loan).toJson(QJsonDocument::Compact)));
    else
        account.insert(QStringLiteral("loan"), *loan);
}

} // namespace

BalanceLedger::BalanceLedger(BillSyncServer& bills, Accounts accounts)
    : m_bills(bills), m_accounts(std::move(accounts))
{
    m_bills.onBillChanged = [this](const QString& userId, const std::optional<QJsonObject>& before,
                                   const std::optional<QJsonObject>& after) {
        billChanged(userId, before, after);
    };
}

BalanceLedger::~BalanceLedger()
{
    m_bills.onBillChanged = nullptr;
}

BalanceLedger::Accounts BalanceLedger::over(AssetListService& lists)
{
    return Accounts{
        [&lists](const QString& userId, qint64 id) { return lists.asset(userId, id); },
        [&lists](const QString& userId, const QJsonObject& account) { lists.upsert(userId, account); }};
}

void BalanceLedger::billChanged(const QString& userId, const std::optional<QJsonObject>& before,
                                const std::optional<QJsonObject>& after)
{
    const QList<Change> undone = effectsOf(userId, before);
    const QList<Change> applied = effectsOf(userId, after);
    if (undone != applied) {
        QList<qint64> order;
        for (const QList<Change>* changes : {&undone, &applied}) {
            for (const Change& change : *changes) {
                if (!order.contains(change.assetId))
                    order << change.assetId;
            }
        }
        QString base = baseCurrencyOf ? baseCurrencyOf(userId) : QString();
        if (base.isEmpty())
            base = QStringLiteral("CNY");
        for (const qint64 id : order) {
            std::optional<QJsonObject> account = m_accounts.find ? m_accounts.find(userId, id) : std::nullopt;
            if (!account)
                continue;
            Asset figures = figuresOf(*account);
            for (const Change& change : undone) {
                if (change.assetId == id)
                    BillBalanceRule::apply(figures, change, Direction::Undo, base);
            }
            for (const Change& change : applied) {
                if (change.assetId == id)
                    BillBalanceRule::apply(figures, change, Direction::Apply, base);
            }
            writeFigures(*account, figures);
            if (m_accounts.store)
                m_accounts.store(userId, *account);
        }
    }
    // A deleted source's refunds and reimbursement records go with it; each
    // deletion is told here again and takes its own amount off.
    if (before && !after) {
        if (const std::optional<Bill> source = recordOf(userId, *before)) {
            for (const auto& [subId, amount] : BillBalanceRule::subBillsOf(*source)) {
                const std::optional<QJsonObject> sub = m_bills.bill(userId, subId);
                const int type = sub ? sub->value(QStringLiteral("type")).toInt() : -1;
                if (type == Bill::kRefund || type == Bill::kBaoxiaoRecord)
                    m_bills.deleteBill(userId, subId);
            }
        }
    }
}

} // namespace zv::server
