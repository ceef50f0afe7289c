/*
 * Lays out and paints the shared frame of an asset row and passes taps to its owner. A derived row
 * builds its own parts, then hands them to setUpFrame, which adds the check box on a
 * multiple-choice list. Row tap and box end in the same callback, and m_options is not changed by
 * either.
 */
#include "ui/asset/abs_asset_widget.h"

#include "ui/kit/kit_styles.h"
#include "ui/kit/option/zv_check_box.h"

#include <QHBoxLayout>
#include <QPainter>

namespace zv {

AbsAssetWidget::AbsAssetWidget(const Asset& asset, Options options, QWidget* parent)
    : TapSurface(parent), m_asset(asset), m_options(std::move(options))
{
    if (m_asset.lastInGroup)
        setCorners(CornerRadii::bottom(kLastRadius));
    setOnTap([this] {
        if (m_options.onAssetClick)
            m_options.onAssetClick(m_asset);
    });
}

// Call once, at the end of the derived constructor: it installs the widget's layout, and
// checkBox() is null until then.
void AbsAssetWidget::setUpFrame(QWidget* icon, QWidget* middle, QWidget* end)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kPaddingH, kPaddingV, kPaddingH, kPaddingV);
    row->setSpacing(0);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    row->addSpacing(kGap);
    row->addWidget(middle, 1);
    if (end) {
        row->addSpacing(kGap);
        row->addWidget(end, 0, Qt::AlignVCenter);
    }
    if (m_options.isMultipleSelect) {
        ZVCheckBox::Options box;
        // The box reports the tap; the owner decides the selection.
        box.onChanged = [this](bool) {
            if (m_options.onAssetClick)
                m_options.onAssetClick(m_asset);
        };
        m_checkBox = new ZVCheckBox(m_options.isSelected, box, this);
        m_checkBox->setObjectName(QStringLiteral("AssetCheckBox"));
        row->addSpacing(kGap);
        row->addWidget(m_checkBox, 0, Qt::AlignVCenter);
    }
}

void AbsAssetWidget::paintEvent(QPaintEvent* event)
{
    // The base paints first, or its background would cover the divider.
    TapSurface::paintEvent(event);
    QPainter painter(this);
    paintDivider(painter, rect(), false);
}

} // namespace zv
