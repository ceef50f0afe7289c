/*
 * Holds the asset editor's values, refines them from the database for an edit, and turns them back
 * into a record. The constructor fills the fields at once; the three load methods follow and
 * complete what an account alone can't supply. A card's balance field includes its open
 * installments while the record's money leaves them out, so loadTotalInstall adds their total and
 * save takes it off again. save checks the entry and builds the record, may wait for the
 * correction page, and ends in submit, which fills in the rest and starts the coroutine.
 */
#include "ui/asset/submit/submit_asset_form.h"

#include "core/core_hooks.h"
#include "core/decimal.h"
#include "core/toast.h"
#include "core/user_api_configs.h"
#include "core/zv_money_formatter.h"
#include "db/asset_dao.h"
#include "db/asset_type_dao.h"
#include "db/bank_dao.h"
#include "db/bill_dao.h"
#include "db/installment_dao.h"
#include "i18n/s.h"
#include "model/user_log.h"
#include "net/catcher/start_task.h"

#include <QDebug>
#include <QPointer>
#include <cmath>

namespace zv {

namespace {

QString formUserId()
{
    return CoreHooks::userId ? CoreHooks::userId() : QString();
}

// This sub type may take its icon and colour from a bank entry though it has its own branches in
// submit, apart from the types that need a bank.
constexpr int kCoinSubType = 46;

} // namespace

SubmitAssetForm::SubmitAssetForm(SubmitAssetCommonOptions options, SubmitAssetCommonState* submit,
                                 QObject* parent)
    : QObject(parent), m_submit(submit)
{
    // The base currency is the starting value; an edit replaces it below only when the account
    // names a non-empty currency.
    currency = UserApiConfigs::getBaseCurrency();
    if (!options.editAsset) {
        m_type = options.assetType.value_or(AssetType());
        m_bank = options.bank;
        return;
    }
    m_edit = *options.editAsset;
    const Asset& asset = *m_edit;
    // The account supplies no type name or colour here. Until initAssetType finds the catalogue
    // entry, typeText falls back to the kind's name.
    m_type.type = asset.type;
    m_type.stype = asset.stype;
    m_type.icon = asset.icon;
    name = asset.name;
    // A card's balance stays empty here because its installments must be added first;
    // loadTotalInstall fills it.
    if (asset.type != Asset::kTypeCredit)
        balance = balanceText(asset.money);
    remark = asset.remark.value_or(QString());
    // This is the stored money without installments. save adds their total before it compares old
    // and new.
    m_startBalance = asset.money;
    if (asset.currency && !asset.currency->isEmpty())
        currency = *asset.currency;
    incount = asset.incount == 1;
    if (asset.creditInfo) {
        const CreditInfo& credit = *asset.creditInfo;
        stateDay = credit.statedate.value_or(-1);
        payDate = credit.paydate2;
        statein = credit.statein == 1;
        m_limit = credit.limit;
        // A sharing card is shown through the card that owns the limit, so its own limit is
        // dropped. If that card can't be read, the stored limit stays; save writes -1 for sharing
        // cards, and -1 doesn't pass its limit check.
        if (credit.shareid && *credit.shareid >= 0) {
            const DbResult<std::optional<Asset>> owner = AssetDao().findById(*credit.shareid);
            if (owner.ok() && owner.value()) {
                m_shared = owner.value();
                m_limit.reset();
            }
        }
    }
}

QString SubmitAssetForm::installmentDebtRefusal()
{
    return S::installment_debt_refusal();
}

QString SubmitAssetForm::balanceText(double value)
{
    const double rounded = Decimal::add(value, 0);
    // Whole amounts take the integer path: 1200.0 becomes "1200", while 12.5 becomes "12.50".
    if (rounded == std::floor(rounded))
        return QString::number(qint64(rounded));
    return QString::number(rounded, 'f', 2);
}

QString SubmitAssetForm::title() const
{
    if (isEdit())
        return S::asset_submit_edit();
    return S::asset_submit_create() + QLatin1Char('-') + m_type.name.value_or(QString());
}

void SubmitAssetForm::setAssetType(const AssetType& type, const std::optional<Bank>& bank)
{
    m_type = type;
    m_bank = bank;
    // A picked bank stops initAssetType from replacing the choice with the account's old type and
    // bank when it runs afterwards.
    m_bankPicked = bank.has_value();
    emit changed();
}

QString SubmitAssetForm::typeText() const
{
    if (m_bank && !m_bank->name.isEmpty())
        return m_bank->name;
    if (m_type.name && !m_type.name->isEmpty())
        return *m_type.name;
    return AssetType::getTypeName(m_type.type.value_or(-1));
}

QString SubmitAssetForm::typeIcon() const
{
    // A chosen bank hides the type's icon even when the bank has none; the edited account's icon
    // is then the next candidate.
    QString icon = m_bank ? m_bank->icon.value_or(QString()) : m_type.icon.value_or(QString());
    if (icon.isEmpty() && m_edit)
        icon = m_edit->icon.value_or(QString());
    return icon;
}

void SubmitAssetForm::setCreditLimit(double limit)
{
    m_limit = limit;
    m_shared.reset();
    emit changed();
}

void SubmitAssetForm::setSharedAsset(const Asset& picked)
{
    // The limit goes before the lookup, so a failed lookup leaves neither a limit nor a shared
    // card, and save refuses a credit card in that state.
    m_limit.reset();
    const bool sharesOther = picked.creditInfo && picked.creditInfo->isSharedLimit();
    if (!sharesOther) {
        m_shared = picked;
    } else {
        // Every sharing card points at the card that owns the limit.
        const DbResult<std::optional<Asset>> owner = AssetDao().findById(*picked.creditInfo->shareid);
        m_shared = owner.ok() ? owner.value() : std::nullopt;
    }
    emit changed();
}

void SubmitAssetForm::initAssetType()
{
    if (!m_edit || m_bankPicked)
        return;
    const DbResult<QList<AssetTypeWrapper>> catalogue = AssetTypeDao().listAll();
    if (!catalogue.ok())
        return;
    std::optional<AssetType> entry;
    for (const AssetTypeWrapper& w : catalogue.value()) {
        // Type and sub type must both match, and the first entry that does is taken.
        if (w.type && w.type->type == m_edit->type && w.type->stype == m_edit->stype) {
            entry = w.type;
            break;
        }
    }
    if (!entry)
        return;
    const QString icon = m_edit->icon.value_or(QString());
    if (entry->needBank() && !icon.isEmpty()) {
        // The account is matched to its bank by icon, with the first hit winning. Type and bank
        // are set together: without a match the method leaves both as they were.
        const DbResult<QList<Bank>> banks = BankDao().listAll({QStringLiteral("icon")}, {icon});
        if (!banks.ok() || banks.value().isEmpty())
            return;
        m_type = *entry;
        m_bank = banks.value().first();
    } else {
        m_type = *entry;
    }
    emit changed();
}

void SubmitAssetForm::loadTotalInstall()
{
    if (!m_edit || m_edit->type != Asset::kTypeCredit)
        return;
    const DbResult<QList<Installment>> plans = InstallmentDao().listByAsset(formUserId(), m_edit->assetId);
    double sum = 0;
    if (plans.ok()) {
        for (const Installment& plan : plans.value()) {
            // A plan without the flag counts as included; finished plans and those flagged
            // otherwise add nothing.
            if (plan.inCount.value_or(1) != 1 || plan.status == Installment::kStatusDone)
                continue;
            sum = Decimal::add(sum, Decimal::add(plan.money, plan.fee));
        }
    } else {
        qWarning() << "installments of the card:" << plans.error();
    }
    // The total is kept negative, as a debt; the test for 0 avoids a negative zero. Plans of 1000
    // plus 20 and 500 plus 0 give -1520.
    m_installTotal = sum == 0 ? 0.0 : -sum;
    // This overwrites the balance field, so it has to run before the user types there. With money
    // at -300 and a total of -1520 the field shows -1820.
    balance = balanceText(Decimal::add(*m_installTotal, m_edit->money));
    emit changed();
}

void SubmitAssetForm::checkSharedByOthers()
{
    if (!m_edit || m_edit->type != Asset::kTypeCredit)
        return;
    const DbResult<QList<Asset>> cards = AssetDao().listAll(
        {QStringLiteral("userid"), QStringLiteral("type")}, {formUserId(), Asset::kTypeCredit});
    if (!cards.ok())
        return;
    bool shared = false;
    for (const Asset& card : cards.value())
        shared = shared || (card.creditInfo && card.creditInfo->shareid == m_edit->assetId);
    // The signal goes out only when the answer differs from the one already held.
    if (shared != m_sharedByOthers) {
        m_sharedByOthers = shared;
        emit changed();
    }
}

void SubmitAssetForm::setBusy(bool on)
{
    // Repeated calls with the same value emit nothing, so several exits may clear the flag without
    // extra signals.
    if (m_busy == on)
        return;
    m_busy = on;
    emit busyChanged(on);
}

void SubmitAssetForm::refuse(const QString& message, bool focusName)
{
    if (focusName && hooks.focusName)
        hooks.focusName();
    toast(message);
    setBusy(false);
}

void SubmitAssetForm::save()
{
    if (m_busy)
        return;
    // The flag is set before the checks and stays on while the correction page is open, so a
    // second press of Save returns at once.
    setBusy(true);
    const QString newName = name.trimmed();
    if (newName.isEmpty()) {
        refuse(S::alert_no_name(), true);
        return;
    }
    if (newName.size() > kNameMax) {
        refuse(S::alert_name_to_large_x_prefix() + QString::number(kNameMax) +
                   S::alert_name_to_large_x_suffix(),
               true);
        return;
    }
    double amount = ZVMoneyFormatter::string2Double(balance);
    if (isCredit()) {
        // Written as a negated comparison so that a missing, zero or negative limit is refused,
        // and a NaN as well.
        if (!(m_limit.value_or(-1) > 0) && !m_shared) {
            refuse(S::asset_limit_not_set());
            return;
        }
        // With installments of -1520, a typed -1000 is refused since it claims less debt than they
        // owe. Zero and positive balances pass.
        if (m_installTotal && *m_installTotal != 0 && amount < 0 && amount > *m_installTotal) {
            refuse(installmentDebtRefusal());
            return;
        }
        // Back to the record's own money: a typed -1820 less -1520 leaves -300.
        amount = Decimal::sub(amount, m_installTotal.value_or(0));
    }

    Asset record = m_edit ? *m_edit : Asset(formUserId());
    if (isCredit()) {
        // Starting from the existing credit data keeps the fields this form doesn't edit.
        CreditInfo credit = record.creditInfo.value_or(CreditInfo());
        if (!record.creditInfo)
            credit.statein = 0;
        credit.limit = m_shared ? -1 : m_limit.value_or(-1);
        credit.paydate2 = payDate;
        credit.statedate = stateDay;
        credit.statein = statein ? 1 : 0;
        credit.sharedOwner = m_shared ? std::make_shared<const Asset>(*m_shared) : nullptr;
        credit.shareid = m_shared ? std::optional<qint64>(m_shared->assetId) : std::nullopt;
        record.creditInfo = credit;
    } else {
        // An account changed from a card to another type loses its credit data.
        record.creditInfo.reset();
    }

    if (m_edit) {
        // Both sides include the installments, so the correction page gets the totals the user
        // sees, such as -1820, rather than the bare -300.
        const double oldTotal = Decimal::add(m_startBalance, m_installTotal.value_or(0));
        const double newTotal = Decimal::add(amount, m_installTotal.value_or(0));
        if (oldTotal != newTotal) {
            const DbResult<int> unsynced = BillDao().getUnSyncCount(formUserId());
            // A failed count is treated like unsynced bills: the balance change stops here.
            if (!unsynced.ok() || unsynced.value() > 0) {
                if (hooks.showUnsyncedDialog)
                    hooks.showUnsyncedDialog();
                setBusy(false);
                return;
            }
            if (!hooks.openDiffPage) {
                setBusy(false);
                return;
            }
            QPointer<SubmitAssetForm> self(this);
            // Both lambdas share this flag, which outlives the call. Once an answer is in, submit
            // has taken over the busy flag and closing the page must not clear it.
            auto answered = std::make_shared<bool>(false);
            QObject* page = hooks.openDiffPage(
                [self, answered, record, amount](const std::optional<AssetDiffParams>& params) {
                    *answered = true;
                    if (self)
                        self->submit(record, params, amount);
                },
                newTotal, oldTotal);
            // Without a page no destroyed signal will come, so the busy flag has to be cleared
            // here.
            if (!page) {
                setBusy(false);
                return;
            }
            connect(page, &QObject::destroyed, this, [this, answered] {
                if (!*answered)
                    setBusy(false);
            });
            return;
        }
    }
    submit(record, std::nullopt, amount);
}

void SubmitAssetForm::submit(Asset record, std::optional<AssetDiffParams> diff, double newAmount)
{
    const QString newName = name.trimmed();
    // The name, old name and old money are read before the record is overwritten below; the log
    // and the server step need the earlier values.
    const bool nameChanged = m_edit && newName != record.name;
    const QString oldName = record.name;
    const double oldMoney = record.money;
    record.name = newName;
    record.money = newAmount;
    record.incount = incount ? 1 : 0;
    if (UserApiConfigs::isMultiCurrencyOpen())
        record.currency = currency;
    else if (!m_edit)
        record.currency.reset();
    // With multi-currency off an edited account keeps its own currency.

    AssetExtra extra = record.extra.value_or(AssetExtra());
    // A bank supplies the look when the type needs one or is the coin sub type; otherwise the type
    // does, except for an edited coin account without a picked bank.
    if (needBank() && m_bank) {
        record.icon = m_bank->icon;
        record.color = m_bank->c;
        extra.bank = m_bank->name;
    } else if (m_type.stype == kCoinSubType && m_bank) {
        record.icon = m_bank->icon;
        record.color = m_bank->c;
    } else if (m_type.stype == kCoinSubType && m_edit && m_edit->stype == kCoinSubType) {
        // An edited coin account keeps its picked icon.
    } else {
        record.icon = m_type.icon;
        record.color = m_type.c;
    }
    record.extra = extra;
    if (m_type.type)
        record.type = *m_type.type;
    if (m_type.stype)
        record.stype = *m_type.stype;
    record.remark = remark.trimmed();

    const UserLog log = UserLog::newAssetDiffLog(record, oldMoney, newAmount, diff.has_value());
    QPointer<SubmitAssetForm> self(this);
    // The values are passed as parameters, not captures: a coroutine copies its parameters into
    // its frame, while the lambda object and its captures are gone once this statement ends.
    startTask([](QPointer<SubmitAssetForm> self, SubmitAssetCommonState* submitState, Asset record,
                 std::optional<AssetDiffParams> diff, bool nameChanged, QString oldName,
                 UserLog log) -> QCoro::Task<void> {
        QPointer<SubmitAssetCommonState> state(submitState);
        if (!state)
            co_return;
        QCoro::Task<bool> task = state->submitAsset(record, diff, nameChanged, oldName, log);
        const bool saved = co_await std::move(task);
        // The form may have been destroyed during the wait, hence the guard. After a successful
        // save the busy flag stays on.
        if (self && !saved)
            self->setBusy(false);
    }(self, m_submit, record, diff, nameChanged, oldName, log));
}

} // namespace zv
