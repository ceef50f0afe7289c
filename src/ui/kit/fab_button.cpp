#include "ui/kit/fab_button.h"

#include "ui/kit/kit_icon.h"
#include "ui/kit/press_hold.h"
#include "ui/theme/theme_helper.h"

#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace zv {

FabButton::FabButton(std::function<void()> onPressed, std::function<void()> onTooltipTriggered,
                     const QString& tooltip, QWidget* parent)
    : QToolButton(parent), m_onPressed(std::move(onPressed)), m_onTooltip(std::move(onTooltipTriggered))
{
    setObjectName(QStringLiteral("FabButton"));
    setFixedSize(kSize, kSize);
    setToolTip(tooltip);
    setCursor(Qt::PointingHandCursor);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(6);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 0x50));
    setGraphicsEffect(shadow);
    m_hold = new PressHold(
        [this] {
            QToolTip::showText(mapToGlobal(QPoint(0, -height() / 2)), toolTip(), this);
            if (m_onTooltip)
                m_onTooltip();
        },
        this);
}

void FabButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_hold->press();
    QToolButton::mousePressEvent(event);
}

void FabButton::mouseReleaseEvent(QMouseEvent* event)
{
    const bool held = m_hold->release();
    const bool inside = rect().contains(event->position().toPoint());
    QToolButton::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && inside && !held && m_onPressed)
        m_onPressed();
}

void FabButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ThemeData& t = ThemeHelper::currentTheme();
    p.setPen(Qt::NoPen);
    p.setBrush(t.scheme.secondary);
    p.drawEllipse(QRectF(rect()));
    if (isDown()) {
        p.setBrush(QColor(0, 0, 0, 0x1F));
        p.drawEllipse(QRectF(rect()));
    }
    const int icon = kSize - 2 * 12 - 8;
    p.drawPixmap((width() - icon) / 2, (height() - icon) / 2,
                 KitIcon::pixmap(KitIcon::Kind::Add, t.scheme.onSecondary, icon, devicePixelRatioF()));
}

FabButton* buildFabButton(std::function<void()> onPressed, std::function<void()> onTooltipTriggered,
                          const QString& tooltip, QWidget* parent)
{
    return new FabButton(std::move(onPressed), std::move(onTooltipTriggered), tooltip, parent);
}

} // namespace zv
