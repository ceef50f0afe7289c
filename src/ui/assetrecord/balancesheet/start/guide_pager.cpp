/*
 * Lays the pages side by side and shifts them by an offset counted in page widths. Drag, animation
 * and resize all end in `place`, which stores the offset and sets the geometry. `animateTo`
 * reports the target index through `settle` at once, while the pages may still be moving.
 */
#include "ui/assetrecord/balancesheet/start/guide_pager.h"

#include <QEvent>
#include <QMouseEvent>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace zv {

GuidePager::GuidePager(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("GuidePager"));
    m_animation = new QVariantAnimation(this);
    m_animation->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { place(v.toDouble()); });
}

void GuidePager::addPage(QWidget* page)
{
    page->setParent(this);
    page->installEventFilter(this);
    // Filters go on the children present now, so a page should be complete when added: a press
    // accepted by a later child would not start a drag.
    for (QWidget* child : page->findChildren<QWidget*>())
        child->installEventFilter(this);
    m_pages << page;
    place(m_offset);
    page->show();
}

void GuidePager::animateTo(int index, int ms)
{
    index = std::clamp(index, 0, std::max(0, count() - 1));
    // A running animation would overwrite the offset set below with its next value.
    m_animation->stop();
    if (ms <= 0) {
        place(index);
    } else {
        m_animation->setDuration(ms);
        m_animation->setStartValue(m_offset);
        m_animation->setEndValue(double(index));
        m_animation->start();
    }
    settle(index);
}

void GuidePager::settle(int index)
{
    if (index == m_index)
        return;
    m_index = index;
    Q_EMIT currentChanged(index);
}

void GuidePager::place(double offset)
{
    m_offset = offset;
    // At offset 0.25 and width 400, page 0 lies at -100 and page 1 at 300.
    for (int i = 0; i < m_pages.size(); ++i)
        m_pages.at(i)->setGeometry(int(std::lround((i - offset) * width())), 0, width(), height());
}

void GuidePager::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place(m_offset);
}

bool GuidePager::eventFilter(QObject* watched, QEvent* event)
{
    Q_UNUSED(watched)
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton) {
            m_dragging = true;
            m_pressX = e->globalPosition().x();
            // A press in mid-animation catches the pages where they are, so this may be a
            // fraction.
            m_pressOffset = m_offset;
            m_animation->stop();
        }
        break;
    }
    case QEvent::MouseMove:
        if (m_dragging && width() > 0) {
            const auto* e = static_cast<QMouseEvent*>(event);
            const double dx = e->globalPosition().x() - m_pressX;
            place(std::clamp(m_pressOffset - dx / width(), 0.0, double(count() - 1)));
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_dragging) {
            m_dragging = false;
            const double moved = m_offset - m_pressOffset;
            // From offset 1, a drag to 1.25 goes on to page 2 and one to 1.1 returns to 1.
            // `animateTo` clamps a target beyond either end.
            int target = int(std::lround(m_pressOffset));
            if (moved > 0.2)
                target += 1;
            else if (moved < -0.2)
                target -= 1;
            animateTo(target, 200);
            // A drag is no tap on what lies under it.
            if (std::fabs(moved) > 0.02)
                return true;
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace zv
