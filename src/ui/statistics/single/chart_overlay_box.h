#pragma once

#include <QWidget>

class QLabel;

namespace zv {

/// A chart kept at an aspect ratio (width / height) with an optional text
/// centred over it in the small body style.
class ChartOverlayBox final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChartOverlayBox)

public:
    /// An empty `overlay` shows no text. The box takes the chart.
    ChartOverlayBox(QWidget* chart, const QString& overlay, double aspectRatio, QWidget* parent = nullptr);

    QWidget* chart() const { return m_chart; }
    /// None without a text.
    QLabel* overlay() const { return m_overlay; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_chart;
    QLabel* m_overlay = nullptr;
    double m_ratio;
};

} // namespace zv
