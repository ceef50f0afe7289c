#include "ui/kit/chart/pie_chart_widget.h"

#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cmath>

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
    QFont labelFont = font();
    labelFont.setPointSizeF(qMax(7.0, font().pointSizeF() * 0.7));
    const QFontMetricsF metrics(labelFont);
    double widest = 0;
    for (const PieSlice& slice : m_slices)
        widest = qMax(widest, metrics.horizontalAdvance(slice.label));
    // Room at the sides for the labels, as far as the ring can spare it.
    const double labelRoom = qMin(widest + 16, width() / 4.0);
    const double radius = qMax(10.0, qMin(height() / 2.0 - metrics.height(), width() / 2.0 - labelRoom));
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

    struct Label
    {
        QPointF from;
        QPointF elbow;
        double y;
        bool right;
        QColor color;
        QString text;
    };
    QList<Label> labels;
    double start = 90; // degrees, counter-clockwise from three o'clock
    for (const PieSlice& slice : m_slices) {
        const double sweep = qMax(0.0, slice.value) / total * 360.0;
        if (sweep <= 0)
            continue;
        painter.setPen(QPen(slice.color, stroke, Qt::SolidLine, Qt::FlatCap));
        painter.drawArc(ring, int(start * 16), -int(std::ceil(sweep * 16)));
        if (!slice.label.isEmpty()) {
            const double mid = qDegreesToRadians(start - sweep / 2);
            const QPointF dir(std::cos(mid), -std::sin(mid));
            const QPointF elbow = centre + dir * (radius + 8);
            labels.append(
                {centre + dir * (radius + 1), elbow, elbow.y(), dir.x() >= 0, slice.color, slice.label});
        }
        start -= sweep;
    }
    // Labels of one side keep a line apart, top to bottom.
    const double lineHeight = metrics.height();
    for (const bool right : {true, false}) {
        QList<Label*> side;
        for (Label& l : labels) {
            if (l.right == right)
                side.append(&l);
        }
        std::sort(side.begin(), side.end(), [](const Label* a, const Label* b) { return a->y < b->y; });
        double last = -1e9;
        for (Label* l : side) {
            l->y = qMax(l->y, last + lineHeight);
            last = l->y;
        }
    }
    painter.setFont(labelFont);
    for (const Label& l : labels) {
        const double endX = l.right ? l.elbow.x() + 8 : l.elbow.x() - 8;
        painter.setPen(QPen(l.color, 1));
        painter.drawPolyline(QPolygonF{l.from, QPointF(l.elbow.x(), l.y), QPointF(endX, l.y)});
        const double room = l.right ? width() - endX - 2 : endX - 2;
        const QString text = metrics.elidedText(l.text, Qt::ElideRight, qMax(20.0, room));
        const double w = metrics.horizontalAdvance(text);
        const QRectF box(l.right ? endX + 2 : endX - 2 - w, l.y - lineHeight / 2, w + 1, lineHeight);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(box, Qt::AlignVCenter | (l.right ? Qt::AlignLeft : Qt::AlignRight), text);
    }
}

} // namespace zv
