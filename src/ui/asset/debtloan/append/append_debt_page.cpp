/*
 * Shows the bill entry as rows and keeps them in step with an `AppendDebtForm`, which holds the
 * data and the rules. Typed amounts and remarks go straight into the form; name, book, account and
 * time come back through `changed` and `refreshRows`. The save button runs the inherited `onSave`,
 * and the `save` override passes the image panel to the form. The page closes on the form's
 * `finished` signal.
 */
#include "ui/asset/debtloan/append/append_debt_page.h"

#include "i18n/s.h"
#include "ui/asset/debtloan/append/append_debt_form.h"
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
#include <QTimer>
#include <QVBoxLayout>

namespace zv {

AppendDebtPage::AppendDebtPage(Key key, const Asset& debt, QWidget* parent)
    : AppendDebtPage(key, std::optional<Asset>(debt), std::nullopt, parent)
{
}

AppendDebtPage::AppendDebtPage(Key key, const Bill& bill, QWidget* parent)
    : AppendDebtPage(key, std::nullopt, std::optional<Bill>(bill), parent)
{
}

AppendDebtPage::AppendDebtPage(Key key, std::optional<Asset> debt, std::optional<Bill> bill, QWidget* parent)
    : DebtBillFormPage(key, parent)
{
    setObjectName(QStringLiteral("AppendDebtPage"));
    // The form has to exist before `build`, which reads its title, texts and images, and the
    // connections follow `build` because their slots use the widgets made there. As a child of the
    // page, the form is deleted with it.
    m_form = new AppendDebtForm(std::move(debt), std::move(bill), this);
    build();
    connect(m_form, &AppendDebtForm::changed, this, &AppendDebtPage::refreshRows);
    connect(m_form, &AppendDebtForm::savingChanged, this,
            [this](bool saving) { m_save->setLoading(saving); });
    connect(m_form, &AppendDebtForm::amountFocusRequested, this,
            [this] { m_amount->field()->setFocus(Qt::OtherFocusReason); });
    connect(m_form, &AppendDebtForm::finished, this, [this] { PageNavigator::maybePop(this); });
    // The connection covers later changes only, so the first values are filled in here.
    refreshRows();
}

void AppendDebtPage::initState()
{
    // The edited bill's accounts are read once the page has been drawn.
    QPointer<AppendDebtForm> form(m_form);
    // The page is the timer's context object, so deleting it cancels the call; the guarded pointer
    // covers a form that is gone earlier.
    QTimer::singleShot(0, this, [form] {
        if (form)
            form->loadInitChoosedAsset();
    });
}

void AppendDebtPage::build()
{
    const DebtFormSheets::Frame frame =
        DebtFormSheets::buildFrame(this, m_form->title(), false, S::save_debtloan(), [this] { onSave(); });
    m_save = frame.save;
    m_save->setObjectName(QStringLiteral("append_debt_save"));
    QWidget* holder = frame.holder;
    QVBoxLayout* rows = frame.rows;
    // Already right for an edited bill whose asset is not read yet, since the form then goes by
    // the bill's type. The labels below are chosen once from it.
    const bool isDebt = m_form->isDebt();

    OptionEditItem::Options nameOptions;
    // The name is that of the debt or loan asset and cannot be edited here. For an edited bill it
    // stays empty until that asset has been read.
    nameOptions.isEnabled = false;
    m_name = new OptionEditItem(S::title_debtloan_name(), nameOptions, holder);
    m_name->setObjectName(QStringLiteral("append_debt_name"));
    m_name->setCorners(buildOptionBgTop());
    rows->addWidget(m_name);

    // `m_remark` is created further down; the callback reads the member only when it runs, so it
    // must not be called before `build` is done.
    m_amount = DebtFormSheets::buildMoneyItem(S::title_debtloan_money(), AppendDebtForm::kMoneyLimit, holder,
                                              [this] { m_remark->field()->setFocus(Qt::TabFocusReason); });
    m_amount->setObjectName(QStringLiteral("append_debt_amount"));
    // Filled before the signal is connected, so the initial text is not written back to the form.
    m_amount->setText(m_form->amountText());
    connect(m_amount->lineEdit(), &QLineEdit::textChanged, m_form, &AppendDebtForm::setAmountText);
    rows->addWidget(m_amount);

    m_remark = DebtFormSheets::buildRemarkItem(AppendDebtForm::kRemarkLimit, holder,
                                               [this] { DebtFormSheets::hideSoftKeyboard(this); });
    m_remark->setObjectName(QStringLiteral("append_debt_remark"));
    m_remark->setText(m_form->remark());
    connect(m_remark->lineEdit(), &QLineEdit::textChanged, m_form, &AppendDebtForm::setRemark);
    rows->addWidget(m_remark);

    addImagesAndBillRows(m_form, holder, rows, S::bill_image_title(), m_form->initialImages(),
                         DebtBillRowSet::Texts{isDebt ? S::title_debt_account() : S::title_loan_account(),
                                               isDebt ? S::hint_debt_account() : S::hint_loan_account(),
                                               S::title_debtloan_date()});
}

void AppendDebtPage::refreshRows()
{
    m_name->setText(m_form->name());
    refreshBillRows(m_form->book(), m_form->account(), m_form->timeText());
}

void AppendDebtPage::save(ImagePanelState* images)
{
    // The result can be dropped: success arrives as `finished`, and failed checks or writes have
    // shown their toast in the form.
    m_form->save(images);
}

} // namespace zv
