/*
 * Turns the editor's entry into a stored bill. Each save passes through onSave, which checks the
 * amounts and branches by type; both branches check the choices made, fill a copy of the record
 * through handleBillData and write it together with the account balances in one transaction.
 * finishSave then either explains the failure or updates the edited record, announces the balances
 * and moves on to afterSaveBill, which starts a push, sends the event and closes the page or
 * resets it for another bill. The saving and closing flags keep a second save from starting in
 * between.
 */
#include "ui/bill/submit/submit_bill_presenter.h"

#include "core/clock.h"
#include "core/decimal.h"
#include "core/event_bus.h"
#include "core/shared_functions.h"
#include "core/toast.h"
#include "core/user_api_configs.h"
#include "db/bill_balance_step.h"
#include "db/asset_dao.h"
#include "db/bill_dao.h"
#include "db/db_provider.h"
#include "db/db_transaction.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "net/catcher/start_task.h"
#include "net/sync/data_syncer_v2.h"
#include "ui/bill/submit/calculate_panel_state.h"
#include "ui/bill/submit/submit_bill_page_state.h"

#include <QDebug>
#include <cmath>
#include <initializer_list>
#include <variant>

namespace zv {

namespace {

/// Clears the flag when the save ends, however it ends.
class SavingGuard final
{
public:
    // Holds the flag by reference, so the flag must outlive the guard; onSave passes a member of
    // the presenter.
    explicit SavingGuard(bool& flag) : m_flag(flag) { m_flag = true; }
    ~SavingGuard() { m_flag = false; }
    Q_DISABLE_COPY_MOVE(SavingGuard)

private:
    bool& m_flag;
};

// A repayment is entered and stored like a transfer, with an out and an in account, so the two
// share one save path.
bool isTransferType(int type)
{
    return type == Bill::kTransfer || type == Bill::kCreditRepay;
}

bool isSpendOrBaoxiao(int type)
{
    return type == Bill::kSpend || type == Bill::kBaoxiao;
}

/// Why a write did not happen.
enum class WriteFailure
{
    Other,
    /// An account of the bill is no longer in the database.
    AccountDeleted,
};

/// Whether every account the bill names (ids above 0) is still stored.
DbResult<bool> accountsExist(std::initializer_list<std::optional<qint64>> ids)
{
    const AssetDao dao;
    for (const std::optional<qint64>& id : ids) {
        // No id, or one of 0 or below, means that no account was chosen. Such a bill is valid, so
        // it passes without a lookup.
        if (!id || *id <= 0)
            continue;
        const DbResult<std::optional<Asset>> found = dao.findById(id);
        // An unreadable database is kept apart from a missing row: the first is an error, the
        // second a plain false. Otherwise a read failure would be reported to the user as a
        // deleted account.
        if (!found)
            return DbError{found.error()};
        if (!found.value())
            return false;
    }
    return true;
}

using WriteOutcome = std::variant<BillBalanceStep::Outcome, WriteFailure>;

std::optional<BillBalanceStep::Outcome> outcomeOf(const WriteOutcome& outcome)
{
    // Both kinds of failure become none here, so callers that treat a deleted account differently
    // must ask accountDeleted first.
    if (const auto* done = std::get_if<BillBalanceStep::Outcome>(&outcome))
        return *done;
    return std::nullopt;
}

bool accountDeleted(const WriteOutcome& outcome)
{
    const auto* failure = std::get_if<WriteFailure>(&outcome);
    return failure && *failure == WriteFailure::AccountDeleted;
}

/// Writes the bill and runs the balance step in one transaction; the
/// outcome is announced only after the commit.
template <typename Step>
WriteOutcome writeWithBalance(const Bill& bill, std::initializer_list<std::optional<qint64>> accounts, Step step)
{
    // The early returns below all come before the commit, so a caller that gets a WriteFailure
    // must not announce anything or touch the edited record.
    const DbResult<QSqlDatabase> db = DBProvider::db().database();
    if (!db) {
        qWarning() << "bill editor: no database:" << db.error();
        return WriteFailure::Other;
    }
    DbTransaction transaction(db.value());
    if (!transaction.isActive()) {
        qWarning() << "bill editor: no transaction:" << transaction.error();
        return WriteFailure::Other;
    }
    // Inside the transaction, so that the accounts checked are the ones written to.
    const DbResult<bool> present = accountsExist(accounts);
    if (!present) {
        qWarning() << "bill editor: accounts not read:" << present.error();
        return WriteFailure::Other;
    }
    if (!present.value())
        return WriteFailure::AccountDeleted;
    const DbResult<bool> written = BillDao().insertOrReplace(bill);
    // A false result without an error counts as a failure too, and then there is no error text to
    // log.
    if (!written || !written.value()) {
        qWarning() << "bill editor: bill not written:" << (written ? QString() : written.error());
        return WriteFailure::Other;
    }
    // The step runs after the bill is written and inside the same transaction, so a bill is not
    // committed without its balance changes.
    DbResult<BillBalanceStep::Outcome> outcome = step();
    if (!outcome) {
        qWarning() << "bill editor: balances not written:" << outcome.error();
        return WriteFailure::Other;
    }
    if (const DbResult<void> committed = transaction.commit(); !committed) {
        qWarning() << "bill editor: commit failed:" << committed.error();
        return WriteFailure::Other;
    }
    return outcome.value();
}

} // namespace

// Pushing is held as a function and is by default a started sync task, so a save does not call the
// syncer directly.
SubmitBillPresenter::SubmitBillPresenter(SubmitBillPageState& state, View view, QObject* parent)
    : QObject(parent), m_state(state), m_view(std::move(view)),
      m_push([] { startTask(DataSyncerV2::instance().startPush()); })
{
}

double SubmitBillPresenter::getTotalMoney() const
{
    // Computed from the entry's text at each call, so a save uses what the entry holds at that
    // moment.
    return CalculatePanelState::calculateValue(m_state.entry().money());
}

double SubmitBillPresenter::getFeeOrCoupon() const
{
    // Folds two texts into one signed number: fee "2" gives 2, coupon "3" gives -3, and neither
    // gives 0. The fee is looked at first and wins if both are above zero.
    const double fee = CalculatePanelState::calculateValue(m_state.entry().feeValue());
    if (fee > 0)
        return fee;
    const double coupon = CalculatePanelState::calculateValue(m_state.entry().couponValue());
    if (coupon > 0)
        return -coupon;
    return 0;
}

std::optional<CurrencyExtra> SubmitBillPresenter::getCurrencyExtra() const
{
    const BillEditorState& entry = m_state.entry();
    const std::optional<Asset> account = entry.getChooseAsset(entry.billType());
    const std::optional<CurrencyValues>& values = entry.currencyValues();
    return CurrencyValues::getCurrencyExtra(entry.billType(), account ? &*account : nullptr,
                                            values ? &*values : nullptr, UserApiConfigs::getBaseCurrency());
}

QStringList SubmitBillPresenter::getFinalImages() const
{
    QStringList keys;
    for (const FileItemPtr& item : m_state.imageItems()) {
        if (item)
            keys.append(item->fileKey);
    }
    return keys;
}

bool SubmitBillPresenter::onSave(bool isMore)
{
    // The first flag stops a save from starting inside another; the second stops a further one
    // once the page has been told to close, which would store the bill twice.
    if (m_saving || m_closing)
        return false;
    SavingGuard guard(m_saving);
    const int type = m_state.entry().billType();
    // Written as a negated comparison so that a value that is not a number is refused along with
    // zero and negative amounts.
    if (!(getTotalMoney() > 0)) {
        toastError(isTransferType(type) ? S::editor_transfer_amount_required() : S::alert_no_money());
        return false;
    }
    // Amounts that did not come from the keypad (a stored, synced or imported
    // bill) are shown as they are but saved only within the keypad's limits.
    if (!CalculatePanelState::withinLimits(getTotalMoney()) || !CalculatePanelState::withinLimits(std::abs(getFeeOrCoupon()))) {
        toast(S::calculator_two_long_number());
        return false;
    }
    if (type == Bill::kSpend || type == Bill::kIncome || type == Bill::kBaoxiao)
        return onSaveSpendOrIncome(type, isMore);
    if (isTransferType(type))
        return onSaveTransfer(isMore);
    toastError(S::editor_unsupported_bill_type());
    return false;
}

bool SubmitBillPresenter::checkCurrency() const
{
    const BillEditorState& entry = m_state.entry();
    const std::optional<Asset> account = entry.getChooseAsset(entry.billType());
    const std::optional<Asset>& inAsset = entry.inAsset();
    const std::optional<CurrencyValues>& values = entry.currencyValues();
    // When the amounts still need converting, this asks for a currency and returns false. The save
    // ends there and does not resume by itself: the user has to press save again.
    if (!CurrencyValues::needConvert(entry.billType(), account ? &*account : nullptr,
                                     inAsset ? &*inAsset : nullptr, values ? &*values : nullptr))
        return true;
    if (m_view.chooseCurrency) {
        // Left empty without an account, so nothing is preselected; an account without a currency
        // of its own suggests the base currency.
        std::optional<QString> currency;
        if (account)
            currency = account->currency ? *account->currency : UserApiConfigs::getBaseCurrency();
        m_view.chooseCurrency(currency);
    }
    return false;
}

bool SubmitBillPresenter::checkFeeOrCoupon(double v, double total) const
{
    // A fee or coupon may equal the total but not exceed it: with a total of 10, a coupon of 10
    // passes and one of 10.5 is refused.
    if (v > 0 && v > total) {
        toast(S::bill_fee_can_not_than_total_money());
        return false;
    }
    if (v < 0 && std::abs(v) > total) {
        toast(S::bill_coupon_can_not_than_total_money());
        return false;
    }
    return true;
}

// Fills in the fields both save paths share. The caller passes a copy and adds the category or the
// accounts afterwards. The sign of `v` tells a fee from a coupon.
void SubmitBillPresenter::handleBillData(Bill& bill, bool isEdit, double v, double total,
                                         const std::optional<CurrencyExtra>& extra) const
{
    const BillEditorState& entry = m_state.entry();
    const int currentType = entry.billType();
    const qint64 now = Clock::instance().nowSec();
    if (isEdit) {
        // An edited bill may move between spending and reimbursable spending, or take a transfer
        // type. In other cases it keeps its stored type, so an edited income stays an income.
        if ((isSpendOrBaoxiao(bill.type) && isSpendOrBaoxiao(currentType)) || isTransferType(currentType))
            bill.type = currentType;
    } else {
        // Id, owner and creation time are set for a new bill alone. An edited one keeps its id, so
        // insertOrReplace overwrites its row and adds no second one.
        bill.id = generateId();
        bill.userid = AccountManager::instance().userId();
        bill.type = currentType;
        bill.createtime = now;
    }
    bill.updatetime = now;
    bill.bookId = entry.selectBook().bookid;
    const QString remark = m_view.remark ? m_view.remark().trimmed() : QString();
    // A remark of nothing but blanks is trimmed to empty and stored as none.
    bill.remark = remark.isEmpty() ? std::nullopt : std::optional<QString>(remark);
    // The stored amount is net of either kind: a total of 100 with a fee of 2 gives 98, and with a
    // coupon of 5 (`v` is -5) gives 95.
    bill.money = v != 0 ? Decimal::sub(total, std::abs(v)) : total;
    const std::optional<Asset> account = entry.getChooseAsset(currentType);
    // If the conversion target is the account's own currency, the converted value replaces the
    // figure above, so the bill's amount is in the currency of the account: 10 entered and
    // converted to 72 is stored as 72.
    if (extra && account) {
        const QString accountCurrency = account->currency.value_or(UserApiConfigs::getBaseCurrency());
        if (extra->targetSymbol && accountCurrency == *extra->targetSymbol)
            bill.money = extra->targetValue;
    }
    bill.setCurrencyExtra(extra);
    bill.status = Bill::kStatusChanged;
    const QDateTime date = entry.date().isValid() ? entry.date() : Clock::instance().now();
    bill.time = date.toSecsSinceEpoch();
    const QStringList images = getFinalImages();
    bill.images = images.isEmpty() ? std::nullopt : std::optional<QStringList>(images);
    bill.setFlag(entry.billFlag());
    bill.setFeeOrCoupon(v);
}

bool SubmitBillPresenter::onSaveSpendOrIncome(int type, bool isMore)
{
    BillEditorState& entry = m_state.entry();
    // Looked up by book and type together, so a category picked for spending does not serve an
    // income.
    const std::optional<Category> category = entry.chooseCategory(entry.selectBook().bookid, type);
    if (!category) {
        toastError(S::editor_choose_category());
        return false;
    }
    if (!checkCurrency())
        return false;
    Bill* edited = m_state.editBillRecord();
    // Kept because handleBillData puts the new amount into the bill, while the balance step needs
    // the amount before and after.
    const double oldMoney = edited ? edited->money : 0;
    const double total = getTotalMoney();
    const double v = getFeeOrCoupon();
    if (!checkFeeOrCoupon(v, total))
        return false;

    // The record changes only once it is written: a failed write keeps the
    // edited bill as it was.
    Bill bill = edited ? *edited : Bill();
    const bool canChangeAsset = !(edited && edited->hasBaoxiaoedCompat());
    handleBillData(bill, edited != nullptr, v, total, getCurrencyExtra());
    bill.cateid = category->id;
    bill.category = std::make_shared<const Category>(*category);
    // The category's own book takes precedence over the selected one, so a bill does not land in a
    // different book from its category.
    bill.bookId = category->bookId.value_or(bill.bookId);
    const std::optional<Asset> account = entry.getChooseAsset(type);
    if (account)
        bill.setAsset(account->assetId, account->name);
    else
        bill.setAsset(-1, std::nullopt);

    const std::optional<Asset>& initAsset = m_state.initAsset();
    // The account loaded when the page opened, which the balance step gets beside the one chosen
    // now.
    const std::optional<qint64> initId = initAsset ? std::optional<qint64>(initAsset->assetId) : std::nullopt;
    const std::optional<qint64> chosenId = account ? std::optional<qint64>(account->assetId) : std::nullopt;
    const bool isEdit = edited != nullptr;
    // The lambda captures locals by reference, which holds because writeWithBalance runs it before
    // returning and does not keep it.
    const auto outcome = writeWithBalance(bill, {chosenId}, [&] {
        return BillBalanceStep::forSpendOrIncome(bill, isEdit, canChangeAsset, initId, chosenId, oldMoney);
    });
    if (accountDeleted(outcome)) {
        toastError(S::storage_account_deleted());
        // The choice falls back to none, so the chip asks for an account again.
        entry.changeAsset(type, std::nullopt);
        return false;
    }
    return finishSave(isMore, edited, bill, outcomeOf(outcome));
}

bool SubmitBillPresenter::onSaveTransfer(bool isMore)
{
    BillEditorState& entry = m_state.entry();
    const std::optional<Asset> out = entry.getChooseAsset(entry.billType());
    if (!out) {
        toast(S::error_no_transfer_out_asset());
        return false;
    }
    const std::optional<Asset> in = entry.inAsset();
    if (!in) {
        toast(S::error_no_transfer_in_asset());
        return false;
    }
    // Compared by id: names need not differ between accounts.
    if (in->assetId == out->assetId) {
        toast(S::transfer_asset_can_not_same());
        return false;
    }
    if (!checkCurrency())
        return false;
    const double total = getTotalMoney();
    const double v = getFeeOrCoupon();
    if (!checkFeeOrCoupon(v, total))
        return false;

    Bill* edited = m_state.editBillRecord();
    // A snapshot of the stored transfer taken before the new values are filled in, so the balance
    // step has both versions. For a new bill it keeps its defaults.
    BillBalanceStep::OldTransfer old;
    if (edited) {
        old.fromId = edited->fromid;
        old.targetId = edited->targetid;
        old.money = edited->money;
        old.feeOrCoupon = edited->extra ? edited->extra->transfee : 0;
        old.extra = edited->extra ? edited->extra->curr : std::nullopt;
    }
    Bill bill = edited ? *edited : Bill();
    handleBillData(bill, edited != nullptr, v, total, getCurrencyExtra());
    bill.setTransfer(out->assetId, out->name, in->assetId, in->name);

    const bool isEdit = edited != nullptr;
    const auto outcome = writeWithBalance(bill, {out->assetId, in->assetId}, [&] {
        return BillBalanceStep::forTransfer(bill, isEdit, out->assetId, in->assetId, old);
    });
    if (accountDeleted(outcome)) {
        toastError(S::storage_account_deleted());
        // The failure does not say which account is gone, so both are looked up again and only a
        // confirmed missing one is cleared. A lookup that fails leaves the choice alone.
        const AssetDao dao;
        if (const auto found = dao.findById(out->assetId); found && !found.value())
            entry.changeAsset(entry.billType(), std::nullopt);
        if (const auto found = dao.findById(in->assetId); found && !found.value())
            entry.setInAsset(std::nullopt);
        return false;
    }
    return finishSave(isMore, edited, bill, outcomeOf(outcome));
}

bool SubmitBillPresenter::finishSave(bool isMore, Bill* edited, const Bill& bill,
                                     const std::optional<BillBalanceStep::Outcome>& outcome)
{
    // The database states are asked from the most specific cause down, with a general message if
    // none applies. The entry is untouched, so the user can try again.
    if (!outcome) {
        // Told why, so that a save that cannot happen never looks like a glitch.
        if (DBProvider::db().isDamaged())
            toastError(S::storage_save_damaged());
        else if (DBProvider::db().isReadOnly())
            toastError(S::storage_save_read_only());
        else if (DBProvider::db().isBusy())
            toastError(S::storage_save_busy());
        else
            toastError(S::common_error_failed());
        return false;
    }
    // The record owned by the page state changes here, after the commit and before anyone is told
    // about the save.
    if (edited)
        *edited = bill;
    BillBalanceStep::announce(*outcome);
    // `edited` points into the page state, and "again" clears that record inside this call, so the
    // pointer must not be used afterwards.
    afterSaveBill(isMore, bill, edited != nullptr);
    return true;
}

void SubmitBillPresenter::afterSaveBill(bool isMore, const Bill& bill, bool wasEdit)
{
    // Reached after the commit, so the push and the event's receivers find the bill already
    // stored.
    if (m_push)
        m_push();
    EventBus::eventBus().sendEvent(wasEdit ? QStringLiteral("bill.edit") : QStringLiteral("bill.add"),
                                   QVariant::fromValue(bill));
    // With "again" the page stays open and m_closing stays false, so the next save is accepted.
    if (isMore) {
        resetAllState();
        toast(S::editor_record_saved());
        return;
    }
    // Set before the view is told, so a save key pressed while the page is closing is ignored.
    m_closing = true;
    if (m_view.close)
        m_view.close();
}

// Empties what belongs to the saved bill. Type, book, category and accounts are not touched, so
// the next bill starts with the same choices.
void SubmitBillPresenter::resetAllState()
{
    BillEditorState& entry = m_state.entry();
    // Without this the next save would still count as an edit and overwrite the bill just stored.
    m_state.forgetEditBill();
    entry.setMoney(QStringLiteral("0"));
    entry.setFeeValue(QStringLiteral("0"));
    entry.setCouponValue(QStringLiteral("0"));
    const QDateTime date = entry.date().isValid() ? entry.date() : Clock::instance().now();
    // The next bill gets a time one second later, 12:00:00 becoming 12:00:01, so two bills entered
    // in a row do not share the same time.
    entry.setDate(date.addSecs(1));
    if (m_view.clearRemark)
        m_view.clearRemark();
    if (m_view.clearImages)
        m_view.clearImages();
    m_state.clearImageItems();
    // Told even when already closed, so that the panel follows.
    entry.setImageCheck(true);
    entry.setImageCheck(false);
    entry.refreshCurrency(std::nullopt);
    // The keypad keeps its own text, so it has to be reset apart from the entry's amount.
    m_state.updateCalculateValue(QStringLiteral("0"));
}

} // namespace zv
