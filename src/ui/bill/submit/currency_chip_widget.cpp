/*
 * Shows the source currency of the editor's working values and starts the conversion when tapped.
 * onTap() reopens values already held, or gathers new ones through onChooseCurrency(); both ways
 * end in openDialog(). On confirmation the values go to the entry, then into its money, fee or
 * coupon texts, and last to the m_onSetCurrency callback. The entry holds the shared state, and
 * its currencyValuesChanged signal refreshes the code on the button.
 */
#include "ui/bill/submit/currency_chip_widget.h"

#include "core/format_money.h"
#include "core/toast.h"
#include "core/user_api_configs.h"
#include "i18n/s.h"
#include "model/bill.h"
#include "ui/bill/submit/bill_editor_state.h"
#include "ui/bill/submit/calculate_panel_state.h"
#include "ui/currency/currency_choose_widget.h"
#include "ui/currency/currency_dialogs.h"

#include <QHBoxLayout>
#include <QPointer>
#include <cmath>

namespace zv {

CurrencyChipWidget::CurrencyChipWidget(BillEditorState& entry, OnSetCurrency onSetCurrency,
                                       std::function<void()> onClick, QWidget* parent)
    : QWidget(parent), m_entry(entry), m_onSetCurrency(std::move(onSetCurrency)),
      m_onClick(std::move(onClick))
{
    setObjectName(QStringLiteral("currency_chip"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_button = new CurrencyChooseWidget(
        QString(), [this] { onTap(); }, true, this);
    row->addWidget(m_button);
    connect(&m_entry, &BillEditorState::currencyValuesChanged, this, [this] { refresh(); });
    // Needs m_button, so it comes after the button is made; it gives the button its first code, as
    // the button starts with an empty one.
    refresh();
}

QString CurrencyChipWidget::shownCode() const
{
    return m_button->code();
}

void CurrencyChipWidget::refresh()
{
    const std::optional<CurrencyValues>& values = m_entry.currencyValues();
    // Values without a source symbol, or with an empty one, count as no currency and show the base
    // currency.
    if (values && values->srcSymbol && !values->srcSymbol->isEmpty())
        m_button->setCode(*values->srcSymbol);
    else
        m_button->setCode(UserApiConfigs::getBaseCurrency());
}

QString CurrencyChipWidget::valueText(double value)
{
    MoneyFormatOptions options;
    // The text goes back into the entry, where calculateValue() parses it again, so 1234 must be
    // "1234" and not "1,234".
    options.withThousands = false;
    options.keepInt = true;
    return formatMoney(value, options);
}

void CurrencyChipWidget::onTap()
{
    const std::optional<CurrencyValues>& held = m_entry.currencyValues();
    const int type = m_entry.billType();
    // Held values win for every bill type: the checks on the accounts below apply only while no
    // source currency is set.
    if (held && held->srcSymbol && !held->srcSymbol->isEmpty()) {
        showExistValues(*held);
    } else if (type == Bill::kTransfer || type == Bill::kCreditRepay) {
        const std::optional<Asset> out = m_entry.getChooseAsset(type);
        const std::optional<Asset>& in = m_entry.inAsset();
        if (!out) {
            toast(S::error_no_transfer_out_asset());
        } else if (!in) {
            toast(S::error_no_transfer_in_asset());
        } else if (out->isBaseCurrency() && in->isBaseCurrency()) {
            toast(S::no_need_currency_convert());
            // Leaves before the click callback; the two cases of a missing account show a toast
            // and still run it.
            return;
        } else {
            onChooseCurrency(std::nullopt);
        }
    } else {
        // The list may answer after the chip is gone, so the callback holds a guarded pointer and
        // does nothing then.
        QPointer<CurrencyChipWidget> self(this);
        CurrencyDialogs::instance().showCurrencyList(this, S::currency_manage_title(),
                                                     [self](const QString& code) {
                                                         if (self)
                                                             self->onChooseCurrency(code);
                                                     });
    }
    if (m_onClick)
        m_onClick();
}

void CurrencyChipWidget::onChooseCurrency(const std::optional<QString>& srcCode)
{
    const int type = m_entry.billType();
    const std::optional<Asset> account = m_entry.getChooseAsset(type);
    // The entry's texts may still hold an unfinished sum, so each is evaluated first: "100+20"
    // counts as 120, and an empty text as 0.
    const double coupon = CalculatePanelState::calculateValue(m_entry.couponValue());
    const double fee = CalculatePanelState::calculateValue(m_entry.feeValue());
    const double amount = CalculatePanelState::calculateValue(m_entry.money());
    CurrencyValues values;
    if (type == Bill::kTransfer || type == Bill::kCreditRepay) {
        const std::optional<Asset>& in = m_entry.inAsset();
        // A transfer or repayment needs both accounts, so without either one no dialog opens.
        if (!account || !in)
            return;
        values = CurrencyValues::fromTransfer(*account, *in, amount, fee, coupon);
    } else {
        // Other bills may have no account; a null pointer passes that on.
        values = CurrencyValues::fromNonTransfer(srcCode, account ? &*account : nullptr, amount, fee, coupon);
    }
    // A coupon wins over a fee here.
    if (coupon != 0)
        values.srcFeeOrCoupon = -coupon;
    openDialog(values);
}

void CurrencyChipWidget::showExistValues(const CurrencyValues& values)
{
    // The held values go in as they are, not worked out again from the current texts.
    openDialog(values);
}

void CurrencyChipWidget::openDialog(const CurrencyValues& values)
{
    const int type = m_entry.billType();
    QPointer<CurrencyChipWidget> self(this);
    CurrencyDialogs::instance().showConvert(this, type, m_entry.getChooseAsset(type), values,
                                            [self](const CurrencyValues& confirmed) {
                                                if (!self)
                                                    return;
                                                // The entry takes the values first and its texts
                                                // second, so m_onSetCurrency runs after both are
                                                // updated.
                                                self->m_entry.refreshCurrency(confirmed);
                                                self->writeBack(confirmed);
                                                if (self->m_onSetCurrency)
                                                    self->m_onSetCurrency(confirmed);
                                            });
}

// srcFeeOrCoupon holds a fee or a coupon in one signed number: above 0 is a fee, below 0 a coupon.
// A fee of 3 with a coupon of 5 becomes -5 in onChooseCurrency(), and if confirmed unchanged it
// sets the coupon text to "5" and leaves the fee text alone. With 0, neither text is touched.
void CurrencyChipWidget::writeBack(const CurrencyValues& values)
{
    m_entry.setMoney(valueText(values.srcValue));
    if (values.srcFeeOrCoupon > 0)
        m_entry.setFeeValue(valueText(values.srcFeeOrCoupon));
    else if (values.srcFeeOrCoupon < 0)
        m_entry.setCouponValue(valueText(std::abs(values.srcFeeOrCoupon)));
}

} // namespace zv
