/*
 * Fades a snapshot out over its host by animating one opacity value that each repaint reads.
 * start() checks the host and clears earlier overlays before it builds a new one. The overlay is a
 * child of the host and ends itself through deleteLater(), so a pointer kept by the caller goes
 * stale after the fade.
 */
#include "ui/kit/display/cross_fade_overlay.h"

#include <QEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace zv {

CrossFadeOverlay* CrossFadeOverlay::start(QWidget* host, const QPixmap& before, int durationMs)
{
    if (!host || before.isNull() || !host->isVisible())
        return nullptr;
    // Deleted at once rather than later, so two old pictures never lie over the host together.
    // Only direct children are searched, which leaves fades over nested widgets running.
    for (CrossFadeOverlay* old : host->findChildren<CrossFadeOverlay*>(QString(), Qt::FindDirectChildrenOnly))
        delete old;
    return new CrossFadeOverlay(host, before, durationMs);
}

CrossFadeOverlay::CrossFadeOverlay(QWidget* host, const QPixmap& before, int durationMs)
    : QWidget(host), m_before(before)
{
    setObjectName(QStringLiteral("CrossFadeOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(host->rect());
    host->installEventFilter(this);
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(1.0);
    m_animation->setEndValue(0.0);
    m_animation->setDuration(durationMs);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_opacity = value.toReal();
        update();
    });
    connect(m_animation, &QVariantAnimation::finished, this, &QObject::deleteLater);
    raise();
    // A child created under an already visible parent stays hidden until it is shown.
    show();
    m_animation->start();
}

void CrossFadeOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setOpacity(m_opacity);
    painter.drawPixmap(rect(), m_before);
}

bool CrossFadeOverlay::eventFilter(QObject* watched, QEvent* event)
{
    // The old picture belongs to the old size: a resize ends the fade.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        deleteLater();
    // The event is only observed here; the host still gets its resize.
    return QWidget::eventFilter(watched, event);
}

} // namespace zv
