/*
 * Centres the empty-history hint, wraps it over several lines and draws it in the theme's hint
 * colour, read once when the label is built.
 */
#include "ui/assetrecord/assetline/list/asset_line_empty_widget.h"

#include "i18n/s.h"
#include "ui/kit/kit_styles.h"
#include "ui/theme/theme_helper.h"

namespace zv {

AssetLineEmptyWidget::AssetLineEmptyWidget(QWidget* parent) : PlainLabel(S::asset_lien_empty_hint(), parent)
{
    setObjectName(QStringLiteral("AssetLineEmptyWidget"));
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    applyTextStyle(this, buildHintTextStyle(ThemeHelper::currentTheme().hintColor));
}

} // namespace zv
