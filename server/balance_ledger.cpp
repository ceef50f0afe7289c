/*
 * Moves account balances when bills change, by comparing what each bill did to its accounts before
 * the change with what it does after. Stored JSON is read into the app's records, the balance rule
 * works on those, and only the moved figures are written back. A lot of changes shares one working
 * copy of each account, stored at the end of the lot or just before a dependent bill is deleted,
 * because that deletion comes back into the same code and reads the accounts again.
 */
#include "server/balance_ledger.h"

#include "model/bill_balance_rule.h"
#include "server/asset_list_service.h"
#include "server/bill_sync_server.h"

#include <QHash>
#include <QJsonDocument>
#include <QSet>

namespace zv::server {

namespace {

using Change = BillBalanceRule::Change;
using Direction = BillBalanceRule::Direction;

/// A stored bill as the app's record; bills the service made may lack the
/// keys only the store implies.
std::optional<Bill> recordOf(const QString& userId, QJsonObject json)
{
    // `json` is the function's own copy, so the keys filled in here help the reading without
    // reaching the store.
    if (!json.value(QStringLiteral("userid")).isString())
        json.insert(QStringLiteral("userid"), userId);
    if (!json.contains(QStringLiteral("status")))
        json.insert(QStringLiteral("status"), 1);
    ReadResult<Bill> read = Bill::fromJson(json);
    if (!read.hasValue())
        return std::nullopt;
    return std::move(read).optional();
}

// No bill and an unreadable bill both give an empty list, so a new bill has nothing to undo and a
// deleted one nothing to apply.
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

// Tells a missing figure from a 0: text or an absent key gives none, and `putNumber` then leaves
// the kept key alone.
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
    // The loan goes back in the form it was found in, text or object, so the type of the key does
    // not change under its readers.
    if (account.value(QStringLiteral("loan")).isString())
        account.insert(QStringLiteral("loan"),
                       QString::fromUtf8(QJsonDocument(*loan).toJson(QJsonDocument::Compact)));
    else
        account.insert(QStringLiteral("loan"), *loan);
}

} // namespace

// The callback captures `this` and the destructor clears it through `m_bills`, so the bill store
// must outlive the ledger.
BalanceLedger::BalanceLedger(BillSyncServer& bills, Accounts accounts)
    : m_bills(bills), m_accounts(std::move(accounts))
{
    m_bills.onBillsChanged = [this](const QString& userId, const QList<BillSyncServer::BillChange>& changes) {
        billsChanged(userId, changes);
    };
}

BalanceLedger::~BalanceLedger()
{
    m_bills.onBillsChanged = nullptr;
}

// Both functions hold `lists` by reference, so it must outlive the ledger that uses them.
BalanceLedger::Accounts BalanceLedger::over(AssetListService& lists)
{
    return Accounts{
        [&lists](const QString& userId, qint64 id) { return lists.asset(userId, id); },
        [&lists](const QString& userId, const QJsonObject& account) { lists.upsert(userId, account); }};
}

void BalanceLedger::billChanged(const QString& userId, const std::optional<QJsonObject>& before,
                                const std::optional<QJsonObject>& after)
{
    billsChanged(userId, {BillSyncServer::BillChange{before, after}});
}

void BalanceLedger::billsChanged(const QString& userId, const QList<BillSyncServer::BillChange>& changes)
{
    // The accounts moved so far, in the order first moved; nothing else
    // writes them until they are stored.
    QHash<qint64, QJsonObject> moved;
    QList<qint64> movedOrder;
    QSet<qint64> unknown;
    // Writes the working copies out and empties all three caches, so the next look at an account
    // reads it afresh, even an id that was not found before.
    const auto storeMoved = [&] {
        if (m_accounts.store) {
            for (const qint64 id : std::as_const(movedOrder))
                m_accounts.store(userId, moved.value(id));
        }
        moved.clear();
        movedOrder.clear();
        unknown.clear();
    };
    std::optional<QString> base;
    for (const BillSyncServer::BillChange& change : changes) {
        const QList<Change> undone = effectsOf(userId, change.before);
        const QList<Change> applied = effectsOf(userId, change.after);
        // Equal effects skip only the figures; the deletion step further down still runs for such
        // a change.
        if (undone != applied) {
            // The accounts named by either side, once each. A bill moved from account 7 to account
            // 9 gives 7, 9: the first gets just the undo, the second just the new effect.
            QList<qint64> order;
            for (const QList<Change>* effects : {&undone, &applied}) {
                for (const Change& effect : *effects) {
                    if (!order.contains(effect.assetId))
                        order << effect.assetId;
                }
            }
            // Asked for at most once per call, and not at all when no effect differs.
            if (!base) {
                base = baseCurrencyOf ? baseCurrencyOf(userId) : QString();
                if (base->isEmpty())
                    base = QStringLiteral("CNY");
            }
            for (const qint64 id : order) {
                // An account moved earlier in the lot is taken from `moved`, as the store still
                // has its old figures. Two changes of -10 on a balance of 100 must give 90 and
                // then 80; reading the store again would end at 90.
                auto account = moved.find(id);
                if (account == moved.end()) {
                    if (unknown.contains(id))
                        continue;
                    std::optional<QJsonObject> found = m_accounts.find ? m_accounts.find(userId, id) : std::nullopt;
                    if (!found) {
                        unknown.insert(id);
                        continue;
                    }
                    account = moved.insert(id, *found);
                    movedOrder << id;
                }
                Asset figures = figuresOf(*account);
                // If the old effect took 30 and the new one takes 50, a balance of 70 goes back to
                // 100 and then to 50.
                for (const Change& effect : undone) {
                    if (effect.assetId == id)
                        BillBalanceRule::apply(figures, effect, Direction::Undo, *base);
                }
                for (const Change& effect : applied) {
                    if (effect.assetId == id)
                        BillBalanceRule::apply(figures, effect, Direction::Apply, *base);
                }
                writeFigures(*account, figures);
            }
        }
        // A deleted source's refunds and reimbursement records go with it; each
        // deletion is told here again and takes its own amount off, from the
        // accounts as stored so far.
        if (change.before && !change.after) {
            if (const std::optional<Bill> source = recordOf(userId, *change.before)) {
                for (const auto& [subId, amount] : BillBalanceRule::subBillsOf(*source)) {
                    const std::optional<QJsonObject> sub = m_bills.bill(userId, subId);
                    // A dependent bill that is already gone gets -1 and is passed over.
                    const int type = sub ? sub->value(QStringLiteral("type")).toInt() : -1;
                    if (type == Bill::kRefund || type == Bill::kBaoxiaoRecord) {
                        // The pending figures must be stored before the deletion comes back into
                        // this method. Otherwise the inner call would start from old balances, and
                        // the later write out here would replace its result.
                        storeMoved();
                        m_bills.deleteBill(userId, subId);
                    }
                }
            }
        }
    }
    storeMoved();
}

} // namespace zv::server
