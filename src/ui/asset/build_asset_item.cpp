/*
 * Turns an asset into its list row and attaches the actions the caller allows. assetRowActions()
 * decides which actions exist and binds each one to the asset; buildAssetItem() picks the row
 * widget and puts those actions into a context menu. The menu is built anew for each right click
 * from the list fixed when the row was made.
 */
#include "ui/asset/build_asset_item.h"

#include "i18n/s.h"
#include "ui/asset/asset_common_widget.h"
#include "ui/asset/asset_credit_widget.h"
#include "ui/theme/theme_helper.h"

#include <QMenu>
#include <QPointer>

namespace zv {

namespace {

constexpr QRgb kEditColor = 0xFFFF9138;

} // namespace

QList<AssetRowAction> assetRowActions(const Asset& asset, const AssetItemOptions& options)
{
    QList<AssetRowAction> out;
    // An edit or delete callback alone gives no actions; either of the other two has to be set as
    // well.
    if (!options.hideCallback && !options.sortCallback)
        return out;
    const ThemeData& theme = ThemeHelper::currentTheme();
    const auto add = [&](const char* name, const QString& text, const QColor& color,
                         const AssetItemOptions::Callback& callback) {
        // The action keeps its own copies of the callback and the asset, because it runs long
        // after the references passed in here are gone.
        if (callback)
            out.append({QString::fromLatin1(name), text, color, [callback, asset] { callback(asset); }});
    };
    add("AssetEditAction", S::common_edit(), QColor::fromRgba(kEditColor), options.editCallback);
    add("AssetDeleteAction", S::common_delete(), theme.scheme.error, options.deleteCallback);
    // Every status other than normal counts as hidden, so the same callback then appears under the
    // text that undoes hiding.
    add("AssetHideAction", asset.status != Asset::kStatusNormal ? S::asset_cancel_hide() : S::asset_hide(),
        theme.hintColor, options.hideCallback);
    add("AssetSortAction", S::common_sort(), theme.scheme.secondary, options.sortCallback);
    return out;
}

QWidget* buildAssetItem(const Asset& asset, std::function<void(const Asset&)> onAssetClick,
                        const AssetItemOptions& options, QWidget* parent)
{
    AbsAssetWidget::Options rowOptions;
    rowOptions.onAssetClick = std::move(onAssetClick);
    rowOptions.isMultipleSelect = options.isMultipleSelect;
    rowOptions.isSelected = options.isSelected;
    rowOptions.showHideLabel = options.showHideLabel;
    AbsAssetWidget* row = nullptr;
    if (asset.type == Asset::kTypeCredit)
        row = new AssetCreditWidget(asset, rowOptions, parent);
    else
        row = new AssetCommonWidget(asset, rowOptions, parent);

    const QList<AssetRowAction> actions = assetRowActions(asset, options);
    if (actions.isEmpty())
        return row;
    // The desktop has no sliding rows: the actions come with a right click.
    row->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(row, &QWidget::customContextMenuRequested, row, [row, actions](const QPoint& pos) {
        auto* menu = new QMenu(row);
        menu->setObjectName(QStringLiteral("AssetRowMenu"));
        // popup() returns at once, so the menu has to outlive this handler; deleting it on close
        // keeps old menus from piling up under the row.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (const AssetRowAction& action : actions) {
            QAction* item = menu->addAction(action.text);
            item->setObjectName(action.objectName);
            // With the row as the context object, the action is dropped if the row is destroyed
            // first.
            QObject::connect(item, &QAction::triggered, row, action.run);
        }
        menu->popup(row->mapToGlobal(pos));
    });
    return row;
}

} // namespace zv
