#include "ui/kit/chart/pie_chart_widget.h"

#include <QPainter>
#include <QtMath>

namespace zv {

PieChartWidget::PieChartWidget(QList<PieSlice> slices, double aspectRatio, QWidget* parent)
    : QWidget(parent), m_slices(std::move(slices)), m_ratio(aspectRatio > 0 ? aspectRatio : 1.5)
{
    setObjectName(QStringLiteral("PieChartWidget"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMinimumSize(120, 80);
}

int PieChartWidget::heightForWidth(int width) const
{
    return qMax(80, int(width / m_ratio));
}

QSize PieChartWidget::sizeHint() const
{
    return {300, heightForWidth(300)};
}

void PieChartWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Room at the sides for the labels.
    const double radius = qMax(10.0, qMin(height() / 2.0 - 14, width() / 2.0 - 70));
    const QPointF centre = QRectF(rect()).center();
    const QRectF outer(centre.x() - radius, centre.y() - radius, radius * 2, radius * 2);
    const double stroke = radius * 0.45;
    const QRectF ring = outer.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);

    double total = 0;
    for (const PieSlice& slice : m_slices)
        total += qMax(0.0, slice.value);
    if (m_slices.isEmpty() || total <= 0) {
        painter.setPen(QPen(QColor(0xBD, 0xBD, 0xBD), stroke, Qt::SolidLine, Qt::FlatCap));
        painter.drawEllipse(ring);
        return;
    }

    QFont labelFont = font();
    labelFont.setPointSizeF(qMax(7.0, font().pointSizeF() * 0.7));
    painter.setFont(labelFont);
    const QFontMetricsF metrics(labelFont);
    double start = 90; // degrees, counter-clockwise from three o'clock
    for (const PieSlice& slice : m_slices) {
        const double sweep = qMax(0.0, slice.value) / total * 360.0;
        if (sweep <= 0)
            continue;
        painter.setPen(QPen(slice.color, stroke, Qt::SolidLine, Qt::FlatCap));
        painter.drawArc(ring, int(start * 16), -int(std::ceil(sweep * 16)));
        // Labels of slices too thin to tell apart would only overlap.
        if (!slice.label.isEmpty() && sweep >= 6) {
            const double mid = qDegreesToRadians(start - sweep / 2);
            const QPointF dir(std::cos(mid), -std::sin(mid));
            const QPointF from = centre + dir * (radius + 2);
            const QPointF to = centre + dir * (radius + 10);
            painter.setPen(QPen(slice.color, 1));
            painter.drawLine(from, to);
            const bool right = dir.x() >= 0;
            const double room = right ? width() - to.x() - 4 : to.x() - 4;
            const QString text = metrics.elidedText(slice.label, Qt::ElideRight, qMax(20.0, room));
            const double w = metrics.horizontalAdvance(text);
            const QRectF box(right ? to.x() + 2 : to.x() - 2 - w, to.y() - metrics.height() / 2, w + 1,
                             metrics.height());
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(box, Qt::AlignVCenter | (right ? Qt::AlignLeft : Qt::AlignRight), text);
        }
        start -= sweep;
    }
}

} // namespace zv
