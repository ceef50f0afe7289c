/*
 * Paints a two-colour bar whose left part takes the share's fraction of the current width, so each
 * repaint follows a resize.
 */
#include "ui/assetrecord/balancesheet/home/balance_sheet_share_bar.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace zv {

// std::clamp does not turn NaN into a number, so a share that is not finite becomes 0 first.
BalanceSheetShareBar::BalanceSheetShareBar(double share, QWidget* parent)
    : QWidget(parent), m_share(std::isfinite(share) ? std::clamp(share, 0.0, 1.0) : 0.0)
{
    setObjectName(QStringLiteral("BalanceSheetShareBar"));
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void BalanceSheetShareBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), 2, 2);
    // The clip rounds both fills at the outer corners and leaves their meeting edge straight.
    p.setClipPath(outline);
    p.fillRect(rect(), QColor::fromRgba(kLiabilityColor));
    p.fillRect(QRectF(0, 0, width() * m_share, height()), QColor::fromRgba(kAssetColor));
}

} // namespace zv
