/*
 * Makes the two buttons of the bottom bar, which differ in how they pass the account to the bill
 * editor. Both guard the page and read its account at the tap, so an account changed since then is
 * passed in its current form.
 */
#include "ui/asset/detail/asset_detail_bottom_buttons.h"

#include "i18n/s.h"
#include "ui/asset/detail/abs_asset_detail_page.h"
#include "ui/asset/detail/abs_asset_detail_state.h"
#include "ui/bill/submit_bill_page.h"
#include "ui/kit/zv_button_common.h"

#include <QPointer>

namespace zv {

namespace {
// Passed to the editor as a bare index, so it has to agree with the editor's tab order.
constexpr int kTransferTab = 2;
}

QWidget* AssetDetailBottomButtons::addBill(AbsAssetDetailPage* page)
{
    QPointer<AbsAssetDetailPage> self(page);
    ZVButtonCommonOptions options;
    options.icon = KitIcon::Kind::Add;
    auto* button = new ZVButtonCommon(
        S::add_new_bill(),
        [self] {
            if (self)
                SubmitBillPage::open(self, std::nullopt, std::nullopt, self->state().asset().assetId);
        },
        options);
    button->setObjectName(QStringLiteral("addBillButton"));
    return button;
}

// The card goes in the last argument, as the receiving side; the fourth, which `addBill` fills,
// stays empty.
QWidget* AssetDetailBottomButtons::repayment(AbsAssetDetailPage* page)
{
    QPointer<AbsAssetDetailPage> self(page);
    auto* button = new ZVButtonCommon(S::tranfser_credit_simple(), [self] {
        if (self)
            SubmitBillPage::open(self, std::nullopt, std::nullopt, std::nullopt, kTransferTab,
                                 self->state().asset().assetId);
    });
    button->setObjectName(QStringLiteral("repaymentButton"));
    return button;
}

} // namespace zv
