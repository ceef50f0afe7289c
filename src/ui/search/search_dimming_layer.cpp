/*
 * Fades a shade over what lies beneath it and reports taps on it. `setOpen` starts the fade, and
 * its values arrive in `m_level`, which decides both whether the layer is visible and how dark it
 * paints.
 */
#include "ui/search/search_dimming_layer.h"

#include "ui/kit/display/animation_utils.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace zv {

SearchDimmingLayer::SearchDimmingLayer(std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_onTap(std::move(onTap)), m_fade(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("search_dimming_layer"));
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    m_fade->setDuration(kFadeMs);
    m_fade->setEasingCurve(AnimationUtils::easeInOut());
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_level = v.toDouble();
        setVisible(m_level > 0);
        update();
    });
    hide();
}

void SearchDimmingLayer::setOpen(bool open)
{
    if (open == m_open)
        return;
    m_open = open;
    // Switched at once and not at the end of the fade, so a shade that is still fading out already
    // lets taps through.
    setAttribute(Qt::WA_TransparentForMouseEvents, !open);
    if (open)
        show();
    m_fade->stop();
    // Starts from the present level: closed again at 0.4, the shade fades from 0.4 to 0 without a
    // jump.
    m_fade->setStartValue(m_level);
    m_fade->setEndValue(open ? 1.0 : 0.0);
    m_fade->start();
}

void SearchDimmingLayer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QColor shade(Qt::black);
    shade.setAlphaF(float(kOpacity * m_level));
    p.fillRect(rect(), shade);
}

void SearchDimmingLayer::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (m_open && m_onTap)
        m_onTap();
}

} // namespace zv
