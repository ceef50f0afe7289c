#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <optional>

namespace zv {

/// The interactive crop view: the image under a frame of a fixed aspect
/// ratio, centred in the view. The image always covers the frame; it is
/// dragged with the mouse and zoomed from the covering size up to twice
/// that with the wheel or the + and − keys. A third-lines grid shows while
/// the user drags.
class CropView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CropView)

public:
    static constexpr double kMaxZoom = 2.0;
    static constexpr int kFrameMargin = 16;

    CropView(const QImage& image, double aspectRatio, QWidget* parent = nullptr);

    /// The chosen area as fractions of the image; none while the view has
    /// no size yet or the image could not be read.
    std::optional<QRectF> area() const;
    /// How much of the image the area spans: the larger of its two
    /// fractions. The wanted size divided by it is the size the image must
    /// be sampled at for the cut to come out at the wanted size.
    double scale() const;

    /// The frame in the view's coordinates; empty before layout.
    QRectF frameRect() const;
    double zoom() const { return m_zoom; }
    bool isDragging() const { return m_dragging; }
    /// Zooms by the factor about the frame's centre, within 1..2.
    void zoomBy(double factor);
    /// Moves the image by the offset in view pixels (kept covering the frame).
    void dragBy(const QPointF& offset);

    QSize sizeHint() const override { return {360, 360}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    /// View pixels per image pixel at zoom 1: the image just covers the frame.
    double baseScale() const;
    double viewScale() const { return baseScale() * m_zoom; }
    /// Keeps the image covering the frame.
    void clampCentre();

    QImage m_image;
    double m_aspect;
    double m_zoom = 1.0;
    /// The image point under the frame's centre.
    QPointF m_centre;
    bool m_dragging = false;
    QPointF m_lastPos;
};

} // namespace zv
