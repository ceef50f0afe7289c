/*
 * Shows a SubmitLoanForm as a page, pushed or in a sheet depending on the window's size. Text
 * fields and the switch write into the form directly, and the pickers write through its setters.
 * The form's changed signal then brings refreshRows(), which copies the form's state into the
 * rows, so the form remains the one source of what is shown there. An edit builds fewer rows than
 * a new entry, and code that runs in both cases has to test the pointers of the missing ones.
 */
#include "ui/asset/debtloan/submit/submit_loan_page.h"

#include "core/responsive.h"
#include "i18n/s.h"
#include "ui/asset/debtloan/submit/submit_loan_form.h"
#include "ui/asset/debtloan/debt_form_sheets.h"
#include "ui/image/image_panel_state.h"
#include "ui/image/image_panel_widget.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/input/grapheme_limit.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/list_tile_with_long_trailing.h"
#include "ui/kit/option/option_edit_item.h"
#include "ui/kit/option/zv_switch_widget.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/process_button.h"
#include "ui/kit/show_sheet.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace zv {

namespace {

constexpr int kSubmitLoanGroupGap = 12;

} // namespace

SubmitLoanPage::SubmitLoanPage(Key key, int assetSType, std::optional<Asset> editAsset, QWidget* parent)
    : BasePage(key, parent)
{
    setObjectName(QStringLiteral("SubmitLoanPage"));
    // The form is a child of the page and is destroyed with it, which is why the picker callbacks
    // further down guard their pointer to it.
    m_form = new SubmitLoanForm(assetSType, std::move(editAsset), this);

    const DebtFormSheets::Frame frame =
        DebtFormSheets::buildFrame(this, m_form->title(), true, S::save_debtloan(), [this] { onSave(); });
    m_save = frame.save;
    m_save->setObjectName(QStringLiteral("submit_loan_save"));
    // The rows read their first values from the form and have to exist before refreshRows() is
    // called at the end.
    buildRows(frame.holder, frame.rows);

    connect(m_form, &SubmitLoanForm::changed, this, &SubmitLoanPage::refreshRows);
    connect(m_form, &SubmitLoanForm::savingChanged, this,
            [this](bool saving) { m_save->setLoading(saving); });
    connect(m_form, &SubmitLoanForm::focusRequested, this, [this](SubmitLoanForm::Field field) {
        OptionEditItem* item = field == SubmitLoanForm::Field::Name ? m_name : m_amount;
        // An edit has no amount row, so the item can be null here.
        if (item)
            item->field()->setFocus(Qt::OtherFocusReason);
    });
    connect(m_form, &SubmitLoanForm::submitted, this, [this] { PageNavigator::maybePop(this); });
    refreshRows();
    setMinimumSize(360, 480);
}

