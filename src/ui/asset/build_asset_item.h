#pragma once

#include "model/asset.h"

#include <QColor>
#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace zv {

/// The named choices of `buildAssetItem`.
struct AssetItemOptions
{
    using Callback = std::function<void(const Asset&)>;
    Callback deleteCallback{};
    Callback editCallback{};
    Callback hideCallback{};
    Callback sortCallback{};
    bool isMultipleSelect = false;
    bool isSelected = false;
    bool showHideLabel = true;
};

/// One action offered on an asset row.
struct AssetRowAction
{
    QString objectName;
    QString text;
    QColor background;
    std::function<void()> run;
};

/// The actions of a row, in order (edit, delete, hide or "Cancel Hide",
/// sort), each only when its callback is given; none at all unless a hide
/// or sort callback is given.
QList<AssetRowAction> assetRowActions(const Asset& asset, const AssetItemOptions& options);

/// The row of an asset: `AssetCreditWidget` for a credit card, else
/// `AssetCommonWidget`. Rows with actions offer them in a context menu.
QWidget* buildAssetItem(const Asset& asset, std::function<void(const Asset&)> onAssetClick,
                        const AssetItemOptions& options = {}, QWidget* parent = nullptr);

} // namespace zv
