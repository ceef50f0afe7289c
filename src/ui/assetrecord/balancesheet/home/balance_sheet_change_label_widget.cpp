/*
 * Paints a small badge of percentage text and arrow by hand, without child widgets. Text,
 * direction and colour are fixed at construction; sizeHint() and paintEvent() measure the text
 * with the same font and must agree on the layout.
 */
#include "ui/assetrecord/balancesheet/home/balance_sheet_change_label_widget.h"

#include "core/format_money.h"
#include "ui/kit/page_helpers.h"
#include "ui/theme/colors.h"
#include "ui/theme/font_configs.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace zv {

namespace {

// Used for both measuring and painting, so a change here moves both together.
constexpr int kBadgeArrow = 16;
constexpr int kBadgeGap = 4;
constexpr int kBadgePadH = 6;
constexpr int kBadgePadV = 2;
constexpr int kBadgeFontSize = 12;

} // namespace

BalanceSheetChangeLabelWidget::BalanceSheetChangeLabelWidget(double ratio, bool up, QWidget* parent)
    : QWidget(parent), m_text(ratioText(ratio)), m_up(up), m_color(changeColor(up))
{
    setObjectName(QStringLiteral("BalanceSheetChangeLabelWidget"));
    setFont(FontConfigs::font(kBadgeFontSize));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The sign is dropped, so the direction must be passed separately as `up`; it is not checked
// against the ratio.
QString BalanceSheetChangeLabelWidget::ratioText(double ratio)
{
    MoneyFormatOptions options;
    options.decimals = 1;
    // A ratio of 12.5 therefore reads "1250.0%", with no separator.
    options.withThousands = false;
    return formatMoney(std::fabs(ratio) * 100, options) + QLatin1Char('%');
}

QColor BalanceSheetChangeLabelWidget::changeColor(bool up)
{
    return getBillColor(up ? 1 : 0);
}

QSize BalanceSheetChangeLabelWidget::sizeHint() const
{
    const QFontMetrics fm(font());
    // The width is the text plus 32 (6 + 4 + 16 + 6); the height is at least 20, the arrow's 16
    // plus 2 above and below.
    return {kBadgePadH + fm.horizontalAdvance(m_text) + kBadgeGap + kBadgeArrow + kBadgePadH,
            std::max(fm.height(), kBadgeArrow) + 2 * kBadgePadV};
}

void BalanceSheetChangeLabelWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(withOpacity(m_color, 0.1));
    p.drawRoundedRect(rect(), 4, 4);
    // The pen was off so that the box has no outline; the text needs it again.
    p.setPen(m_color);
    const QFontMetrics fm(font());
    const int textWidth = fm.horizontalAdvance(m_text);
    p.drawText(QRect(kBadgePadH, 0, textWidth, height()), Qt::AlignVCenter | Qt::AlignLeft, m_text);
    // The arrow: a shaft and a head, pointing up or down.
    const QRectF box(kBadgePadH + textWidth + kBadgeGap, (height() - kBadgeArrow) / 2.0, kBadgeArrow,
                     kBadgeArrow);
    const double cx = box.center().x();
    // An inset of 3 at both ends leaves a shaft of 10 in the box of 16.
    const double top = box.top() + 3;
    const double bottom = box.bottom() - 3;
    QPen pen(m_color, 1.6);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(cx, top), QPointF(cx, bottom));
    QPainterPath head;
    if (m_up) {
        // Both arms start 4 aside and 4 below the tip, which makes them slant at 45 degrees.
        head.moveTo(cx - 4, top + 4);
        head.lineTo(cx, top);
        head.lineTo(cx + 4, top + 4);
    } else {
        head.moveTo(cx - 4, bottom - 4);
        head.lineTo(cx, bottom);
        head.lineTo(cx + 4, bottom - 4);
    }
    p.drawPath(head);
}

} // namespace zv