void SubmitLoanPage::buildRows(QWidget* holder, QVBoxLayout* column)
{
    // In an edit the amount, remark, image, book and account rows are not created. Only the name,
    // the two dates and the switch can be changed.
    const bool isNew = !m_form->isEdit();
    const bool isDebt = m_form->isDebt();

    OptionEditItem::Options nameOptions;
    nameOptions.hintText = S::common_click_to_input();
    // m_amount is looked up when the name is submitted, not now, because it is created later in
    // this method. In an edit there is no such field and the focus stays where it is.
    nameOptions.onFieldSubmitted = [this](const QString&) {
        if (m_amount)
            m_amount->field()->setFocus(Qt::TabFocusReason);
    };
    m_name = new OptionEditItem(S::title_debtloan_name(), nameOptions, holder);
    m_name->setObjectName(QStringLiteral("submit_loan_name"));
    m_name->setFocusTarget(m_name->field());
    // The limit works while typing; buildRequest() checks the trimmed name against the same
    // constant again before a save.
    installGraphemeLimit(m_name->lineEdit(), SubmitLoanForm::kNameLimit);
    // The text is set before the connection below is made, so filling the field does not write the
    // name back into the form.
    m_name->setText(m_form->name());
    connect(m_name->lineEdit(), &QLineEdit::textChanged, m_form, &SubmitLoanForm::setName);
    column->addWidget(m_name);

    if (isNew) {
        // The lambda uses m_remark without a test, which holds because both fields are created in
        // this same branch.
        m_amount =
            DebtFormSheets::buildMoneyItem(S::title_debtloan_money(), SubmitLoanForm::kMoneyLimit, holder,
                                           [this] { m_remark->field()->setFocus(Qt::TabFocusReason); });
        m_amount->setObjectName(QStringLiteral("submit_loan_amount"));
        connect(m_amount->lineEdit(), &QLineEdit::textChanged, m_form, &SubmitLoanForm::setAmountText);
        column->addWidget(m_amount);

        m_remark = DebtFormSheets::buildRemarkItem(SubmitLoanForm::kRemarkLimit, holder,
                                                   [this] { DebtFormSheets::hideSoftKeyboard(this); });
        m_remark->setObjectName(QStringLiteral("submit_loan_remark"));
        connect(m_remark->lineEdit(), &QLineEdit::textChanged, m_form, &SubmitLoanForm::setRemark);
        column->addWidget(m_remark);

        m_imageRow = DebtFormSheets::buildImageRow(S::title_debtloan_add_image(), holder,
                                                   &m_imageIndicatorHolder, [this] { toggleImagePanel(); });
        m_imageRow->setObjectName(QStringLiteral("submit_loan_images"));
        column->addWidget(m_imageRow);

        // The panel is created at once but hidden, so its state exists for a save even when the
        // user never opens it.
        m_imagePanel = new ImagePanelWidget({}, holder);
        m_imagePanel->setObjectName(QStringLiteral("submit_loan_image_panel"));
        m_imagePanel->hide();
        // The indicator follows the panel's items even while the panel is hidden; the direct call
        // below sets its first state.
        connect(m_imagePanel->state(), &ImagePanelState::itemsChanged, this,
                &SubmitLoanPage::refreshImageIndicator);
        column->addWidget(m_imagePanel);
        refreshImageIndicator();

        column->addSpacing(kSubmitLoanGroupGap);
        // The placeholder text lasts only until the constructor calls refreshRows(), which puts in
        // the form's current book.
        m_bookRow = new ListTileWithLongTrailing({.title = S::title_which_book(),
                                                  .trailingText = S::common_to_select(),
                                                  .withDivider = true,
                                                  .shape = buildOptionBgTop(),
                                                  .onTap = [this] { chooseBook(); }},
                                                 holder);
        m_bookRow->setObjectName(QStringLiteral("submit_loan_book"));
        column->addWidget(m_bookRow);
        m_accountRow =
            new ListTileWithLongTrailing({.title = isDebt ? S::title_debt_account() : S::title_loan_account(),
                                          .hint = isDebt ? S::hint_debt_account() : S::hint_loan_account(),
                                          .trailingText = S::common_to_select(),
                                          .shape = buildOptionBgBottom(),
                                          .onTap = [this] { chooseAccount(); }},
                                         holder);
        m_accountRow->setObjectName(QStringLiteral("submit_loan_account"));
        DebtFormSheets::keepTrailingVisible(m_accountRow);
        column->addWidget(m_accountRow);
    }

    column->addSpacing(kSubmitLoanGroupGap);
    // Both date rows share showDatePicker(); its flag decides which date is read, which upper
    // bound applies and which setter gets the result.
    m_startRow = new ListTileWithLongTrailing({.title = S::title_debtloan_date(),
                                               .trailingText = S::common_to_select(),
                                               .withDivider = true,
                                               .shape = buildOptionBgTop(),
                                               .onTap = [this] { showDatePicker(true); }},
                                              holder);
    m_startRow->setObjectName(QStringLiteral("submit_loan_start"));
    column->addWidget(m_startRow);
    m_endRow = new ListTileWithLongTrailing({.title = S::title_pay_date(),
                                             .trailingText = S::common_to_select(),
                                             .shape = buildOptionBgBottom(),
                                             .onTap = [this] { showDatePicker(false); }},
                                            holder);
    m_endRow->setObjectName(QStringLiteral("submit_loan_end"));
    column->addWidget(m_endRow);

    column->addSpacing(kSubmitLoanGroupGap);
    // The switch starts with the form's value and reports each flip to the form, whose changed
    // signal leads back to refreshRows().
    m_include =
        new ZVSwitchWidget(m_form->includeInTotal(), [this](bool on) { m_form->setIncludeInTotal(on); });
    m_include->setObjectName(QStringLiteral("submit_loan_include"));
    auto* includeRow =
        new ListTileWithLongTrailing({.title = isDebt ? S::title_debt_incount() : S::title_loan_incount(),
                                      .hint = isDebt ? S::hint_debt_incount() : S::hint_loan_incount(),
                                      .trailingWidgets = {m_include},
                                      .shape = buildOptionBg()},
                                     holder);
    includeRow->setObjectName(QStringLiteral("submit_loan_include_row"));
    // A tap anywhere on the row flips the switch too, and so takes the same path into the form.
    includeRow->setOnTap([this] { m_include->toggle(); });
    column->addWidget(includeRow);
    column->addStretch(1);

    // The first and last field rows take the group's rounded corners.
    if (isNew)
        m_name->setCorners(buildOptionBgTop());
    else
        m_name->setCorners(buildOptionBg());
}

