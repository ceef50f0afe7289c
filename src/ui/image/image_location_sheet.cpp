/*
 * Offers the two image-host regions and applies the one tapped. The current region is read once,
 * while the cards are built, and decides which of them is ticked. Both cards end in `_switch`,
 * which hands the choice to ImageHostConfig and closes the sheet, so the ticks are not updated in
 * place.
 */
#include "ui/image/image_location_sheet.h"

#include "core/image_host_config.h"
#include "i18n/s.h"
#include "ui/kit/display/safe_area_empty.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/sheet/sheet_option_colored_item_widget.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/tips/simple_sheet_header_widget.h"
#include "ui/theme/theme_helper.h"

#include <QVBoxLayout>

namespace zv {

ImageLocationSheet::ImageLocationSheet(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("imageLocationSheet"));
    // One flag feeds both cards, negated for the first and as it is for the second, so exactly one
    // is ticked when the sheet opens.
    const bool overseas = ImageHostConfig::isOverseas();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new SimpleSheetHeaderWidget(S::location_title(), std::nullopt, std::nullopt, this));
    column->addSpacing(16);
    auto* hint = new PlainLabel(S::location_hint(), this);
    hint->setObjectName(QStringLiteral("locationHint"));
    hint->setWordWrap(true);
    hint->setContentsMargins(16, 0, 16, 0);
    applyTextStyle(hint, ThemeHelper::currentTheme().bodyMedium);
    column->addWidget(hint);

    SheetOptionColoredItemWidget::Params china;
    china.title = S::location_option_china();
    china.color = kChinaColor;
    china.selected = !overseas;
    china.onTap = [this] { _switch(false); };
    m_china = new SheetOptionColoredItemWidget(std::move(china), this);
    column->addWidget(m_china);

    SheetOptionColoredItemWidget::Params abroad;
    abroad.title = S::location_option_overseas();
    abroad.color = kOverseasColor;
    abroad.selected = overseas;
    abroad.isLast = true;
    abroad.onTap = [this] { _switch(true); };
    m_overseas = new SheetOptionColoredItemWidget(std::move(abroad), this);
    column->addWidget(m_overseas);
    column->addWidget(new SafeAreaEmpty(0, this));
}

void ImageLocationSheet::_switch(bool overseas)
{
    // The choice is handed over before the sheet closes, so that it is not still pending when the
    // closing is handled.
    ImageHostConfig::updateLocation(overseas);
    closeSheet(this);
}

} // namespace zv
