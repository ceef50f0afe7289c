#pragma once

#include "net/upload/file_item.h"

#include <QList>
#include <QPointF>
#include <QTimer>
#include <QWidget>

class QVariantAnimation;

namespace zv {

class PreviewImageView;

/// Pages of images side by side, one shown at a time: dragging or the arrow
/// keys swipe to the neighbours, the mouse wheel zooms the shown image (1 to
/// 4 times; dragging then pans it), and the page position can be animated.
/// A single click reports `tapped` once the double-click time has passed
/// without a second click; a double click reports `doubleTapped` instead.
/// `pageChanged` reports every settled move to another page.
class ImagePreviewViewer final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImagePreviewViewer)

public:
    static constexpr int kAnimationMs = 200;
    /// Wheel steps of one notch multiply the zoom by this.
    static constexpr double kWheelZoomStep = 1.25;

    ImagePreviewViewer(const QList<FileItemPtr>& images, int index, QWidget* parent = nullptr);

    int currentPage() const { return m_page; }
    int pageCount() const { return static_cast<int>(m_pages.size()); }
    PreviewImageView* page(int index) const { return m_pages.value(index); }
    PreviewImageView* currentView() const { return page(m_page); }
    /// The page position, fractional while moving.
    double position() const { return m_position; }
    bool isAnimating() const;

    /// Moves to the page in an eased animation of `durationMs`.
    void animateToPage(int index, int durationMs = kAnimationMs);
    void jumpToPage(int index);

Q_SIGNALS:
    void pageChanged(int index);
    void tapped();
    void doubleTapped();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setPosition(double position);
    void settle(int index);
    void placePages();

    QList<PreviewImageView*> m_pages;
    int m_page = 0;
    double m_position = 0;
    QVariantAnimation* m_animation = nullptr;
    QTimer m_tapTimer;
    bool m_pressed = false;
    bool m_dragging = false;
    bool m_skipRelease = false;
    QPointF m_pressPos;
    QPointF m_lastPos;
    double m_pressPosition = 0;
};

} // namespace zv
