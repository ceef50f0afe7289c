/*
 * Builds the amount form of a bill, with a total and, depending on the bill type, a coupon and a
 * fee field, and turns the typed texts into one pair of total and signed fee. show() puts the form
 * into an overlay; from there the confirm button, or Enter in the last field, leads to confirm(),
 * which checks the amounts, closes the dialog and hands the pair to the callback. A fee travels as
 * a positive second value and a coupon as a negative one, both on the way in and on the way out.
 */
#include "ui/cycle/repeattask/widget/bill_money_input_dialog.h"

#include "core/format_money.h"
#include "core/server_host_config.h"
#include "core/toast.h"
#include "core/zv_money_formatter.h"
#include "i18n/s.h"
#include "model/bill.h"
#include "ui/kit/bar_action.h"
#include "ui/kit/dialog_overlay.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/option_edit_item.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/tips/tile_tips_list_sheet.h"
#include "ui/kit/zv_dialog_button.h"
#include "ui/kit/zv_dialog_react.h"
#include "ui/theme/colors.h"
#include "ui/theme/font_configs.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zv {

namespace {

constexpr double kMoneyConfirmTint = 0.2;
constexpr int kMoneyFieldGap = 8;

bool isTransferOrRepay(int billType)
{
    return billType == Bill::kTransfer || billType == Bill::kCreditRepay;
}

} // namespace

// The rows are created before the signals between them are connected, so filling in the start
// amounts triggers no clearing, and chainFields runs once it is known which rows exist.
BillMoneyInputDialog::BillMoneyInputDialog(int billType, const MoneyPair& pair, OnConfirm onConfirm,
                                           QWidget* parent)
    : QWidget(parent), m_billType(billType), m_onConfirm(std::move(onConfirm))
{
    setObjectName(QStringLiteral("BillMoneyInputDialog"));
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kMoneyFieldGap);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 4);
    header->setSpacing(8);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* title = new PlainLabel(S::money_input_dialog_title(), this);
    title->setObjectName(QStringLiteral("moneyDialogTitle"));
    title->setWordWrap(true);
    TextStyle titleStyle = theme.titleMedium;
    titleStyle.weight = QFont::Bold;
    applyTextStyle(title, titleStyle);
    titles->addWidget(title);
    // The subtitle appears only for types that offer both a coupon and a fee.
    if (showsCoupon(billType) && showsFee(billType)) {
        m_subTitle = new PlainLabel(S::money_input_dialog_sub_title(), this);
        m_subTitle->setObjectName(QStringLiteral("moneyDialogSubTitle"));
        m_subTitle->setWordWrap(true);
        applyTextStyle(m_subTitle, buildHintTextStyle());
        titles->addWidget(m_subTitle);
    }
    header->addLayout(titles, 1);
    // The button callbacks go through this guarded pointer, so a click that arrives after the
    // dialog is gone does nothing.
    QPointer<BillMoneyInputDialog> self(this);
    m_help = buildSimpleBarAction(this,
                                  [self] {
                                      if (self)
                                          self->showTipsSheet();
                                  },
                                  {.iconAsset = QStringLiteral("assets/icons/ic_help_outline.svg"),
                                   .iconColor = theme.hintColor,
                                   .tooltips = S::common_tips()});
    m_help->setObjectName(QStringLiteral("moneyDialogHelp"));
    // Tinted with the hint colour rather than the bar's, the icon is drawn again for a new theme.
    if (auto* helpTool = qobject_cast<QToolButton*>(m_help)) {
        new ThemeChangeWatcher(helpTool, [helpTool] {
            helpTool->setIcon(QIcon(KitIcon::assetPixmap(QStringLiteral("assets/icons/ic_help_outline.svg"),
                                                         ThemeHelper::currentTheme().hintColor, 24)));
        });
    }
    header->addWidget(m_help, 0, Qt::AlignTop);
    column->addLayout(header);

    const double total = pair.first;
    const double fee = pair.second;
    m_total = buildInputWidget(S::total_amount(), QStringLiteral("moneyTotal"), total);
    column->addWidget(m_total);
    if (showsCoupon(billType)) {
        // The same signed value feeds both rows with opposite signs, and startText leaves a row
        // blank unless its amount is above 0. A fee of -5 fills the coupon with 5 and leaves the
        // fee row empty; a fee of 5 does the opposite.
        m_coupon = buildInputWidget(S::coupon(), QStringLiteral("moneyCoupon"), -fee);
        column->addWidget(m_coupon);
    }
    if (showsFee(billType)) {
        m_fee = buildInputWidget(S::fee(), QStringLiteral("moneyFee"), fee);
        column->addWidget(m_fee);
    }
    if (m_fee && m_coupon) {
        // Only one of them can hold an amount.
        connect(m_fee->lineEdit(), &QLineEdit::textChanged, this, [this] {
            // Testing for an amount above 0 stops the two handlers from calling each other in a
            // loop: clearing the other field fires its textChanged too, but that field now reads
            // as 0 and clears nothing back.
            if (read(m_fee) > 0)
                m_coupon->setText(QString());
        });
        connect(m_coupon->lineEdit(), &QLineEdit::textChanged, this, [this] {
            if (read(m_coupon) > 0)
                m_fee->setText(QString());
        });
    }
    chainFields();

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 8, 0, 0);
    buttons->setSpacing(12);
    m_cancel = ZVDialogReact::buildCancelButton(this);
    buttons->addWidget(m_cancel, 1);
    m_confirm = new ZVDialogButton(
        S::common_confirm(), withOpacity(theme.scheme.secondary, kMoneyConfirmTint), theme.scheme.secondary,
        [self] {
            if (self)
                self->confirm();
        },
        this);
    m_confirm->setObjectName(QStringLiteral("moneyConfirm"));
    buttons->addWidget(m_confirm, 1);
    column->addLayout(buttons);
}

