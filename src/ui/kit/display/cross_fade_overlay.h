#pragma once

#include <QPixmap>
#include <QWidget>

class QVariantAnimation;

namespace zv {

/// A picture of how a widget looked, laid over it and faded out, so that a
/// change of the whole widget (a new theme) blends in instead of jumping.
/// It takes no input and deletes itself when the fade ends, or when a new
/// fade starts over the same widget.
class CrossFadeOverlay final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CrossFadeOverlay)

public:
    /// Lays `before` over `host` and fades it out over `durationMs`.
    /// Nothing happens for a null picture or a hidden host.
    static CrossFadeOverlay* start(QWidget* host, const QPixmap& before, int durationMs);

    /// How much of the old picture shows now, from 1 down to 0.
    qreal opacity() const { return m_opacity; }
    QVariantAnimation* animation() const { return m_animation; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CrossFadeOverlay(QWidget* host, const QPixmap& before, int durationMs);

    QPixmap m_before;
    qreal m_opacity = 1;
    QVariantAnimation* m_animation = nullptr;
};

} // namespace zv
