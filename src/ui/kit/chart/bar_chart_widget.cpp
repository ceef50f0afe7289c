#include "ui/kit/chart/bar_chart_widget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace zv {

namespace {

QString defaultAxisText(double value)
{
    if (std::abs(value - std::round(value)) < 1e-9)
        return QString::number(qint64(std::llround(value)));
    return QString::number(value, 'f', 2);
}

} // namespace

LeftAxisTitles buildLeftChartTitle(const QColor& color, std::optional<double> interval)
{
    LeftAxisTitles titles;
    titles.reserved = 45;
    titles.color = color;
    titles.fontSize = 10;
    if (interval && *interval != 0)
        titles.interval = interval;
    return titles;
}

BarTouchData buildBarTouchData(std::function<QString(int groupIndex)> tooltip,
                               std::function<void(int groupIndex)> touchCallback)
{
    BarTouchData touch;
    touch.background = QColor::fromRgba(0xFF21263F);
    touch.tooltip = std::move(tooltip);
    touch.touchCallback = std::move(touchCallback);
    return touch;
}

BarChartWidget::BarChartWidget(BarChartData data, double aspectRatio, QWidget* parent)
    : QWidget(parent), m_data(std::move(data)), m_ratio(aspectRatio > 0 ? aspectRatio : 2)
{
    setObjectName(QStringLiteral("BarChartWidget"));
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMinimumHeight(60);
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(kAnimationMs);
    m_animation->setEasingCurve(QEasingCurve::Linear);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
    m_from = shownFrame();
}

double BarChartWidget::progress() const
{
    return m_animation->state() == QAbstractAnimation::Running ? m_animation->currentValue().toDouble() : 1.0;
}

bool BarChartWidget::isAnimating() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

BarChartWidget::Frame BarChartWidget::shownFrame() const
{
    Frame frame;
    frame.minY = shownMinY();
    frame.maxY = shownMaxY();
    for (int g = 0; g < m_data.groups.size(); ++g) {
        QList<double> rods;
        for (int r = 0; r < m_data.groups.at(g).rods.size(); ++r)
            rods << shownValue(g, r);
        frame.values << rods;
    }
    return frame;
}

double BarChartWidget::shownValue(int groupIndex, int rodIndex) const
{
    if (groupIndex < 0 || groupIndex >= m_data.groups.size() || rodIndex < 0 ||
        rodIndex >= m_data.groups.at(groupIndex).rods.size())
        return 0;
    const double to = m_data.groups.at(groupIndex).rods.at(rodIndex).value;
    const double from = groupIndex < m_from.values.size() && rodIndex < m_from.values.at(groupIndex).size()
                            ? m_from.values.at(groupIndex).at(rodIndex)
                            : 0.0;
    return lerp(from, to);
}

void BarChartWidget::setData(BarChartData data)
{
    // Start from what is drawn now, mid-move included.
    const Frame from = shownFrame();
    m_data = std::move(data);
    if (m_touched >= m_data.groups.size())
        m_touched = -1;
    m_animation->stop();
    m_from = from;
    Frame to;
    to.minY = m_data.minY;
    to.maxY = m_data.maxY;
    for (const BarGroup& group : std::as_const(m_data.groups)) {
        QList<double> rods;
        for (const BarRod& rod : group.rods)
            rods << rod.value;
        to.values << rods;
    }
    // A touch rebuilds the chart with the same values: nothing moves then,
    // and a chart not on screen takes its data at once.
    const bool same = to.values == from.values && to.minY == from.minY && to.maxY == from.maxY;
    if (!same && isVisible())
        m_animation->start();
    else
        m_from = to;
    update();
}

int BarChartWidget::heightForWidth(int width) const
{
    return qMax(60, int(width / m_ratio));
}

QSize BarChartWidget::sizeHint() const
{
    return {400, heightForWidth(400)};
}

QRectF BarChartWidget::plotRect() const
{
    const double left = m_data.left.show ? m_data.left.reserved : 0;
    const double bottom = m_data.bottomTitle ? m_data.bottomReserved : 0;
    // Room above the top line for its label.
    return QRectF(left, 8, qMax(1.0, width() - left - 4), qMax(1.0, height() - bottom - 8));
}

double BarChartWidget::groupCenterX(int groupIndex) const
{
    const QRectF plot = plotRect();
    const int n = int(m_data.groups.size());
    if (n == 0)
        return plot.center().x();
    // Equal space around every group.
    const double slot = plot.width() / n;
    return plot.left() + slot * (groupIndex + 0.5);
}

int BarChartWidget::groupAt(const QPointF& point) const
{
    const QRectF plot = plotRect();
    const int n = int(m_data.groups.size());
    if (n == 0 || point.x() < plot.left() || point.x() >= plot.right() || point.y() < 0 ||
        point.y() > height())
        return -1;
    return qBound(0, int((point.x() - plot.left()) / (plot.width() / n)), n - 1);
}

void BarChartWidget::touch(int groupIndex)
{
    if (groupIndex >= m_data.groups.size())
        groupIndex = -1;
    const bool changed = groupIndex != m_touched;
    m_touched = groupIndex;
    if (m_data.touch.touchCallback)
        m_data.touch.touchCallback(groupIndex);
    if (changed)
        update();
}