// Answers null without a context, so callers must test the result. The body is set before the
// overlay opens, and the focus comes last so that typing goes straight into the total.
BillMoneyInputDialog* BillMoneyInputDialog::show(QWidget* context, int billType, const MoneyPair& pair,
                                                 OnConfirm onConfirm)
{
    if (!context)
        return nullptr;
    auto* overlay = new DialogOverlay(true);
    overlay->attach(context);
    auto* dialog = new BillMoneyInputDialog(billType, pair, std::move(onConfirm));
    ZVDialogReact::Params params;
    params.content = dialog;
    overlay->setBody(new ZVDialogReact(std::move(params)));
    overlay->open(context);
    dialog->totalField()->setFocus(Qt::OtherFocusReason);
    return dialog;
}

// Income is the one type without a coupon; the fee is limited to transfers and repayments, so a
// spending bill shows the total and the coupon only.
bool BillMoneyInputDialog::showsCoupon(int billType)
{
    return billType != Bill::kIncome;
}

bool BillMoneyInputDialog::showsFee(int billType)
{
    return isTransferOrRepay(billType);
}

QString BillMoneyInputDialog::startText(double amount)
{
    // Written as a negated comparison so that NaN also gives an empty field, as do 0 and negative
    // amounts.
    if (!(amount > 0))
        return {};
    MoneyFormatOptions options;
    options.keepInt = true;
    // The text is meant for editing, so an amount such as 1500 starts without a separator inside
    // it.
    options.withThousands = false;
    return formatMoney(amount, options);
}

QLineEdit* BillMoneyInputDialog::totalField() const
{
    return m_total->lineEdit();
}

// Null when the bill type has no such row, as with feeField(); only the total is there for every
// type.
QLineEdit* BillMoneyInputDialog::couponField() const
{
    return m_coupon ? m_coupon->lineEdit() : nullptr;
}

QLineEdit* BillMoneyInputDialog::feeField() const
{
    return m_fee ? m_fee->lineEdit() : nullptr;
}

OptionEditItem* BillMoneyInputDialog::buildInputWidget(const QString& title, const QString& name,
                                                       double amount)
{
    OptionEditItem::Options options;
    options.hintText = ZVMoneyFormatter::getEmptyMoneyHint();
    options.isMoney = true;
    options.lengthLimit = kMoneyLength;
    auto* item = new OptionEditItem(title, options, this);
    // The row and its line edit get different names, such as "moneyTotalRow" and "moneyTotal", so
    // a lookup by name finds the intended one.
    item->setObjectName(name + QStringLiteral("Row"));
    item->setFocusTarget(item->field());
    item->lineEdit()->setObjectName(name);
    item->setText(startText(amount));
    return item;
}

