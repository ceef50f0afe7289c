#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

namespace zv {

/// One bar of a `ValueBarChart`.
struct ValueBar
{
    /// The text under the bar.
    QString xLabel;
    double value = 0;
    QColor color;
    /// The value text; none drawn when empty.
    QString label;
    QColor labelColor;
    /// The label hangs under the bar end instead of standing above it.
    bool labelBelow = false;
};

/// Bars on a linear value scale with a baseline at 0, one slot per bar from
/// left to right, value labels at the bar ends and x labels underneath.
/// Painted in one widget; the height is the owner's to decide.
class ValueBarChart final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ValueBarChart)

public:
    struct Style
    {
        double barWidth = 10;
        double barCorner = 5;
        int labelPointSize = 8;
        int xLabelPointSize = 8;
        QColor xLabelColor;
        /// Free space under the x labels.
        int bottomSpace = 12;
    };

    explicit ValueBarChart(QWidget* parent = nullptr);

    void setBars(const QList<ValueBar>& bars);
    const QList<ValueBar>& bars() const { return m_bars; }
    void setStyle(const Style& style);
    const Style& chartStyle() const { return m_style; }

    /// The rectangle a bar is drawn in; empty for no such bar.
    QRectF barRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Frame
    {
        QRectF plot;
        double top = 0;
        double bottom = 0;
    };
    Frame frame() const;
    double yOf(const Frame& frame, double value) const;

    QList<ValueBar> m_bars;
    Style m_style;
};

} // namespace zv
