/*
 * Carries the bill editor from its opening arguments to the save key and keeps the state its
 * widgets share. First start fills the entry, reads the switches, builds the tabs and loads the
 * initial account; afterFirstFrame must follow, adding the book, the currency values and the
 * starting texts. From then on keypad text comes in through onKeypadInput and is replaced through
 * updateCalculateValue, with the fee and coupon checks deciding which field an edit belongs to.
 * Saving itself is handed to an installed handler.
 */
#include "ui/bill/submit/submit_bill_page_state.h"

#include "core/clock.h"
#include "core/date_utils.h"
#include "core/format_money.h"
#include "core/toast.h"
#include "core/user_api_configs.h"
#include "db/asset_dao.h"
#include "db/bill_dao.h"
#include "db/book_dao.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "net/book_manager.h"

#include <QDebug>

namespace zv {

SubmitBillPageState::SubmitBillPageState(SubmitBillArgs args, QObject* parent)
    : QObject(parent), m_args(std::move(args)), m_entry(this)
{
}

// Grouping stays off because this text is not just shown: the presenter later computes the amount
// from the entry's text.
QString SubmitBillPageState::startText(double value)
{
    MoneyFormatOptions options;
    options.withThousands = false;
    return formatMoney(value, options);
}

QString SubmitBillPageState::printDate(const QDateTime& date, bool withTime)
{
    // Calendar days are compared, not elapsed hours, and the near days are tested before the year.
    // On 1 January, 31 December therefore still reads "yesterday" although its year differs. A
    // future day matches none of the three words and takes one of the date forms.
    const QDate today = Clock::instance().now().date();
    const QDate day = date.date();
    QString text;
    if (day == today)
        text = S::editor_date_today();
    else if (day == today.addDays(-1))
        text = S::editor_date_yesterday();
    else if (day == today.addDays(-2))
        text = S::editor_date_day_before();
    else if (day.year() == today.year())
        text = time2ShortDate(date.toSecsSinceEpoch());
    else
        text = format2Date(date);
    if (withTime) {
        const QTime t = date.time();
        text += QLatin1Char(' ') + twoDigits(t.hour()) + QLatin1Char(':') + twoDigits(t.minute());
    }
    return text;
}

bool SubmitBillPageState::canChangeAsset() const
{
    return !(m_args.editBill && m_args.editBill->hasBaoxiaoedCompat());
}

void SubmitBillPageState::loadAssetByChooseCategory(const std::optional<Category>& category)
{
    // An account the user or the opening arguments settled on must not be replaced by a
    // suggestion, and neither must that of an edited bill.
    if (!category || m_explicitAsset || isEdit() || !showAsset())
        return;
    const DbResult<qint64> lastId =
        BillDao().findLastBillByCategory(AccountManager::instance().userId(), *category);
    // A failed query keeps the account already set. A query that finds no account goes on with an
    // empty one, which clears the suggestion left by the category picked before.
    if (!lastId.ok()) {
        qWarning() << "bill editor: the category's last account could not be read:" << lastId.error();
        return;
    }
    std::optional<Asset> asset;
    if (lastId.value() > 0) {
        const DbResult<std::optional<Asset>> row = AssetDao().findById(lastId.value());
        if (row.ok() && row.value() && row.value()->status != Asset::kStatusHidden)
            asset = *row.value();
    }
    // Categories other than income ones store their account under spending, so this follows the
    // category and not the entry's current type.
    const int type = category->type == Bill::kIncome ? Bill::kIncome : Bill::kSpend;
    // The explicit mark stays unset, so picking another category may suggest another account.
    onSetAsset(type, asset);
}

void SubmitBillPageState::switchTransfee()
{
    if (m_entry.feeCheck()) {
        updateCalculateValue(m_entry.feeValue());
        m_entry.setCouponCheck(false);
    } else {
        closeFee();
    }
}

void SubmitBillPageState::switchCoupon()
{
    if (m_entry.couponCheck()) {
        updateCalculateValue(m_entry.couponValue());
        m_entry.setFeeCheck(false);
    } else {
        closeCoupon();
    }
}

void SubmitBillPageState::closeFee()
{
    // Cleared before the keypad text is replaced: if the keypad reports the new text back through
    // onKeypadInput, the amount must not be stored as the fee.
    m_entry.setFeeCheck(false);
    updateCalculateValue(m_entry.money());
}

void SubmitBillPageState::closeCoupon()
{
    // The same order as in closeFee, here so that the amount is not taken for a coupon.
    m_entry.setCouponCheck(false);
    updateCalculateValue(m_entry.money());
}

void SubmitBillPageState::hideTransfeeLayout()
{
    // Remembered before the checks are cleared. With neither on, the keypad already holds the
    // amount, and its text is left as the user typed it.
    const bool wasOn = m_entry.feeCheck() || m_entry.couponCheck();
    m_entry.setCouponCheck(false);
    m_entry.setFeeCheck(false);
    if (wasOn)
        updateCalculateValue(m_entry.money());
}

bool SubmitBillPageState::showAsset() const
{
    return AccountManager::instance().isLogin() && m_switches.assetOpen;
}

// The order matters. The bill type and the switches must be set before setupTabsAndPages, which
// reads both, and the initial account comes last because it is set for the type the entry ended up
// with.
void SubmitBillPageState::start()
{
    int type = m_args.initType;
    std::optional<QDateTime> billTime = m_args.billTime;
    // An edited bill's own type, time and book win over the starting values in the arguments.
    if (const auto& bill = m_args.editBill) {
        type = bill->type;
        m_remark = bill->remark.value_or(QString());
        m_startTotal = bill->getBillTotalMoney();
        // One signed number holds both: above zero it is a fee, below zero a coupon.
        // afterFirstFrame splits it again.
        m_startFeeOrCoupon = bill->extra ? bill->extra->transfee : 0;
        billTime = QDateTime::fromSecsSinceEpoch(bill->time);
        m_bookId = bill->bookId;
        if (bill->images) {
            for (const QString& name : *bill->images) {
                auto item = std::make_shared<FileItem>();
                item->fileKey = name;
                item->type = FileItem::TYPE_IMAGE;
                item->status = FileItem::STATUS_NONE;
                item->percent = 0;
                m_imageItems.append(item);
            }
        }
    } else {
        m_bookId = BookManager::instance().getCurrentBookId();
    }
    m_entry.setBillType(type, false);
    m_entry.setDate(billTime.value_or(Clock::instance().now()));
    m_entry.setImageCheck(false);
    m_entry.setBillFlag(m_args.editBill && m_args.editBill->extra ? m_args.editBill->extra->flag : 0);

    m_switches.couponOpen = UserApiConfigs::isCouponOpen();
    m_switches.flagOpen = UserApiConfigs::isBillFlagOpen();
    m_switches.timeOpen = UserApiConfigs::isBillTimeOpen();
    // Accounts and images need a signed-in user, so both are forced off here whatever the
    // configuration says.
    if (AccountManager::instance().isLogin()) {
        m_switches.assetOpen = UserApiConfigs::isAssetOpen();
        m_switches.imageOpen = UserApiConfigs::isBillImageOpen();
        setupTabsAndPages();
        onConfigOpenAsset();
    } else {
        m_switches.assetOpen = false;
        m_switches.imageOpen = false;
        setupTabsAndPages();
    }
    m_started = true;
}

void SubmitBillPageState::setupTabsAndPages()
{
    if (const auto& bill = m_args.editBill) {
        if (bill->type == Bill::kIncome)
            m_tabTitles = {S::income()};
        else if (bill->type == Bill::kTransfer || bill->type == Bill::kCreditRepay)
            m_tabTitles = {S::tranfser_or_credit_huankuan()};
        else
            m_tabTitles = {S::spend()};
        // An edited bill has a single tab, so its page is at 0 whatever its type.
        m_firstIndex = 0;
        return;
    }
    m_tabTitles = {S::spend(), S::income()};
    // The transfer tab is left out when accounts are not shown, so the list has two or three
    // entries and the index of a transfer must be checked against its size.
    if (showAsset())
        m_tabTitles.append(S::tranfser());
    const int type = m_entry.billType();
    if (type == Bill::kIncome)
        m_firstIndex = 1;
    else if (type == Bill::kTransfer && m_tabTitles.size() > 2)
        m_firstIndex = 2;
    else
        m_firstIndex = 0;
    // Without a transfer tab a transfer cannot be entered: the bill starts
    // as a spending on the first tab.
    if (type == Bill::kTransfer && m_firstIndex == 0)
        m_entry.setBillType(Bill::kSpend, false);
}

int SubmitBillPageState::typeOfPage(int index) const
{
    if (m_args.editBill)
        return m_args.editBill->type;
    if (index == 1)
        return Bill::kIncome;
    if (index == 2)
        return Bill::kTransfer;
    return Bill::kSpend;
}

void SubmitBillPageState::onConfigOpenAsset()
{
    // Runs for a signed-in user even when accounts are switched off. Saving a spending or income
    // writes account id -1 if the entry has none, so skipping this would strip an edited bill of
    // its account.
    const int type = m_entry.billType();
    if (m_args.editBill && m_args.editBill->assetid > 0)
        loadInitAsset(m_args.editBill->assetid);
    else if (m_args.initAssetId && *m_args.initAssetId > 0 &&
             (type == Bill::kSpend || type == Bill::kIncome || type == Bill::kBaoxiao))
        loadInitAsset(*m_args.initAssetId);
}

void SubmitBillPageState::loadInitAsset(qint64 assetId)
{
    const DbResult<std::optional<Asset>> row = AssetDao().findById(assetId);
    if (!row.ok()) {
        qWarning() << "bill editor: the initial account could not be read:" << row.error();
        return;
    }
    if (!row.value())
        return;
    m_initAsset = *row.value();
    // Stops loadAssetByChooseCategory from replacing this account when a category is picked.
    m_explicitAsset = true;
    onSetAsset(m_entry.billType(), m_initAsset, true);
}

void SubmitBillPageState::loadInitBook()
{
    BookManager& books = BookManager::instance();
    const AccountManager& account = AccountManager::instance();
    // The current book is at hand without a database read, and signed out it is the one used
    // whatever book id the bill carries.
    if (!account.isLogin() || m_bookId == books.getCurrentBookId()) {
        m_entry.setSelectBook(books.currentBook());
        return;
    }
    // A bill of the local default book while another book is current: the
    // book table never holds that book, and keeping the current one would
    // move the bill out of it on save.
    if (m_bookId == Book::kDefaultBookId) {
        m_entry.setSelectBook(Book::newDefaultBook());
        return;
    }
    const BookDao dao;
    const DbResult<int> count = dao.totalCount(account.userId(), 1);
    if (!count.ok() || count.value() <= 1)
        return;
    const DbResult<std::optional<Book>> book = dao.findById(m_bookId);
    if (book.ok() && book.value())
        m_entry.setSelectBook(*book.value());
}

void SubmitBillPageState::afterFirstFrame()
{
    // The currency values go in before the amount text, because onKeypadInput updates converted
    // amounts only if the entry already has such values.
    loadInitBook();
    if (m_args.editBill)
        m_entry.refreshCurrency(CurrencyValues::fromBill(*m_args.editBill));
    // The signed start value becomes two texts without a sign: 2.5 gives fee "2.50" and coupon
    // "0.00", and -3 gives fee "0.00" and coupon "3.00".
    m_entry.setFeeValue(startText(m_startFeeOrCoupon > 0 ? m_startFeeOrCoupon : 0));
    m_entry.setCouponValue(startText(m_startFeeOrCoupon < 0 ? -m_startFeeOrCoupon : 0));
    const QString money = startText(m_startTotal);
    m_entry.setMoney(money);
    updateCalculateValue(money);
    m_ready = true;
}

bool SubmitBillPageState::onSetAsset(int type, const std::optional<Asset>& asset, bool isInit)
{
    // Checked before the entry is touched, so a refused account leaves the earlier choice in
    // place.
    if (asset && asset->userid != AccountManager::instance().userId()) {
        toast(S::editor_account_error());
        return false;
    }
    // The initial account goes to all three types, so it is still there after the user moves to
    // another tab.
    if (isInit) {
        m_entry.changeAsset(Bill::kSpend, asset);
        m_entry.changeAsset(Bill::kIncome, asset);
        m_entry.changeAsset(Bill::kTransfer, asset);
    } else {
        m_entry.changeAsset(type, asset);
    }
    // An account cannot be both ends of a transfer: if the new one is already the receiving
    // account, the receiving side is emptied.
    if (asset && m_entry.inAsset() && m_entry.inAsset()->assetId == asset->assetId)
        m_entry.setInAsset(std::nullopt);
    // At the start there is nothing to convert yet; afterFirstFrame brings in an edited bill's
    // currency values later.
    if (isInit)
        return true;
    // Works on a copy, which goes back to the entry only if the account change altered it.
    std::optional<CurrencyValues> values = m_entry.currencyValues();
    if (values && CurrencyValues::onSrcAssetChange(asset ? &*asset : nullptr, &*values))
        m_entry.refreshCurrency(values);
    return true;
}

void SubmitBillPageState::onBillTypeChanged(int type)
{
    m_entry.setBillType(type);
    if (type == Bill::kIncome) {
        // Income carries neither a fee nor a coupon.
        m_entry.setFeeCheck(false);
        m_entry.setCouponCheck(false);
    }
}

void SubmitBillPageState::onPageChange(int index)
{
    // The page index doubles as the type code (0 spending, 1 income, 2 transfer), and an index
    // outside that range counts as spending.
    onBillTypeChanged(index >= 0 && index <= 2 ? index : Bill::kSpend);
}

void SubmitBillPageState::onBaoxiaoChanged(bool on)
{
    onBillTypeChanged(on ? Bill::kBaoxiao : Bill::kSpend);
}

void SubmitBillPageState::onKeypadInput(double value, const QString& text)
{
    // Typing a fee resets the coupon to "0" and the other way round, so a bill never ends up with
    // both. The fee and coupon branches leave the converted amounts alone, as those follow the
    // amount.
    if (m_entry.feeCheck()) {
        m_entry.setFeeValue(text);
        m_entry.setCouponValue(QStringLiteral("0"));
    } else if (m_entry.couponCheck()) {
        m_entry.setCouponValue(text);
        m_entry.setFeeValue(QStringLiteral("0"));
    } else {
        m_entry.setMoney(text);
        std::optional<CurrencyValues> values = m_entry.currencyValues();
        if (values && CurrencyValues::onSrcValueChange(&*values, value))
            m_entry.refreshCurrency(values);
    }
}

void SubmitBillPageState::onSave(bool isMore, double value)
{
    // Without a handler the key press is logged and the entry stays as it is.
    if (m_saveHandler)
        m_saveHandler(isMore, value);
    else
        qDebug() << "bill editor: no save flow installed; nothing was written";
}

void SubmitBillPageState::updateCalculateValue(const QString& text)
{
    if (m_setKeypadText)
        m_setKeypadText(text);
}

} // namespace zv
