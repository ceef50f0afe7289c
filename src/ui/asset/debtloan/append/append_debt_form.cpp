/*
 * Keeps what is entered for a borrowing or lending bill and turns it into a saved one. The
 * constructor takes the fields from the edited bill or leaves defaults; a new account, book or
 * date is announced by `changed`, while amount and remark are stored silently. For an edited bill
 * `loadInitChoosedAsset` has to run before `save`, because debt and account are none until then.
 * `save` checks the entry, packs it into a `DebtBillEntry` and hands it to
 * `AppendDebtPresenterImpl`, which does the writing.
 */
#include "ui/asset/debtloan/append/append_debt_form.h"

#include "core/clock.h"
#include "core/date_utils.h"
#include "core/toast.h"
#include "core/user_api_configs.h"
#include "core/validate_input.h"
#include "core/zv_money_formatter.h"
#include "db/asset_dao.h"
#include "db/book_dao.h"
#include "i18n/s.h"
#include "net/book_manager.h"
#include "ui/asset/debtloan/append/append_debt_presenter_impl.h"
#include "ui/image/image_panel_state.h"

#include <QLocale>

namespace zv {

namespace {

Book appendDebtBookOf(qint64 bookId)
{
    const DbResult<std::optional<Book>> found = BookDao().findById(bookId);
    if (found.ok() && found.value())
        return *found.value();
    // A failed or empty lookup still gives a book with the bill's own id, so the form does not
    // show the current book instead.
    Book book(bookId, QString());
    return book;
}

} // namespace

AppendDebtForm::AppendDebtForm(std::optional<Asset> debt, std::optional<Bill> editBill, QObject* parent)
    : QObject(parent), m_debt(std::move(debt)), m_editBill(std::move(editBill)),
      m_book(BookManager::instance().currentBook()), m_date(Clock::instance().now()),
      m_timeOpen(UserApiConfigs::isBillTimeOpen())
{
    if (!m_editBill)
        return;
    // The bill's accounts are read after the first frame.
    m_debt.reset();
    const Bill& bill = *m_editBill;
    m_amount = amountTextOf(bill.money);
    m_remark = bill.remark.value_or(QString());
    m_date = QDateTime::fromSecsSinceEpoch(bill.time);
    if (bill.bookId != m_book.bookid)
        m_book = appendDebtBookOf(bill.bookId);
    if (bill.images) {
        for (const QString& name : *bill.images) {
            auto item = std::make_shared<FileItem>();
            item->fileKey = name;
            item->type = FileItem::TYPE_IMAGE;
            item->status = FileItem::STATUS_NONE;
            m_images << item;
        }
    }
}

bool AppendDebtForm::isDebt() const
{
    // The bill's type decides when editing, since `m_debt` is none until the accounts have been
    // read and would make a borrowing look like a lending.
    if (m_editBill)
        return m_editBill->type == Bill::kDebtBorrow;
    return m_debt && m_debt->stype == Asset::kSTypeDebt;
}

QString AppendDebtForm::title() const
{
    if (isEdit())
        return S::title_edit_debtloan_bill();
    return isDebt() ? S::title_append_debt() : S::title_append_loan();
}

bool AppendDebtForm::setAccount(const std::optional<Asset>& account)
{
    if (isSameDebtAccount(account, m_account))
        return false;
    m_account = account;
    Q_EMIT changed();
    return true;
}

void AppendDebtForm::setBook(const Book& book)
{
    m_book = book;
    m_bookChosen = true;
    Q_EMIT changed();
}

void AppendDebtForm::setDate(const QDateTime& date)
{
    m_date = date;
    Q_EMIT changed();
}

QString AppendDebtForm::timeText() const
{
    const qint64 time = m_date.toSecsSinceEpoch();
    return m_timeOpen ? time2DateTimeNoSecond(time) : time2Date(time);
}

void AppendDebtForm::loadInitChoosedAsset()
{
    if (!m_editBill)
        return;
    const AssetDao dao;
    const DbResult<std::optional<Asset>> about = dao.findById(m_editBill->getDebtAboutAssetId());
    const DbResult<std::optional<Asset>> debt = dao.findById(m_editBill->getDebtCurrentAssetId());
    if (!debt.ok() || !debt.value())
        return;
    m_debt = debt.value();
    m_account = about.ok() ? about.value() : std::nullopt;
    Q_EMIT changed();
}

QString AppendDebtForm::amountTextOf(double money)
{
    QString text = QString::number(money, 'g', QLocale::FloatingPointShortest);
    // The shortest form may be an exponent for round amounts: 10000000 gives "1e+07", which is
    // written again as "10000000.00". An amount of 100 gives "100" and gets its ".0" below.
    if (text.contains(QLatin1Char('e')) || text.contains(QLatin1Char('E')))
        text = QString::number(money, 'f', 2);
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    const QString decimal = ZVMoneyFormatter::decimalSep().value_or(QStringLiteral("."));
    // The symbol is swapped last because the steps above look for a plain point.
    if (decimal != QLatin1String("."))
        text.replace(QLatin1Char('.'), decimal);
    return text;
}

bool AppendDebtForm::save(const ImagePanelState* images)
{
    if (m_saving)
        return false;
    // Comes first because the image keys are collected further down and have to be complete by
    // then.
    if (images && !images->isImagePrepared()) {
        toast(S::bill_image_is_uploading());
        return false;
    }
    const QString amountText = m_amount.trimmed();
    if (const std::optional<QString> error =
            validateInput(amountText, S::alert_no_money(), S::alert_money_to_large_12(), kMoneyLimit)) {
        toast(*error);
        Q_EMIT amountFocusRequested();
        return false;
    }
    const double money = ZVMoneyFormatter::string2Double(amountText);
    if (money < 0) {
        toast(S::alert_no_money());
        Q_EMIT amountFocusRequested();
        return false;
    }

    DebtBillEntry entry;
    // An edited bill passes a book only after the user picked one; without it the presenter leaves
    // the bill's stored book alone.
    if (!m_editBill || m_bookChosen)
        entry.book = m_book;
    entry.debt = m_debt;
    entry.account = m_account;
    entry.money = money;
    entry.remark = m_remark.trimmed();
    entry.time = m_date.toSecsSinceEpoch();
    entry.images = images ? images->getImageKeys() : std::nullopt;
    // The entry's images replace those of the bill, so without a panel the stored ones are passed
    // on; leaving them out would drop them.
    if (!images && m_editBill)
        entry.images = m_editBill->images;

    // Raised before the first signal, so a slot that calls `save` again during the write is turned
    // away at the top. It is lowered on success and failure alike.
    m_saving = true;
    Q_EMIT savingChanged(true);
    const std::optional<AppendDebtPresenterImpl::Saved> saved =
        m_editBill
            ? AppendDebtPresenterImpl::saveEditBill(entry, *m_editBill)
            : AppendDebtPresenterImpl::saveAppendBill(entry, isDebt() ? Bill::kDebtBorrow : Bill::kDebtLend);
    m_saving = false;
    Q_EMIT savingChanged(false);
    if (!saved) {
        toastError(S::common_error_failed());
        return false;
    }
    // The written copies become the starting point of the next save: after 100 was changed to 150,
    // a change to 170 passes 150 as the previous amount.
    if (m_editBill)
        m_editBill = saved->bill;
    if (saved->debt)
        m_debt = saved->debt;
    Q_EMIT finished();
    return true;
}

} // namespace zv
