/*
 * Holds the input for one repayment of a debt or receipt on a loan and saves it as a bill. Setters
 * emit changed(); save() checks the input, gathers it into one entry, hands it to the presenter
 * and reports through signals, toasts and its return value.
 */
#include "ui/asset/debtloan/pay/pay_debt_form.h"

#include "core/clock.h"
#include "core/date_utils.h"
#include "core/toast.h"
#include "core/user_api_configs.h"
#include "core/zv_money_formatter.h"
#include "i18n/s.h"
#include "net/book_manager.h"
#include "ui/asset/debtloan/pay/pay_debt_presenter_impl.h"
#include "ui/image/image_panel_state.h"

#include <cmath>

namespace zv {

// Book, date and the time setting are read once here; later changes elsewhere do not reach an open
// form.
PayDebtForm::PayDebtForm(Asset debt, QObject* parent)
    : QObject(parent), m_debt(std::move(debt)), m_book(BookManager::instance().currentBook()),
      m_date(Clock::instance().now()), m_timeOpen(UserApiConfigs::isBillTimeOpen())
{
}

QString PayDebtForm::title() const
{
    return isDebt() ? S::title_pay_debt() : S::title_pay_loan();
}

bool PayDebtForm::setAccount(const std::optional<Asset>& account)
{
    // Choosing the same account again emits nothing and returns false.
    if (isSameDebtAccount(account, m_account))
        return false;
    m_account = account;
    Q_EMIT changed();
    return true;
}

void PayDebtForm::setBook(const Book& book)
{
    m_book = book;
    Q_EMIT changed();
}

void PayDebtForm::setDate(const QDateTime& date)
{
    m_date = date;
    Q_EMIT changed();
}

QString PayDebtForm::timeText() const
{
    const qint64 time = m_date.toSecsSinceEpoch();
    // Only the display depends on the setting; the saved time keeps its hours and minutes.
    return m_timeOpen ? time2DateTimeNoSecond(time) : time2Date(time);
}

bool PayDebtForm::save(const ImagePanelState* images)
{
    // Refuses a second call made while a save is running, for example from a savingChanged()
    // handler.
    if (m_saving)
        return false;
    if (images && !images->isImagePrepared()) {
        toast(S::bill_image_is_uploading());
        return false;
    }
    const double money = std::fabs(ZVMoneyFormatter::string2Double(m_amount.trimmed()));
    const double interest = std::fabs(ZVMoneyFormatter::string2Double(m_interest.trimmed()));
    // One of the two is enough: 0 with an interest of 5 is saved. Written as a negated comparison,
    // the test also refuses NaN.
    if (!(money > 0) && !(interest > 0)) {
        toast(S::alert_no_money());
        Q_EMIT amountFocusRequested();
        return false;
    }

    DebtBillEntry entry;
    entry.book = m_book;
    entry.debt = m_debt;
    entry.account = m_account;
    entry.money = money;
    entry.interest = interest;
    entry.remark = m_remark.trimmed();
    entry.time = m_date.toSecsSinceEpoch();
    entry.images = images ? images->getImageKeys() : std::nullopt;

    m_saving = true;
    Q_EMIT savingChanged(true);
    const std::optional<PayDebtPresenterImpl::Saved> saved =
        PayDebtPresenterImpl::savePayBill(entry, isDebt() ? Bill::kDebtRepay : Bill::kDebtReceive);
    // Cleared before the result is looked at, so a failed save can be tried again.
    m_saving = false;
    Q_EMIT savingChanged(false);
    if (!saved) {
        toastError(S::common_error_failed());
        return false;
    }
    // Taken over before finished(), so its listeners find the updated debt.
    if (saved->debt)
        m_debt = *saved->debt;
    Q_EMIT finished();
    return true;
}

} // namespace zv
