/*
 * Builds the placeholder in its constructor: a centred column of picture, wrapped hint text and an
 * add label in the theme's secondary colour. The labels get no handlers here. The one callback
 * handed to the tap surface answers a tap, so the add label is a cue and not a button of its own.
 */
#include "ui/asset/submit/choose_asset_empty_widget.h"

#include "i18n/s.h"
#include "ui/kit/display/network_image_wrapper.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/theme_helper.h"

#include <QVBoxLayout>

namespace zv {

ChooseAssetEmptyWidget::ChooseAssetEmptyWidget(std::function<void()> onTap, QWidget* parent) : TapSurface(parent)
{
    setObjectName(QStringLiteral("ChooseAssetEmpty"));
    setFill(Qt::transparent);
    setOnTap(std::move(onTap));
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 24, 16, 24);
    column->setSpacing(8);
    // The width is 80 * 3 / 2 = 120 for a height of 80; multiplying first matters, as 3 / 2 alone
    // is 1 in integers.
    column->addWidget(new NetworkImageWrapper(QString::fromLatin1(kPicture), kPictureHeight * 3 / 2,
                                              kPictureHeight, this),
                      0, Qt::AlignHCenter);
    auto* tips = new PlainLabel(S::choose_asset_empty_tips(), this);
    tips->setAlignment(Qt::AlignHCenter);
    tips->setWordWrap(true);
    applyTextStyle(tips, buildHintTextStyle());
    column->addWidget(tips);
    auto* add = new PlainLabel(S::asset_add_new_account(), this);
    add->setObjectName(QStringLiteral("ChooseAssetAddNew"));
    add->setAlignment(Qt::AlignHCenter);
    TextStyle addStyle = theme.bodyMedium;
    addStyle.color = theme.scheme.secondary;
    applyTextStyle(add, addStyle);
    column->addWidget(add);
}

} // namespace zv
