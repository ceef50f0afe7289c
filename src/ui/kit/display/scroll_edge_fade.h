#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>

class QAbstractScrollArea;

namespace zv {

/// The cue that a row scrolls sideways (or a column up and down): over a
/// scroll area whose content runs past an edge, that edge fades into the
/// colour behind the area. It follows the scroll position and the area's
/// size, takes no input and draws nothing while everything is in view.
class ScrollEdgeFade final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScrollEdgeFade)

public:
    static constexpr int kWidth = 24;

    /// Lies over `area` (its parent) and fades into `background`, at the
    /// left and right edges, or with `Qt::Vertical` at the top and bottom.
    ScrollEdgeFade(QAbstractScrollArea* area, const QColor& background,
                   Qt::Orientation orientation = Qt::Horizontal);
    /// The same, with the colour behind the area read at each paint (for an
    /// area whose surface is known only once it is shown, or follows the theme).
    ScrollEdgeFade(QAbstractScrollArea* area, std::function<QColor()> background, Qt::Orientation orientation);

    /// Whether content lies hidden past the left (top) or the right
    /// (bottom) edge.
    bool fadesLeft() const;
    bool fadesRight() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QAbstractScrollArea> m_area;
    /// The area as the event filter sees it: compared by address, since
    /// events still come while the area is being destroyed and is no longer
    /// a scroll area.
    const QObject* m_watched = nullptr;
    std::function<QColor()> m_background;
    Qt::Orientation m_orientation;
};

} // namespace zv
