/*
 * Two flags carry the state: the value last given by the owner and the value shown. A tap changes
 * only the shown one, while setValue() compares against the given one and then writes both.
 */
#include "ui/kit/option/zv_check_box.h"

#include "ui/kit/display/svg_picture.h"

#include <QMouseEvent>
#include <QPainter>

namespace zv {

ZVCheckBox::ZVCheckBox(bool value, QWidget* parent) : ZVCheckBox(value, Options(), parent) {}

ZVCheckBox::ZVCheckBox(bool value, Options options, QWidget* parent)
    : QWidget(parent), m_given(value), m_value(value), m_options(std::move(options))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(sizeHint());
    if (m_options.onChanged)
        setCursor(Qt::PointingHandCursor);
}

void ZVCheckBox::setValue(bool value)
{
    // Created with true and tapped to false, the box ignores setValue(true), because true is still
    // the last given value; setValue(false) then records false without a visible change.
    if (value == m_given)
        return;
    m_given = value;
    m_value = value;
    update();
}

void ZVCheckBox::tap()
{
    if (!m_options.onChanged)
        return;
    // An empty optional counts as consent through value_or(true).
    if (m_options.beforeChange && !m_options.beforeChange().value_or(true))
        return;
    m_value = !m_value;
    update();
    // The flip comes first, so a callback that reads value() already sees the new state.
    m_options.onChanged(m_value);
}

QRect ZVCheckBox::boxRect() const
{
    return QRect(m_options.margin.left(), m_options.margin.top(), kBoxSize, kBoxSize);
}

QSize ZVCheckBox::sizeHint() const
{
    // A margin of 4 on each side gives 26 × 26.
    return QSize(kBoxSize, kBoxSize).grownBy(m_options.margin);
}

void ZVCheckBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QString picture = m_value ? QStringLiteral("assets/icons/ic_checkbox_on.svg")
                                    : QStringLiteral("assets/icons/ic_checkbox_off.svg");
    painter.drawPixmap(boxRect().topLeft(),
                       SvgPicture::render(picture, QSize(kBoxSize, kBoxSize), devicePixelRatioF()));
}

void ZVCheckBox::mouseReleaseEvent(QMouseEvent* event)
{
    // The margin is part of the target: the whole widget answers.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        tap();
    QWidget::mouseReleaseEvent(event);
}

} // namespace zv
