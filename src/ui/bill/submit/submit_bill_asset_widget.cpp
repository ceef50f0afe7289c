/*
 * Shows the entry's account for the current bill type as the chip's label. Both signals lead to
 * rebuild, which works the whole chip out again from the entry.
 */
#include "ui/bill/submit/submit_bill_asset_widget.h"

#include "core/user_api_configs.h"
#include "i18n/s.h"
#include "model/bill.h"
#include "ui/bill/submit/bill_editor_state.h"

namespace zv {

SubmitBillAssetWidget::SubmitBillAssetWidget(BillEditorState& entry, const QMargins& margin,
                                             std::function<void()> onTap, QWidget* parent)
    : AddBillActionChip(Params{true, S::asset_none(), {}, S::a11_current_asset(), margin}, std::move(onTap), parent),
      m_entry(entry)
{
    setObjectName(QStringLiteral("asset_chip"));
    connect(&m_entry, &BillEditorState::billTypeChanged, this, [this] { rebuild(); });
    connect(&m_entry, &BillEditorState::outAssetChanged, this, [this] { rebuild(); });
    rebuild();
}

void SubmitBillAssetWidget::rebuild()
{
    const int type = m_entry.billType();
    Params p = chip();
    p.visible = type != Bill::kTransfer && type != Bill::kCreditRepay;
    // Accounts are looked up by type, so a change of type alone can change the name shown.
    const std::optional<Asset> asset = m_entry.getChooseAsset(type);
    if (!asset) {
        p.label = S::asset_none();
        p.spokenLabel = S::asset_none();
    } else {
        p.label = asset->name;
        // An account without a currency of its own shows the base currency: "Cash" with base CNY
        // reads "Cash CNY".
        if (UserApiConfigs::isMultiCurrencyOpen())
            p.label += QLatin1Char(' ') + asset->currency.value_or(UserApiConfigs::getBaseCurrency());
        p.spokenLabel = S::a11_current_asset() + QLatin1Char(' ') + p.label;
    }
    setChip(p);
}

} // namespace zv
