#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

namespace zv {

/// One slice of a pie chart.
struct PieSlice
{
    double value = 0;
    QColor color{};
    /// Drawn beside the slice; empty for none.
    QString label{};
};

/// A ring-shaped pie chart painted from its slices in order, clockwise from
/// the top, each labelled outside its arc; no slices draw a grey ring. As
/// high as its aspect ratio (width / height) says.
class PieChartWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PieChartWidget)

public:
    PieChartWidget(QList<PieSlice> slices, double aspectRatio, QWidget* parent = nullptr);

    const QList<PieSlice>& slices() const { return m_slices; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<PieSlice> m_slices;
    double m_ratio;
};

} // namespace zv
