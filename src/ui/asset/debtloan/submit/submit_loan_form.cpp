/*
 * Holds the entries of a debt or loan, checks them and sends them through the presenter. The
 * constructor fills the state from the edited asset or from defaults, and the setters change it.
 * save() lets buildRequest() turn it into a Request, raises the saving flag and starts the submit,
 * whose outcome comes back in onSubmit(). The text setters are silent, while those for book,
 * account, dates and the switch emit changed so that a view can redraw.
 */
#include "ui/asset/debtloan/submit/submit_loan_form.h"

#include "core/clock.h"
#include "core/core_hooks.h"
#include "core/date_utils.h"
#include "core/toast.h"
#include "core/validate_input.h"
#include "core/zv_money_formatter.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "net/catcher/start_task.h"
#include "ui/asset/debtloan/debt_bill_entry.h"
#include "ui/image/image_panel_state.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace zv {

namespace {

QString submitLoanFormUserId()
{
    return CoreHooks::userId ? CoreHooks::userId() : QString();
}

QDateTime firstOfMonth(int year, int month)
{
    return QDateTime(QDate(year, month, 1), QTime(0, 0));
}

} // namespace

SubmitLoanForm::SubmitLoanForm(int assetSType, std::optional<Asset> editAsset, QObject* parent)
    : QObject(parent), m_assetSType(assetSType), m_edit(std::move(editAsset)),
      m_book(BookManager::instance().currentBook()), m_start(Clock::instance().now()), m_presenter(this, this)
{
    if (!m_edit)
        return;
    // Only an incount of exactly 1 switches this on. A save writes back 1 or 0, so another value
    // would become 0.
    m_include = m_edit->incount == 1;
    if (m_edit->loanInfo) {
        // A missing or unreadable start date leaves the current time from the initializer in
        // place, whereas an unreadable end date simply becomes none.
        if (const std::optional<QDateTime> start = parseDate(m_edit->loanInfo->startdate))
            m_start = *start;
        m_end = parseDate(m_edit->loanInfo->enddate);
    }
    m_name = m_edit->name;
}

