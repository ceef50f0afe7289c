#include "ui/kit/fps_overlay.h"

#include "core/clock.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace zv {

FpsOverlayKey fpsOverlayKey;

FpsOverlay::FpsOverlay(QWidget* host, bool enabled) : QWidget(host)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    m_label = new QLabel(this);
    m_label->setStyleSheet(QStringLiteral("QLabel { background-color: rgba(0, 0, 0, 160); color: #7CFC00; "
                                          "padding: 2px 6px; font-size: 11px; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_label);
    if (host)
        host->installEventFilter(this);
    setOverlayEnabled(enabled);
}

void FpsOverlay::setOverlayEnabled(bool on)
{
    m_enabled = on;
    m_frames.clear();
    m_label->setText(QStringLiteral("-- fps"));
    setVisible(on);
    // Only a shown overlay needs its size: measuring the label's own small
    // font costs a hidden one's window time at start-up.
    if (on) {
        adjustSize();
        raise();
    }
}

bool FpsOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (m_enabled && watched == parent()) {
        if (event->type() == QEvent::UpdateRequest || event->type() == QEvent::Paint)
            countFrame();
        else if (event->type() == QEvent::ChildAdded)
            raise();
    }
    return QWidget::eventFilter(watched, event);
}

void FpsOverlay::countFrame()
{
    const qint64 now = Clock::instance().nowMs();
    m_frames.append(now);
    while (!m_frames.isEmpty() && now - m_frames.first() >= 1000)
        m_frames.removeFirst();
    const QString text = QStringLiteral("%1 fps").arg(m_frames.size());
    // Changing the text paints again; only change it when it differs, so an
    // idle window settles.
    if (m_label->text() != text)
        m_label->setText(text);
}

} // namespace zv