double BarChartWidget::yOf(double value, const QRectF& plot) const
{
    const double minY = shownMinY();
    const double span = shownMaxY() - minY;
    if (span <= 0)
        return plot.bottom();
    return plot.bottom() - (value - minY) / span * plot.height();
}

void BarChartWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF plot = plotRect();
    const double span = m_data.maxY - m_data.minY;

    // Grid lines and left labels.
    const double step = m_data.gridInterval && *m_data.gridInterval > 0 ? *m_data.gridInterval
                        : span > 0                                      ? span / 5
                                                                        : 0;
    QFont axisFont = font();
    axisFont.setPointSizeF(m_data.left.fontSize * 0.75);
    painter.setFont(axisFont);
    if (step > 0) {
        const double first = std::ceil(m_data.minY / step - 1e-9) * step;
        for (double v = first; v <= m_data.maxY + step * 1e-6; v += step) {
            const double y = yOf(v, plot);
            painter.setPen(QPen(m_data.gridColor, m_data.gridWidth));
            painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
            const auto interval = m_data.left.interval;
            if (m_data.left.show && interval && std::abs(v) > step * 1e-6) {
                painter.setPen(m_data.left.color);
                const QString text = m_data.left.format ? m_data.left.format(v) : defaultAxisText(v);
                painter.drawText(QRectF(0, y - 8, m_data.left.reserved - 6, 16),
                                 Qt::AlignRight | Qt::AlignVCenter, text);
            }
        }
    }
    if (m_data.border) {
        painter.setPen(QPen(m_data.gridColor, m_data.gridWidth));
        painter.drawLine(plot.bottomLeft(), plot.bottomRight());
        painter.drawLine(plot.bottomLeft(), plot.topLeft());
    }

    // Rods, from 0 to their values.
    const int n = int(m_data.groups.size());
    const double zeroY = yOf(qBound(shownMinY(), 0.0, shownMaxY()), plot);
    const double slot = n > 0 ? plot.width() / n : 0;
    for (int i = 0; i < n; ++i) {
        const BarGroup& group = m_data.groups.at(i);
        const int rods = int(group.rods.size());
        double rodWidth = m_data.rodWidth;
        const double needed = rods * rodWidth + (rods - 1) * m_data.rodSpace;
        if (needed > slot * 0.9 && rods > 0)
            rodWidth = qMax(1.0, (slot * 0.9 - (rods - 1) * m_data.rodSpace) / rods);
        const double total = rods * rodWidth + (rods - 1) * m_data.rodSpace;
        double x = groupCenterX(i) - total / 2;
        for (int r = 0; r < rods; ++r) {
            const BarRod& rod = group.rods.at(r);
            const double y = yOf(shownValue(i, r), plot);
            QRectF bar(x, qMin(y, zeroY), rodWidth, std::abs(zeroY - y));
            if (bar.height() > 0) {
                const double r = qMin(m_data.rodRadius, qMin(rodWidth / 2, bar.height() / 2));
                QPainterPath path;
                path.addRoundedRect(bar, r, r);
                painter.fillPath(path, rod.color);
            }
            x += rodWidth + m_data.rodSpace;
        }
        if (m_data.bottomTitle) {
            const QString title = m_data.bottomTitle(i);
            if (!title.isEmpty()) {
                QFont bottomFont = font();
                bottomFont.setPointSizeF(m_data.bottomFontSize * 0.75);
                painter.setFont(bottomFont);
                painter.setPen(m_data.bottomColor);
                const QFontMetricsF metrics(bottomFont);
                const double w = qMax(slot, metrics.horizontalAdvance(title) + 2);
                painter.drawText(
                    QRectF(groupCenterX(i) - w / 2, plot.bottom() + 4, w, m_data.bottomReserved - 4),
                    Qt::AlignHCenter | Qt::AlignTop, metrics.elidedText(title, Qt::ElideRight, w));
            }
        }
    }
    paintTooltip(painter, plot);
}

void BarChartWidget::paintTooltip(QPainter& painter, const QRectF& plot)
{
    if (m_touched < 0 || !m_data.touch.tooltip)
        return;
    const QString text = m_data.touch.tooltip(m_touched);
    if (text.isEmpty())
        return;
    QFont tipFont = font();
    tipFont.setPointSizeF(9);
    painter.setFont(tipFont);
    const QFontMetricsF metrics(tipFont);
    const QRectF textRect = metrics.boundingRect(QRectF(0, 0, 400, 400), Qt::AlignLeft, text);
    QRectF box(0, 0, textRect.width() + 16, textRect.height() + 12);
    // Above the group, kept inside the chart.
    box.moveCenter(QPointF(groupCenterX(m_touched), plot.top() + box.height() / 2));
    if (box.left() < 0)
        box.moveLeft(0);
    if (box.right() > width())
        box.moveRight(width());
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_data.touch.background);
    painter.drawRoundedRect(box, 4, 4);
    painter.setPen(Qt::white);
    painter.drawText(box.adjusted(8, 6, -8, -6), Qt::AlignLeft | Qt::AlignTop, text);
}

void BarChartWidget::mouseMoveEvent(QMouseEvent* event)
{
    touch(groupAt(event->position()));
}

void BarChartWidget::mousePressEvent(QMouseEvent* event)
{
    touch(groupAt(event->position()));
}

void BarChartWidget::leaveEvent(QEvent*)
{
    touch(-1);
}

} // namespace zv
