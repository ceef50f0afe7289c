/*
 * Puts a PayDebtForm on screen: the amount, interest and remark are written into the form as they
 * are typed, while book, account and time are read back from it whenever it emits changed. A tap
 * on the save button goes to onSave(), and save() passes the image state on to the form. The form
 * answers through signals, which set the button's loading state, move the focus to the amount or
 * close the page.
 */
#include "ui/asset/debtloan/pay/pay_debt_page.h"

#include "i18n/s.h"
#include "ui/asset/debtloan/pay/pay_debt_form.h"
#include "ui/asset/debtloan/debt_form_sheets.h"
#include "ui/image/image_panel_state.h"
#include "ui/image/image_panel_widget.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/list_tile_with_long_trailing.h"
#include "ui/kit/option/option_edit_item.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/process_button.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace zv {

PayDebtPage::PayDebtPage(Key key, const Asset& debt, QWidget* parent) : DebtBillFormPage(key, parent)
{
    setObjectName(QStringLiteral("PayDebtPage"));
    m_form = new PayDebtForm(debt, this);
    // build() reads the title, the debt and its sub-type from m_form, and makes the widgets that
    // the lambdas below and refreshRows() use. It therefore has to stay after the form's creation
    // and before the first refresh.
    build();
    connect(m_form, &PayDebtForm::changed, this, &PayDebtPage::refreshRows);
    connect(m_form, &PayDebtForm::savingChanged, this, [this](bool saving) { m_save->setLoading(saving); });
    connect(m_form, &PayDebtForm::amountFocusRequested, this,
            [this] { m_amount->field()->setFocus(Qt::OtherFocusReason); });
    connect(m_form, &PayDebtForm::finished, this, [this] { PageNavigator::maybePop(this); });
    refreshRows();
}

void PayDebtPage::build()
{
    const DebtFormSheets::Frame frame =
        DebtFormSheets::buildFrame(this, m_form->title(), false, S::common_save(), [this] { onSave(); });
    m_save = frame.save;
    m_save->setObjectName(QStringLiteral("pay_debt_save"));
    QWidget* holder = frame.holder;
    QVBoxLayout* rows = frame.rows;
    // Only wording depends on this flag; the fields, limits and connections are the same for a
    // debt and a loan.
    const bool isDebt = m_form->isDebt();

    // The field is disabled and its text is not connected to the form, so the name is for display
    // only.
    OptionEditItem::Options nameOptions;
    nameOptions.isEnabled = false;
    m_name = new OptionEditItem(S::title_debtloan_name(), nameOptions, holder);
    m_name->setObjectName(QStringLiteral("pay_debt_name"));
    m_name->setText(m_form->debt().name);
    m_name->setCorners(buildOptionBgTop());
    rows->addWidget(m_name);

    // The lambda looks m_interest up through this when it runs, so it may be written here although
    // that item is created just below.
    m_amount = DebtFormSheets::buildMoneyItem(S::title_pay_money(), PayDebtForm::kMoneyLimit, holder,
                                              [this] { m_interest->field()->setFocus(Qt::TabFocusReason); });
    m_amount->setObjectName(QStringLiteral("pay_debt_amount"));
    connect(m_amount->lineEdit(), &QLineEdit::textChanged, m_form, &PayDebtForm::setAmountText);
    rows->addWidget(m_amount);

    m_interest = DebtFormSheets::buildMoneyItem(
        isDebt ? S::title_lixi_outcome_money() : S::title_lixi_income_money(), PayDebtForm::kMoneyLimit,
        holder, [this] { m_remark->field()->setFocus(Qt::TabFocusReason); });
    m_interest->setObjectName(QStringLiteral("pay_debt_interest"));
    connect(m_interest->lineEdit(), &QLineEdit::textChanged, m_form, &PayDebtForm::setInterestText);
    rows->addWidget(m_interest);

    m_remark = DebtFormSheets::buildRemarkItem(PayDebtForm::kRemarkLimit, holder,
                                               [this] { DebtFormSheets::hideSoftKeyboard(this); });
    m_remark->setObjectName(QStringLiteral("pay_debt_remark"));
    connect(m_remark->lineEdit(), &QLineEdit::textChanged, m_form, &PayDebtForm::setRemark);
    rows->addWidget(m_remark);

    addImagesAndBillRows(m_form, holder, rows, isDebt ? S::title_debt_pay_image() : S::title_loan_pay_image(),
                         {},
                         DebtBillRowSet::Texts{isDebt ? S::title_pay_debt_account() : S::title_pay_loa_account(),
                                               isDebt ? S::hint_pay_debt_account() : S::hint_pay_loan_account(),
                                               isDebt ? S::title_pay_debt_date() : S::title_pay_loan_date()});
}

void PayDebtPage::refreshRows()
{
    refreshBillRows(m_form->book(), m_form->account(), m_form->timeText());
}

// The form's bool result is dropped, because the page reacts to the outcome through the signals
// connected in the constructor.
void PayDebtPage::save(ImagePanelState* images)
{
    m_form->save(images);
}

} // namespace zv