// Tab and Enter follow the order in which the rows are laid out: total, coupon, fee. Rows the type
// does not show are left out, so for income Enter in the total confirms at once.
void BillMoneyInputDialog::chainFields()
{
    QList<OptionEditItem*> items{m_total};
    if (m_coupon)
        items.append(m_coupon);
    if (m_fee)
        items.append(m_fee);
    for (int i = 0; i < items.size(); ++i) {
        QLineEdit* field = items[i]->lineEdit();
        QLineEdit* next = i + 1 < items.size() ? items[i + 1]->lineEdit() : nullptr;
        if (next)
            setTabOrder(field, next);
        connect(field, &QLineEdit::returnPressed, this, [this, next] {
            if (next)
                next->setFocus(Qt::TabFocusReason);
            else
                confirm();
        });
    }
}

double BillMoneyInputDialog::read(const OptionEditItem* item) const
{
    // A row that the type does not show counts as 0.
    if (!item)
        return 0;
    return ZVMoneyFormatter::string2Double(item->text().trimmed());
}

void BillMoneyInputDialog::refuse(const QString& message, OptionEditItem* focus)
{
    toast(message);
    // Without a field to go to, the focus stays where it is.
    if (focus)
        focus->lineEdit()->setFocus(Qt::OtherFocusReason);
}

// Every check runs before anything closes, so a refusal keeps the dialog open with the typed texts
// and answers false.
bool BillMoneyInputDialog::confirm()
{
    const double total = read(m_total);
    if (!(total > 0)) {
        refuse(S::alert_no_money(), nullptr);
        return false;
    }
    double fee = 0;
    if (m_fee) {
        const double typed = read(m_fee);
        // Only a fee above the total is refused. One equal to it passes: a total of 50 with a fee
        // of 50 is accepted.
        if (typed > total) {
            refuse(S::bill_fee_can_not_than_total_money(), m_fee);
            return false;
        }
        if (typed > 0)
            fee = typed;
    }
    // Read after the fee, so a coupon would replace it if both held an amount; the handlers that
    // clear the other field keep that from happening while the user types.
    if (m_coupon) {
        const double typed = read(m_coupon);
        if (typed > total) {
            refuse(S::bill_coupon_can_not_than_total_money(), m_coupon);
            return false;
        }
        if (typed > 0)
            fee = -typed;
    }
    // Copied to a local before closing, because the dialog may not outlive closeSheet. From here
    // on only locals are used, so no member should be read below.
    const OnConfirm onConfirm = m_onConfirm;
    closeSheet(this);
    // Runs after the dialog has closed, so the callback can open something else. A total of 100
    // with a coupon of 5 arrives as {100, -5}.
    if (onConfirm)
        onConfirm({total, fee});
    return true;
}

void BillMoneyInputDialog::showTipsSheet()
{
    QList<TileItem> items;
    items.append({S::fee(), S::fee_for_transfer_hint() + QLatin1Char('\n') + S::fee_for_transfer_eg(),
                  ServerHostConfig::getResUrl(QStringLiteral("ic_fee.svg"))});
    // Only the coupon's explanation depends on the bill type: for a transfer or repayment it
    // describes that case, otherwise a spending.
    const QString couponText = isTransferOrRepay(m_billType)
                                   ? S::coupon_hint_transfer() + QLatin1Char('\n') + S::coupon_eg_2()
                                   : S::coupon_hint_spend() + QLatin1Char('\n') + S::coupon_eg_1();
    items.append({S::coupon(), couponText, ServerHostConfig::getResUrl(QStringLiteral("ic_coupon.svg"))});
    // The items are captured by value, so the builder does not depend on this function's locals
    // whenever it runs.
    openSheet(this, [items](QWidget*) -> QWidget* {
        BaseTipsListSheet::Params params;
        params.title = S::common_tips();
        params.confirmText = S::common_i_see();
        params.onConfirm = [](QWidget* sheet) { closeSheet(sheet); };
        auto* sheet = new TileTipsListSheet(std::move(params), items);
        sheet->setObjectName(QStringLiteral("moneyTipsSheet"));
        return sheet;
    });
}

} // namespace zv
