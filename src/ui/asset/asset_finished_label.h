#pragma once

#include "i18n/s.h"
#include "ui/asset/base_asset_label_widget.h"
#include "ui/theme/theme_helper.h"

namespace zv {

/// "Finished" on a debt or loan that was settled, in the theme's hint colour.
class AssetFinishedLabel final : public BaseAssetLabelWidget
{
public:
    explicit AssetFinishedLabel(std::optional<QMargins> margin = std::nullopt, QWidget* parent = nullptr)
        : BaseAssetLabelWidget(S::title_debtloan_finish_status(), margin, parent)
    {
        setObjectName(QStringLiteral("AssetFinishedLabel"));
    }

protected:
    QColor currentColor() const override { return ThemeHelper::currentTheme().hintColor; }
};

} // namespace zv
