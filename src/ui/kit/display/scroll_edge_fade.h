#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

class QAbstractScrollArea;

namespace zv {

/// The cue that a row scrolls sideways: over a scroll area whose content
/// runs past an edge, that edge fades into the colour behind the row. It
/// follows the scroll position and the area's size, takes no input and
/// draws nothing while everything is in view.
class ScrollEdgeFade final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScrollEdgeFade)

public:
    static constexpr int kWidth = 24;

    /// Lies over `area` (its parent) and fades into `background`.
    ScrollEdgeFade(QAbstractScrollArea* area, const QColor& background);

    /// Whether content lies hidden past the left or the right edge.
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
    QColor m_background;
};

} // namespace zv