// Creates the page and presents it, returning it so that the caller can reach it. Without a
// context nothing is created and the result is null.
SubmitLoanPage* SubmitLoanPage::show(QWidget* context, int assetSType, const std::optional<Asset>& editAsset)
{
    if (!context)
        return nullptr;
    auto* page = BasePage::create<SubmitLoanPage>(assetSType, editAsset);
    // The size of the whole window decides, not that of the context widget, which may be a small
    // part of it.
    if (Responsive::isDesktop(context->window()->size())) {
        // The builder hands over the page made above instead of a new one, so the returned pointer
        // is the page on screen.
        openSheet(context, [page](QWidget*) { return page; });
        return page;
    }
    gotoPage(context, page);
    return page;
}

void SubmitLoanPage::refreshRows()
{
    if (m_bookRow) {
        const std::optional<QString>& name = m_form->book().name;
        // A book can lack a name or have an empty one; both show the placeholder and count as no
        // value.
        const bool has = name && !name->isEmpty();
        DebtFormSheets::setValue(m_bookRow, has ? *name : S::common_to_select(), has);
    }
    // The row is missing in an edit, as is the book row above.
    if (m_accountRow) {
        const std::optional<Asset>& account = m_form->account();
        DebtFormSheets::setValue(m_accountRow, account ? account->name : S::common_to_select(),
                                 account.has_value());
    }
    DebtFormSheets::setValue(m_startRow, SubmitLoanForm::timeText(m_form->startDate()), true);
    // The end date is optional: timeText() gives the placeholder when there is none, and the flag
    // tells the row so. The start date has a value from the form's constructor on, hence the plain
    // true above.
    DebtFormSheets::setValue(m_endRow, SubmitLoanForm::timeText(m_form->endDate()),
                             m_form->endDate().has_value());
    // Nothing is set when the two already agree, which ends the round trip after the user has
    // flipped the switch.
    if (m_include && m_include->value() != m_form->includeInTotal())
        m_include->setValue(m_form->includeInTotal());
}

void SubmitLoanPage::refreshImageIndicator()
{
    DebtFormSheets::refreshImageIndicator(m_imageIndicatorHolder, m_imagePanel, this);
}

void SubmitLoanPage::onSave()
{
    hideSoftKeyboard();
    // In an edit there is no panel and the form gets null, which it takes as no images. The result
    // is ignored because the form reports by toast and signals.
    m_form->save(m_imagePanel ? m_imagePanel->state() : nullptr);
}

void SubmitLoanPage::toggleImagePanel()
{
    if (!m_imagePanel)
        return;
    hideSoftKeyboard();
    // isHidden() reads the panel's own flag. isVisible() would also be false while a parent is not
    // shown, and the toggle could then go the wrong way.
    m_imagePanel->setVisible(m_imagePanel->isHidden());
    refreshImageIndicator();
}

void SubmitLoanPage::showDatePicker(bool forStart)
{
    hideSoftKeyboard();
    DatePickerParams params;
    const std::optional<QDateTime> current =
        forStart ? std::optional<QDateTime>(m_form->startDate()) : m_form->endDate();
    // Without a valid date, as for a new entry with no end date yet, initDate keeps the default of
    // DatePickerParams.
    if (current && current->isValid())
        params.initDate = *current;
    params.withTime = false;
    params.showQuickDates = true;
    params.minDate = SubmitLoanForm::earliestDate();
    // The start date can reach at most the first of next month, the end date five years ahead; the
    // lower bound is common to both.
    params.maxDate = forStart ? SubmitLoanForm::latestStartDate() : SubmitLoanForm::latestEndDate();
    // The picker may answer after this page and its form are gone; the guarded pointer is then
    // null and the answer is dropped.
    QPointer<SubmitLoanForm> form(m_form);
    DebtFormSheets::chooseDate(this, params, [form, forStart](const QDateTime& date) {
        if (!form)
            return;
        if (forStart)
            form->setStartDate(date);
        else
            form->setEndDate(date);
    });
}

void SubmitLoanPage::chooseAccount()
{
    hideSoftKeyboard();
    QPointer<SubmitLoanForm> form(m_form);
    // The chosen asset may be none, which clears the account. Choosing the same account again
    // changes nothing, as setAccount() then emits no signal.
    DebtFormSheets::chooseAccount(this, [form](const std::optional<Asset>& asset) {
        if (form)
            form->setAccount(asset);
    });
}

void SubmitLoanPage::chooseBook()
{
    hideSoftKeyboard();
    QPointer<SubmitLoanForm> form(m_form);
    // The id of the current book is passed along with the request, and the chosen book replaces
    // the form's whole copy.
    DebtFormSheets::chooseBook(this, m_form->book().bookid, [form](const Book& book) {
        if (form)
            form->setBook(book);
    });
}

void SubmitLoanPage::hideSoftKeyboard()
{
    DebtFormSheets::hideSoftKeyboard(this);
}

// A press that no child widget has taken ends up here and closes the keyboard; the base class
// still gets the event afterwards.
void SubmitLoanPage::mousePressEvent(QMouseEvent* event)
{
    hideSoftKeyboard();
    BasePage::mousePressEvent(event);
}

} // namespace zv
