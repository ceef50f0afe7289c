/*
 * Adapts the switch chip to the image panel, showing a count of images where the fee and coupon
 * chips show an amount. The count is pulled from a callback on each rebuild and has no signal of
 * its own, so whoever adds or removes images has to call refreshCount.
 */
#include "ui/bill/submit/bill_image_chip.h"

#include "i18n/s.h"
#include "ui/bill/submit/bill_editor_state.h"
#include "ui/theme/theme_helper.h"

namespace zv {

BillImageChip::BillImageChip(BillEditorState& entry, std::function<int()> imageCount, const QMargins& margin,
                             std::function<void()> onClick, QWidget* parent)
    : AmountSwitchChip(entry, Setup{S::image(), S::common_save(), 0}, margin, std::move(onClick), parent),
      m_imageCount(std::move(imageCount))
{
    setObjectName(QStringLiteral("image_chip"));
    AbsBillChip::Params p = chip();
    p.tooltip = S::bill_image_add();
    setChip(p);
    // With no amount to watch, the switch's signal fills both places. This comes last because it
    // rebuilds at once and needs m_imageCount.
    watch(&BillEditorState::imageCheckChanged, &BillEditorState::imageCheckChanged);
}

QString BillImageChip::labelForCount(int count)
{
    if (count <= 0)
        return S::image();
    return S::image() + QLatin1Char('(') + QString::number(count) + QLatin1Char(')');
}

bool BillImageChip::readCheck() const
{
    return entry().imageCheck();
}

QString BillImageChip::labelText(bool) const
{
    // The state is ignored, so the count stays visible while the panel is open; without a callback
    // it is 0.
    return labelForCount(m_imageCount ? m_imageCount() : 0);
}

QColor BillImageChip::highlight() const
{
    return ThemeHelper::currentTheme().scheme.secondary;
}

QString BillImageChip::spokenText() const
{
    return isOn() ? S::bill_image_panel_close() : S::bill_image_add();
}

} // namespace zv
