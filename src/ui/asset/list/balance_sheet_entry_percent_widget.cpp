/*
 * Paints a bar in two layers, a full-width track and over it a fill whose width and colour both
 * come from the ratio.
 */
#include "ui/asset/list/balance_sheet_entry_percent_widget.h"

#include "ui/kit/kit_styles.h"
#include "ui/theme/theme_helper.h"

#include <QPainter>
#include <cmath>

namespace zv {

BalanceSheetEntryPercentWidget::BalanceSheetEntryPercentWidget(double ratio, QWidget* parent)
    : QWidget(parent), m_ratio(ratio)
{
    setObjectName(QStringLiteral("BalanceSheetEntryPercentWidget"));
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

double BalanceSheetEntryPercentWidget::fillFraction() const
{
    // NaN, infinite, zero and negative ratios leave the bar empty. On a bar 200 wide a ratio of
    // 0.45 fills 90, and 1.7 is capped and fills all 200.
    if (!std::isfinite(m_ratio) || m_ratio <= 0)
        return 0;
    return std::min(m_ratio, 1.0);
}

QColor BalanceSheetEntryPercentWidget::levelColor(DebtRatio::Level level)
{
    return QColor::fromRgba(DebtRatio::of(level).color);
}

void BalanceSheetEntryPercentWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF full(rect());
    buildCardBg({ThemeHelper::currentTheme().dividerColor}).paint(p, full);
    const double fraction = fillFraction();
    if (fraction > 0) {
        QRectF part = full;
        part.setWidth(full.width() * fraction);
        buildCardBg({levelColor(level())}).paint(p, part);
    }
}

} // namespace zv
