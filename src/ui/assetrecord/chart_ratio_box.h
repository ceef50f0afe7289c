#pragma once

#include <QWidget>

namespace zv {

/// An area as high as its width divided by a ratio, whose children lie on
/// top of each other, each filling it (a chart, a busy indicator over it, a
/// centred hint).
class ChartRatioBox final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChartRatioBox)

public:
    explicit ChartRatioBox(double ratio, QWidget* parent = nullptr);

    void setRatio(double ratio);
    double ratio() const { return m_ratio; }
    /// Adds a layer on top of the others (the box takes it).
    void addLayer(QWidget* layer);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // No layout: a layout's own height-for-width would replace the ratio's;
    // every direct child is a layer.
    double m_ratio;
};

} // namespace zv
