#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QLabel;

namespace zv {

/// A small frame-rate read-out in the top-left corner of its host window.
/// It counts the frames the window paints and shows how many fell in the
/// last second; it can be switched on and off while the application runs.
class FpsOverlay final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FpsOverlay)

public:
    explicit FpsOverlay(QWidget* host, bool enabled);

    bool isOverlayEnabled() const { return m_enabled; }
    void setOverlayEnabled(bool on);
    /// Frames painted in the last second.
    int framesPerSecond() const { return int(m_frames.size()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void countFrame();

    bool m_enabled = false;
    QList<qint64> m_frames;
    QLabel* m_label = nullptr;
};

/// Finds the frame-rate overlay that start-up put around the root, so a
/// settings switch can turn it on and off.
struct FpsOverlayKey
{
    QPointer<FpsOverlay> overlay;
};

extern FpsOverlayKey fpsOverlayKey;

} // namespace zv