std::optional<QDateTime> SubmitLoanForm::parseDate(const std::optional<QString>& text)
{
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    // The match is strict: "2024-03-05" gives midnight of that day, while a text with a time part,
    // or an impossible day such as "2024-02-30", gives no date.
    const QDate date = QDate::fromString(text->trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return std::nullopt;
    return QDateTime(date, QTime(0, 0));
}

// In an edit the asset's own sub-type wins over the one passed to the constructor.
bool SubmitLoanForm::isDebt() const
{
    return (m_edit ? m_edit->stype : m_assetSType) == Asset::kSTypeDebt;
}

QString SubmitLoanForm::title() const
{
    if (isEdit())
        return S::title_edit_debtloan();
    return isDebt() ? S::title_add_debt() : S::title_add_loan();
}

bool SubmitLoanForm::setAccount(const std::optional<Asset>& account)
{
    if (isSameDebtAccount(account, m_account))
        return false;
    m_account = account;
    Q_EMIT changed();
    return true;
}

void SubmitLoanForm::setBook(const Book& book)
{
    m_book = book;
    Q_EMIT changed();
}

void SubmitLoanForm::setStartDate(const QDateTime& date)
{
    m_start = date;
    Q_EMIT changed();
}

void SubmitLoanForm::setEndDate(const QDateTime& date)
{
    m_end = date;
    Q_EMIT changed();
}

void SubmitLoanForm::setIncludeInTotal(bool on)
{
    m_include = on;
    Q_EMIT changed();
}

QString SubmitLoanForm::timeText(const std::optional<QDateTime>& date)
{
    if (!date || !date->isValid())
        return S::common_to_select();
    return time2Date(date->toSecsSinceEpoch());
}

QDateTime SubmitLoanForm::earliestDate()
{
    return firstOfMonth(Clock::instance().now().date().year() - 8, 1);
}

QDateTime SubmitLoanForm::latestStartDate()
{
    // Going through the first of the month lets addMonths() handle the turn of the year: on 15
    // December 2024 the result is 1 January 2025.
    const QDate today = Clock::instance().now().date();
    const QDate next = QDate(today.year(), today.month(), 1).addMonths(1);
    return firstOfMonth(next.year(), next.month());
}

QDateTime SubmitLoanForm::latestEndDate()
{
    // On 15 March 2025 this gives 1 March 2030.
    const QDate today = Clock::instance().now().date();
    return firstOfMonth(today.year() + 5, today.month());
}

std::optional<SubmitLoanForm::Request> SubmitLoanForm::buildRequest(const ImagePanelState* images)
{
    const QString name = m_name.trimmed();
    const std::optional<QString> nameError = validateInput(
        name, S::alert_no_name(),
        S::alert_name_to_large_x_prefix() + QString::number(kNameLimit) + S::alert_name_to_large_x_suffix(),
        kNameLimit);
    if (nameError) {
        toast(*nameError);
        Q_EMIT focusRequested(Field::Name);
        return std::nullopt;
    }

    Request request;
    request.book = m_book;
    request.account = m_account;
    // An edit starts from the whole copy, so whatever is not overwritten below, such as money and
    // sub-type, goes back as it was.
    request.asset = m_edit ? *m_edit : Asset(submitLoanFormUserId());
    request.asset.name = name;
    request.extra.insert(QStringLiteral("bookid"), m_book.bookid);

    // Amount, remark, account and images are checked and sent for a new entry only.
    if (!m_edit) {
        const QString amountText = m_amount.trimmed();
        const std::optional<QString> amountError =
            validateInput(amountText, S::alert_no_money(), S::alert_money_to_large_12(), kMoneyLimit);
        if (amountError) {
            toast(*amountError);
            Q_EMIT focusRequested(Field::Amount);
            return std::nullopt;
        }
        const double amount = ZVMoneyFormatter::string2Double(amountText);
        // Zero passes this check; only a negative amount is refused, since the sign is set below
        // from the kind of entry.
        if (amount < 0) {
            toast(S::alert_no_money());
            Q_EMIT focusRequested(Field::Amount);
            return std::nullopt;
        }
        if (images && !images->isImagePrepared()) {
            toast(S::bill_image_is_uploading());
            return std::nullopt;
        }
        request.asset.type = Asset::kTypeDebtLoan;
        request.asset.stype = m_assetSType;
        // A debt is held as a negative balance; no "-0" for a zero debt.
        double money = isDebt() ? -amount : amount;
        if (money == 0)
            money = 0.0;
        request.asset.money = money;
        const QString remark = m_remark.trimmed();
        if (!remark.isEmpty())
            request.extra.insert(QStringLiteral("remark"), remark);
        if (m_account)
            request.extra.insert(QStringLiteral("accountId"), m_account->assetId);
        const std::optional<QStringList> keys = images ? images->getImageKeys() : std::nullopt;
        // The images travel as JSON text inside a string: keys a and b give ["a","b"], and no keys
        // give the word null.
        QString imagesText = QStringLiteral("null");
        if (keys)
            imagesText = QString::fromUtf8(
                QJsonDocument(QJsonArray::fromStringList(*keys)).toJson(QJsonDocument::Compact));
        request.extra.insert(QStringLiteral("images"), imagesText);
        LoanInfo loan;
        // The loan info gets the same signed amount as the asset, so a new debt of 500 has -500 in
        // both.
        loan.money = money;
        request.asset.loanInfo = loan;
    } else if (!request.asset.loanInfo) {
        // The dates below are written through loanInfo, so an edited asset without one needs an
        // empty one first.
        request.asset.loanInfo = LoanInfo();
    }

    request.asset.loanInfo->startdate = format2Date(m_start);
    request.asset.loanInfo->enddate = m_end ? std::optional<QString>(format2Date(*m_end)) : std::nullopt;
    request.asset.incount = m_include ? 1 : 0;
    return request;
}

bool SubmitLoanForm::save(const ImagePanelState* images)
{
    if (m_saving)
        return false;
    std::optional<Request> request = buildRequest(images);
    if (!request)
        return false;
    // The login check comes after the field checks, so a wrong entry is reported first.
    if (!AccountManager::instance().checkLogin())
        return false;
    // The flag goes up before the task starts, so that even an immediate onSubmit(false) finds it
    // set and can clear it.
    setSaving(true);
    startTask(m_presenter.submit(std::move(request->book), std::move(request->asset),
                                 std::move(request->extra), std::move(request->account)));
    return true;
}

void SubmitLoanForm::onSubmit(bool success)
{
    if (success) {
        // The saving flag stays up after a success, which keeps save() refusing further calls
        // while the form closes.
        Q_EMIT submitted();
        return;
    }
    setSaving(false);
}

void SubmitLoanForm::setSaving(bool saving)
{
    if (m_saving == saving)
        return;
    m_saving = saving;
    Q_EMIT savingChanged(saving);
}

} // namespace zv
