#include "ui/asset/debtloan/home/debt_loan_progress_ring.h"

#include "core/decimal.h"
#include "core/responsive.h"
#include "ui/theme/font_configs.h"
#include "ui/theme/theme_helper.h"

#include <QPainter>

namespace zv {

DebtLoanProgressRing::DebtLoanProgressRing(double progress, QColor color, QWidget* parent)
    : QWidget(parent), m_progress(progress), m_color(std::move(color))
{
    setObjectName(QStringLiteral("debt_loan_ring"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(sizeHint());
}

QString DebtLoanProgressRing::text() const
{
    return QString::number(Decimal::multiple(m_progress, 100), 'f', 2) + QLatin1Char('%');
}

double DebtLoanProgressRing::lineWidth() const
{
    return Responsive::isMobile(window()->size()) ? 6 : 8;
}

QSize DebtLoanProgressRing::sizeHint() const
{
    // Room for the widest line on both sides of the circle.
    const int side = 2 * kRadius + 8;
    return {side, side};
}

void DebtLoanProgressRing::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const QRectF circle(centre.x() - kRadius, centre.y() - kRadius, 2 * kRadius, 2 * kRadius);

    QColor track = m_color;
    track.setAlphaF(0.15);
    p.setPen(QPen(track, trackWidth()));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(circle);

    if (m_progress > 0) {
        p.setPen(QPen(m_color, lineWidth(), Qt::SolidLine, Qt::RoundCap));
        // Qt counts sixteenths of a degree, counter-clockwise from three o'clock.
        p.drawArc(circle, 90 * 16, -int(std::lround(std::clamp(m_progress, 0.0, 1.0) * 360 * 16)));
    }

    const ThemeData& theme = ThemeHelper::currentTheme();
    p.setPen(theme.bodySmall.color);
    // Readable like the captions beside the ring; "100.00%" still fits
    // inside the line.
    p.setFont(FontConfigs::font(theme.bodySmall.size - 1));
    p.drawText(circle, Qt::AlignCenter, text());
}

} // namespace zv
