#pragma once

#include <QColor>
#include <QWidget>

namespace zv {

/// A determinate progress bar 4 high with corners 2: the filled part in
/// its colour over a track in the theme's hint colour at 15%.
class LinearPercentView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LinearPercentView)

public:
    LinearPercentView(double fraction, const QColor& color, QWidget* parent = nullptr);

    /// Clamped to 0..1.
    double fraction() const { return m_fraction; }
    void setFraction(double fraction);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    QSize sizeHint() const override { return {100, 4}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_fraction = 0;
    QColor m_color;
};

} // namespace zv
