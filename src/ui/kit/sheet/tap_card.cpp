/*
 * Turns a plain widget into a tappable surface. A left press sets `m_pressed`, which `paintEvent`
 * shows as a shade, and the release clears it and runs the action through `tap`. Without an action
 * the card does not take presses at all.
 */
#include "ui/kit/sheet/tap_card.h"

#include "ui/theme/colors.h"
#include "ui/theme/theme_helper.h"

#include <QMouseEvent>
#include <QPainter>

namespace zv {

TapCard::TapCard(QWidget* parent) : QWidget(parent) {}

void TapCard::setFill(std::optional<QColor> color)
{
    m_fill = std::move(color);
    update();
}

void TapCard::setCorners(const CornerRadii& corners)
{
    m_corners = corners;
    update();
}

void TapCard::setOnTap(std::function<void()> onTap)
{
    m_onTap = std::move(onTap);
    setCursor(m_onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TapCard::tap()
{
    if (m_onTap)
        m_onTap();
}

void TapCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = m_corners.path(QRectF(rect()));
    if (m_fill)
        p.fillPath(shape, *m_fill);
    if (m_pressed) {
        const QColor ink = ThemeHelper::currentTheme().isDark() ? Qt::white : Qt::black;
        // The shade goes over the fill and within the same corners, so it also shows on a card
        // that has no fill.
        p.fillPath(shape, withOpacity(ink, 0.08));
    }
}

void TapCard::mousePressEvent(QMouseEvent* event)
{
    // The base handler ignores the event, which lets a parent widget receive the press.
    if (event->button() != Qt::LeftButton || !m_onTap) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    update();
    event->accept();
}

void TapCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    update();
    event->accept();
    // A release outside, such as at x = 120 on a card 100 wide, ends the press without running the
    // action.
    if (rect().contains(event->position().toPoint()))
        tap(); // may close the sheet that holds this card: nothing follows
}

void TapCard::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // A release that arrives after this finds `m_pressed` false and runs nothing.
    if (m_pressed) {
        m_pressed = false;
        update();
    }
}

} // namespace zv
