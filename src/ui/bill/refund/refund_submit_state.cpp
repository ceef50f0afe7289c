/*
 * Holds one refund entry and turns it into the server's values and, once the server has saved it,
 * into database writes. The JSON, the conversion and the balance step take the amount from
 * refundMoney(), so a blank field means the same to them. values() and applyReply() read the same
 * fields, so the entry must stay unchanged between the request and its reply. Events go out after
 * the bills and balances are committed together.
 */
#include "ui/bill/refund/refund_submit_state.h"

#include "core/event_bus.h"
#include "core/format_money.h"
#include "core/user_api_configs.h"
#include "core/zv_money_formatter.h"
#include "db/asset_cache.h"
#include "db/asset_dao.h"
#include "db/bill_balance_step.h"
#include "db/bill_dao.h"
#include "db/db_transaction.h"
#include "model/bill_balance_rule.h"

#include <QJsonArray>

namespace zv {

namespace {

// The result becomes the amount text, which refundMoney() parses again, so it carries no thousands
// separators.
QString refundAmountText(double money)
{
    MoneyFormatOptions options;
    options.keepInt = false;
    options.withThousands = false;
    return formatMoney(money, options);
}

// An account without a currency of its own counts as being in the base currency.
QString refundAccountCurrency(const Asset& asset)
{
    return asset.currency.value_or(UserApiConfigs::getBaseCurrency());
}

} // namespace

RefundSubmitState RefundSubmitState::forNew(const Bill& source, qint64 nowInSec)
{
    RefundSubmitState state;
    state.setSourceBill(source);
    // With now at 1000 and the source bill at 1500 the refund starts at 1500, never before its
    // source.
    state.m_time = std::max(nowInSec, source.time);
    return state;
}

RefundSubmitState RefundSubmitState::forEdit(const Bill& refund, const std::optional<Bill>& source)
{
    RefundSubmitState state;
    state.m_refund = refund;
    if (source)
        state.setSourceBill(*source);
    // The recorded amount is filled in as text, so an edit falls back to the remaining amount only
    // once the field is cleared.
    state.m_amountText = refundAmountText(refund.money);
    state.m_remark = refund.remark.value_or(QString());
    state.m_time = refund.time;
    return state;
}

void RefundSubmitState::setSourceBill(const Bill& source)
{
    m_source = source;
    m_source->isGroupLast = true;
}

void RefundSubmitState::setAmountText(const QString& text)
{
    m_amountText = text;
    // Runs after the text is stored, because refundMoney() reads it; a cleared field rescales to
    // the remaining amount.
    if (m_conversion)
        CurrencyValues::onSrcValueChange(&*m_conversion, refundMoney());
}

void RefundSubmitState::setAccount(const std::optional<Asset>& account)
{
    // -1 stands for no account. Choosing the same account again replaces the held copy but keeps
    // the conversion.
    const qint64 before = m_account ? m_account->assetId : -1;
    m_account = account;
    if ((account ? account->assetId : -1) != before)
        m_conversion.reset();
}

void RefundSubmitState::setConversion(const CurrencyValues& values)
{
    m_conversion = values;
    // Set directly, since setAmountText() would rescale the values just confirmed.
    m_amountText = refundAmountText(values.srcValue);
}

double RefundSubmitState::remainingRefundable() const
{
    if (!m_source)
        return 0;
    const double refunded = m_source->getTotalRefundMoney();
    // Money 100 with 30 refunded leaves 70; with 100 or more refunded it leaves 0.
    return refunded < m_source->money ? m_source->money - refunded : 0;
}

double RefundSubmitState::refundMoney() const
{
    const QString text = m_amountText.trimmed();
    if (text.isEmpty())
        return remainingRefundable();
    return ZVMoneyFormatter::string2Double(text);
}

bool RefundSubmitState::checkCurrency() const
{
    if (m_conversion)
        return true;
    const bool sourceInOneCurrency = !m_source || !m_source->extra || !m_source->extra->curr;
    return sourceInOneCurrency && (!m_account || m_account->isBaseCurrency());
}

CurrencyValues RefundSubmitState::conversionStart() const
{
    if (m_conversion)
        return *m_conversion;
    const QString base = UserApiConfigs::getBaseCurrency();
    CurrencyValues values;
    const CurrencyExtra* curr =
        m_source && m_source->extra && m_source->extra->curr ? &*m_source->extra->curr : nullptr;
    values.srcSymbol = curr && curr->srcSymbol ? *curr->srcSymbol : base;
    values.srcValue = refundMoney();
    if (m_account)
        values.targetSymbol = refundAccountCurrency(*m_account);
    values.baseSymbol = base;
    return values;
}

QJsonObject RefundSubmitState::values(const std::optional<QStringList>& imageKeys) const
{
    QJsonObject map{{QStringLiteral("money"), refundMoney()}, {QStringLiteral("time"), m_time}};
    const QString remark = m_remark.trimmed();
    if (!remark.isEmpty())
        map.insert(QStringLiteral("remark"), remark);
    if (m_refund)
        map.insert(QStringLiteral("billid"), QJsonValue(m_refund->id));
    if (m_account)
        map.insert(QStringLiteral("assetid"), QJsonValue(m_account->assetId));
    if (imageKeys && !imageKeys->isEmpty())
        map.insert(QStringLiteral("images"), QJsonArray::fromStringList(*imageKeys));
    else
        map.insert(QStringLiteral("images"), QJsonValue::Null);
    if (m_conversion) {
        if (const std::optional<CurrencyExtra> extra = CurrencyValues::toCurrencyExtra(&*m_conversion))
            map.insert(QStringLiteral("currency"), extra->toJson());
    }
    return map;
}

// Changes cached copies first and writes them at the end, so a failed read returns before any
// account is written. In a single currency, editing 30 to 50 adds 50 to the chosen account and
// takes 30 off the old one; without a chosen account only the 30 comes off. Call it inside a
// transaction, because a write can fail after earlier ones succeeded.
DbResult<AssetDataHelper::Outcome> RefundSubmitState::processAsset(const std::optional<Bill>& oldRefund,
                                                                    const std::optional<Asset>& account,
                                                                    double amount,
                                                                    const std::optional<CurrencyValues>& values)
{
    AssetCache cache;
    // An imported refund stays imported through its edits: it moves no account.
    if (oldRefund && BillBalanceRule::isImported(*oldRefund))
        return AssetDataHelper::Outcome{false, {}};
    if (account) {
        // The stored copy, so that a balance changed since the page read it stays.
        DbResult<Asset*> chosen = cache.get(account->assetId);
        if (!chosen)
            return DbError{chosen.error()};
        // A null result is skipped and does not count as an error.
        if (Asset* a = chosen.value()) {
            const std::optional<CurrencyExtra> curr = CurrencyValues::toCurrencyExtra(values ? &*values : nullptr);
            a->addMoney(
                BillBalanceRule::subBillMoney(refundAccountCurrency(*a), amount, curr ? &*curr : nullptr));
        }
    }
    if (oldRefund && oldRefund->assetid > 0) {
        DbResult<Asset*> old = cache.get(oldRefund->assetid);
        if (!old)
            return DbError{old.error()};
        if (Asset* a = old.value()) {
            // The old amount is worked out with the currency values recorded in the refund itself,
            // not with those of the new entry.
            const CurrencyExtra* curr =
                oldRefund->extra && oldRefund->extra->curr ? &*oldRefund->extra->curr : nullptr;
            a->addMoney(-BillBalanceRule::subBillMoney(refundAccountCurrency(*a), oldRefund->money, curr));
        }
    }
    AssetDataHelper::Outcome outcome;
    // Set as soon as the cache holds an account, while the written list takes just those whose
    // write reported true.
    outcome.changed = !cache.assets().empty();
    for (const Asset& asset : cache.assets()) {
        const DbResult<bool> written = AssetDao().insertOrReplace(asset);
        if (!written)
            return DbError{written.error()};
        if (written.value())
            outcome.written.append(asset);
    }
    return outcome;
}

DbResult<void> RefundSubmitState::applyReply(const QList<Bill>& reply) const
{
    const DbResult<QSqlDatabase> db = TableAccess::connection();
    if (!db)
        return DbError{db.error()};
    DbTransaction transaction(db.value());
    if (const DbResult<void> begun = transaction.begun(); !begun)
        return begun;
    if (const DbResult<void> saved = BillDao().saveAll(reply); !saved)
        return saved;
    // m_refund still holds the bill as it was before the edit, which is where the old amount and
    // old account come from.
    const DbResult<AssetDataHelper::Outcome> balances = processAsset(m_refund, m_account, refundMoney(), m_conversion);
    if (!balances)
        return DbError{balances.error()};
    if (const DbResult<void> committed = transaction.commit(); !committed)
        return committed;
    // Comes after the commit, so listeners that read the database find the new rows; a failure
    // above returns without events.
    BillBalanceStep::announce(balances.value());
    EventBus& bus = EventBus::eventBus();
    if (reply.size() >= 2)
        bus.sendEvent(isEdit() ? QStringLiteral("bill.edit") : QStringLiteral("bill.add"), QVariant::fromValue(reply.at(1)));
    bus.sendEvent(QStringLiteral("bill.main_refresh_local"));
    return {};
}

} // namespace zv
