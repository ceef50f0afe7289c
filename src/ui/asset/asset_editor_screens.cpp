#include "ui/asset/asset_editor_screens.h"

#include "ui/asset/asset_helper.h"
#include "ui/asset/assettype/choose_asset_type_sheet.h"
#include "ui/asset/credit/graceperiod/credit_grace_period_entry.h"
#include "ui/asset/list/asset_group_credit_widget.h"
#include "ui/asset/list/asset_list_page.h"
#include "ui/asset/submit/choose_asset_sheet_widget.h"
#include "ui/asset/submit/submit_asset_common_widget.h"

#include <QPointer>

namespace zv {

void AssetEditorScreens::install()
{
    AssetListPage::chooseAssetType = [](QWidget* context, AssetListPage::OnAssetTypeChosen onChosen,
                                        bool withInstallment) {
        ChooseAssetTypeSheetWidget::show(context, std::move(onChosen), withInstallment);
    };
    AssetListPage::openAssetEditor = [](QWidget* context, const AssetType& type,
                                        const std::optional<Bank>& bank) {
        SubmitAssetCommonOptions options;
        options.assetType = type;
        options.bank = bank;
        SubmitAssetCommonWidget::show(context, std::move(options));
    };
    ChooseAssetSheetWidget::addAssetFlow = [](QWidget* sheet) {
        // The editor opens over the account chooser while it is still open,
        // else over its window.
        QPointer<QWidget> chooser(sheet);
        QPointer<QWidget> window(sheet ? sheet->window() : nullptr);
        ChooseAssetTypeSheetWidget::show(
            sheet,
            [chooser, window](const AssetType& type, const std::optional<Bank>& bank) {
                QWidget* context = chooser ? chooser.data() : window.data();
                if (!context || !AssetListPage::opensEditor(type))
                    return;
                SubmitAssetCommonOptions options;
                options.assetType = type;
                options.bank = bank;
                SubmitAssetCommonWidget::show(context, std::move(options));
            },
            false);
    };
    // Editing a cash account, card, recharge or investment account from the
    // asset rows, the hidden assets and the detail pages.
    AssetHelper::editCommonAsset = [](QWidget* context, const Asset& asset) {
        SubmitAssetCommonOptions options;
        options.editAsset = asset;
        SubmitAssetCommonWidget::show(context, std::move(options));
    };
    AssetGroupCreditWidget::gracePeriodEntry = [](QWidget* parent) -> QWidget* {
        return BasePage::create<CreditGracePeriodEntry>(parent);
    };
}

} // namespace zv
