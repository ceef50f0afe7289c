#include "ui/asset/asset_editor_screens.h"

#include "ui/asset/assettype/choose_asset_type_sheet.h"
#include "ui/asset/credit/graceperiod/credit_grace_period_entry.h"
#include "ui/asset/list/asset_group_credit_widget.h"
#include "ui/asset/list/asset_list_page.h"
#include "ui/asset/submit/choose_asset_sheet_widget.h"
#include "ui/asset/submit/submit_asset_common_widget.h"
#include "ui/namedpages/named_pages.h"

#include <QPointer>

namespace zv {

void AssetEditorScreens::install()
{
    // Adding an account: the type (and bank) chooser, then the editor of
    // that type over the opener while it is still there. Debts and loans
    // have forms of their own, reached from their own pages.
    NamedPages::setOpener(PageNames::kChooseAssetType, [](QWidget* context, const QVariantMap& args) -> QWidget* {
        QPointer<QWidget> opener(context);
        return ChooseAssetTypeSheetWidget::show(
            context,
            [opener](const AssetType& type, const std::optional<Bank>& bank) {
                if (!opener || !AssetListPage::opensEditor(type))
                    return;
                QVariantMap editor{{QStringLiteral("assetType"), QVariant::fromValue(type)}};
                if (bank)
                    editor.insert(QStringLiteral("bank"), QVariant::fromValue(*bank));
                NamedPages::open(opener, PageNames::kSubmitAssetCommon, editor);
            },
            args.value(QStringLiteral("withInstallment")).toBool());
    });
    // The editor of a new account of a type, or of an existing one.
    NamedPages::setOpener(PageNames::kSubmitAssetCommon, [](QWidget* context, const QVariantMap& args) -> QWidget* {
        SubmitAssetCommonOptions options;
        if (const QVariant asset = args.value(QStringLiteral("asset")); asset.canConvert<Asset>())
            options.editAsset = asset.value<Asset>();
        if (const QVariant type = args.value(QStringLiteral("assetType")); type.canConvert<AssetType>())
            options.assetType = type.value<AssetType>();
        if (const QVariant bank = args.value(QStringLiteral("bank")); bank.canConvert<Bank>())
            options.bank = bank.value<Bank>();
        if (!options.editAsset && !options.assetType)
            return nullptr;
        return SubmitAssetCommonWidget::show(context, std::move(options));
    });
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
    AssetGroupCreditWidget::gracePeriodEntry = [](QWidget* parent) -> QWidget* {
        return BasePage::create<CreditGracePeriodEntry>(parent);
    };
}

} // namespace zv
