/*
 * Paints a rounded background behind one child widget laid out without margins.
 */
#include "ui/kit/rounded_card.h"

#include <QPainter>
#include <QVBoxLayout>

namespace zv {

RoundedCard::RoundedCard(const CornerRadii& corners, std::function<QColor()> color, QWidget* parent)
    : QWidget(parent), m_corners(corners), m_color(std::move(color))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void RoundedCard::setContent(QWidget* content)
{
    if (m_content == content)
        return;
    // Deleting the old widget also takes it out of the layout, so the new one is alone there; null
    // just empties the card.
    delete m_content;
    m_content = content;
    if (content)
        layout()->addWidget(content);
}

void RoundedCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(m_corners.path(QRectF(rect())), m_color ? m_color() : QColor(Qt::white));
}

} // namespace zv
