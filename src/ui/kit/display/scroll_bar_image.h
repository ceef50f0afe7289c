#pragma once

#include <QObject>
#include <QPixmap>

class QAbstractScrollArea;
class QScrollBar;
class QStyleOptionSlider;

namespace zv {

/// Keeps the image of a scroll bar's last paint and draws it again while
/// nothing the bar shows has changed (size, range, position, state, palette,
/// style): a page drawn again whole, as when a page over it closes, copies
/// its bars instead of drawing them anew. A style draws a bar from tall
/// narrow fills, which the raster engine hands to its threads and waits
/// for; that costs more than the drawing itself. Hovered or pressed, the
/// bar draws itself as usual (the style lights the part under the pointer).
class ScrollBarImage final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScrollBarImage)

public:
    /// Keeps the bar's image (once per bar, owned by the bar).
    static ScrollBarImage* keep(QScrollBar* bar);
    /// Keeps the images of both bars of the area.
    static void keepBars(QAbstractScrollArea* area);

    /// How many times the bar was drawn by its style through this image.
    int draws() const { return m_draws; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ScrollBarImage(QScrollBar* bar);

    void optionOf(QStyleOptionSlider& option) const;
    QString keyOf(const QStyleOptionSlider& option) const;
    void paint();

    QScrollBar* m_bar;
    QPixmap m_image;
    QString m_key;
    int m_draws = 0;
};

} // namespace zv
