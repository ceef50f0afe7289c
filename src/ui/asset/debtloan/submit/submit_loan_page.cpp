#include "ui/asset/debtloan/submit/submit_loan_page.h"

#include "core/responsive.h"
#include "core/zv_money_formatter.h"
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
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zv {

namespace {

constexpr int kSubmitLoanGroupGap = 12;
constexpr int kSubmitLoanMaxWidth = 640;

} // namespace

SubmitLoanPage::SubmitLoanPage(Key key, int assetSType, std::optional<Asset> editAsset, QWidget* parent)
    : BasePage(key, parent)
{
    setObjectName(QStringLiteral("SubmitLoanPage"));
    m_form = new SubmitLoanForm(assetSType, std::move(editAsset), this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(AppTheme::buildAppBar(m_form->title(), {.closeIcon = KitIcon::Kind::Close}));

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("submit_loan_scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(buildBody());
    column->addWidget(scroll, 1);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(16, 8, 16, 16);
    m_save = new ProcessButton(
        S::save_debtloan(), [this] { onSave(); }, this);
    m_save->setObjectName(QStringLiteral("submit_loan_save"));
    m_save->setMaximumWidth(kSubmitLoanMaxWidth);
    bottom->addWidget(m_save);
    column->addLayout(bottom);

    connect(m_form, &SubmitLoanForm::changed, this, &SubmitLoanPage::refreshRows);
    connect(m_form, &SubmitLoanForm::savingChanged, this,
            [this](bool saving) { m_save->setLoading(saving); });
    connect(m_form, &SubmitLoanForm::focusRequested, this, [this](SubmitLoanForm::Field field) {
        OptionEditItem* item = field == SubmitLoanForm::Field::Name ? m_name : m_amount;
        if (item)
            item->field()->setFocus(Qt::OtherFocusReason);
    });
    connect(m_form, &SubmitLoanForm::submitted, this, [this] { PageNavigator::maybePop(this); });
    refreshRows();
    setMinimumSize(360, 480);
}

QWidget* SubmitLoanPage::buildBody()
{
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("submit_loan_body"));
    auto* outer = new QHBoxLayout(body);
    outer->setContentsMargins(12, 12, 12, 12);
    auto* holder = new QWidget(body);
    holder->setMaximumWidth(kSubmitLoanMaxWidth);
    outer->addWidget(holder, 1);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const bool isNew = !m_form->isEdit();
    const bool isDebt = m_form->isDebt();

    OptionEditItem::Options nameOptions;
    nameOptions.hintText = S::common_click_to_input();
    nameOptions.onFieldSubmitted = [this](const QString&) {
        if (m_amount)
            m_amount->field()->setFocus(Qt::TabFocusReason);
    };
    m_name = new OptionEditItem(S::title_debtloan_name(), nameOptions, holder);
    m_name->setObjectName(QStringLiteral("submit_loan_name"));
    m_name->setFocusTarget(m_name->field());
    installGraphemeLimit(m_name->lineEdit(), SubmitLoanForm::kNameLimit);
    m_name->setText(m_form->name());
    connect(m_name->lineEdit(), &QLineEdit::textChanged, m_form, &SubmitLoanForm::setName);
    column->addWidget(m_name);

    if (isNew) {
        OptionEditItem::Options amountOptions;
        amountOptions.hintText = ZVMoneyFormatter::getEmptyMoneyHint();
        amountOptions.isMoney = true;
        amountOptions.lengthLimit = SubmitLoanForm::kMoneyLimit;
        amountOptions.onFieldSubmitted = [this](const QString&) {
            if (m_remark)
                m_remark->field()->setFocus(Qt::TabFocusReason);
        };
        m_amount = new OptionEditItem(S::title_debtloan_money(), amountOptions, holder);
        m_amount->setObjectName(QStringLiteral("submit_loan_amount"));
        m_amount->setFocusTarget(m_amount->field());
        connect(m_amount->lineEdit(), &QLineEdit::textChanged, m_form, &SubmitLoanForm::setAmountText);
        column->addWidget(m_amount);

        OptionEditItem::Options remarkOptions;
        remarkOptions.hintText = S::common_click_to_input();
        remarkOptions.lengthLimit = SubmitLoanForm::kRemarkLimit;
        remarkOptions.onFieldSubmitted = [this](const QString&) { hideSoftKeyboard(); };
        m_remark = new OptionEditItem(S::bill_remark_title(), remarkOptions, holder);
        m_remark->setObjectName(QStringLiteral("submit_loan_remark"));
        m_remark->setFocusTarget(m_remark->field());
        connect(m_remark->lineEdit(), &QLineEdit::textChanged, m_form, &SubmitLoanForm::setRemark);
        column->addWidget(m_remark);

        m_imageIndicatorHolder = new QWidget;
        auto* indicatorLayout = new QHBoxLayout(m_imageIndicatorHolder);
        indicatorLayout->setContentsMargins(0, 0, 0, 0);
        m_imageRow = new ListTileWithLongTrailing({.title = S::title_debtloan_add_image(),
                                                   .trailingWidgets = {m_imageIndicatorHolder},
                                                   .shape = buildOptionBgBottom(),
                                                   .onTap = [this] { toggleImagePanel(); }},
                                                  holder);
        m_imageRow->setObjectName(QStringLiteral("submit_loan_images"));
        column->addWidget(m_imageRow);

        m_imagePanel = new ImagePanelWidget({}, holder);
        m_imagePanel->setObjectName(QStringLiteral("submit_loan_image_panel"));
        m_imagePanel->hide();
        connect(m_imagePanel->state(), &ImagePanelState::itemsChanged, this,
                &SubmitLoanPage::refreshImageIndicator);
        column->addWidget(m_imagePanel);
        refreshImageIndicator();

        column->addSpacing(kSubmitLoanGroupGap);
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
        column->addWidget(m_accountRow);
    }

    column->addSpacing(kSubmitLoanGroupGap);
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
    includeRow->setOnTap([this] { m_include->toggle(); });
    column->addWidget(includeRow);
    column->addStretch(1);

    // The first and last field rows take the group's rounded corners.
    if (isNew)
        m_name->setCorners(buildOptionBgTop());
    else
        m_name->setCorners(buildOptionBg());
    return body;
}

void SubmitLoanPage::show(QWidget* context, int assetSType, const std::optional<Asset>& editAsset)
{
    if (!context)
        return;
    if (Responsive::isDesktop(context->window()->size())) {
        openSheet(context, [assetSType, editAsset](QWidget*) {
            return BasePage::create<SubmitLoanPage>(assetSType, editAsset);
        });
        return;
    }
    gotoPage(context, BasePage::create<SubmitLoanPage>(assetSType, editAsset));
}

void SubmitLoanPage::refreshRows()
{
    if (m_bookRow) {
        const std::optional<QString>& name = m_form->book().name;
        const bool has = name && !name->isEmpty();
        DebtFormSheets::setValue(m_bookRow, has ? *name : S::common_to_select(), has);
    }
    if (m_accountRow) {
        const std::optional<Asset>& account = m_form->account();
        DebtFormSheets::setValue(m_accountRow, account ? account->name : S::common_to_select(),
                                 account.has_value());
    }
    DebtFormSheets::setValue(m_startRow, SubmitLoanForm::timeText(m_form->startDate()), true);
    DebtFormSheets::setValue(m_endRow, SubmitLoanForm::timeText(m_form->endDate()),
                             m_form->endDate().has_value());
    if (m_include && m_include->value() != m_form->includeInTotal())
        m_include->setValue(m_form->includeInTotal());
}

void SubmitLoanPage::refreshImageIndicator()
{
    if (!m_imageIndicatorHolder || !m_imagePanel)
        return;
    QLayout* layout = m_imageIndicatorHolder->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    layout->addWidget(
        ImagePanelState::buildImageIndicator(this, m_imagePanel->state(), !m_imagePanel->isHidden()));
}

void SubmitLoanPage::onSave()
{
    hideSoftKeyboard();
    m_form->save(m_imagePanel ? m_imagePanel->state() : nullptr);
}

void SubmitLoanPage::toggleImagePanel()
{
    if (!m_imagePanel)
        return;
    hideSoftKeyboard();
    m_imagePanel->setVisible(m_imagePanel->isHidden());
    refreshImageIndicator();
}

void SubmitLoanPage::showDatePicker(bool forStart)
{
    hideSoftKeyboard();
    DatePickerParams params;
    const std::optional<QDateTime> current =
        forStart ? std::optional<QDateTime>(m_form->startDate()) : m_form->endDate();
    if (current && current->isValid())
        params.initDate = *current;
    params.withTime = false;
    params.showQuickDates = true;
    params.minDate = SubmitLoanForm::earliestDate();
    params.maxDate = forStart ? SubmitLoanForm::latestStartDate() : SubmitLoanForm::latestEndDate();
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
    DebtFormSheets::chooseAccount(this, [form](const std::optional<Asset>& asset) {
        if (form)
            form->setAccount(asset);
    });
}

void SubmitLoanPage::chooseBook()
{
    hideSoftKeyboard();
    QPointer<SubmitLoanForm> form(m_form);
    DebtFormSheets::chooseBook(this, m_form->book().bookid, [form](const Book& book) {
        if (form)
            form->setBook(book);
    });
}

void SubmitLoanPage::hideSoftKeyboard()
{
    if (QWidget* focused = focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
}

void SubmitLoanPage::mousePressEvent(QMouseEvent* event)
{
    hideSoftKeyboard();
    BasePage::mousePressEvent(event);
}

} // namespace zv
