#include "ui/kit/display/scroll_edge_fade.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>

namespace zv {

ScrollEdgeFade::ScrollEdgeFade(QAbstractScrollArea* area, const QColor& background)
    : QWidget(area), m_area(area), m_watched(area), m_background(background)
{
    setObjectName(QStringLiteral("scrollEdgeFade"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    area->installEventFilter(this);
    QScrollBar* bar = area->horizontalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    connect(bar, &QScrollBar::rangeChanged, this, qOverload<>(&QWidget::update));
    setGeometry(area->rect());
    raise();
}

bool ScrollEdgeFade::fadesLeft() const
{
    const QScrollBar* bar = m_area ? m_area->horizontalScrollBar() : nullptr;
    return bar && bar->value() > bar->minimum();
}

bool ScrollEdgeFade::fadesRight() const
{
    const QScrollBar* bar = m_area ? m_area->horizontalScrollBar() : nullptr;
    return bar && bar->value() < bar->maximum();
}

bool ScrollEdgeFade::eventFilter(QObject* watched, QEvent* event)
{
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Show) && watched == m_watched && m_area) {
        setGeometry(m_area->rect());
        raise();
    }
    return QWidget::eventFilter(watched, event);
}

void ScrollEdgeFade::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QColor clear = m_background;
    clear.setAlpha(0);
    const auto fade = [&](int x, bool towardsLeft) {
        QLinearGradient gradient(x, 0, x + kWidth, 0);
        gradient.setColorAt(0, towardsLeft ? m_background : clear);
        gradient.setColorAt(1, towardsLeft ? clear : m_background);
        painter.fillRect(QRect(x, 0, kWidth, height()), gradient);
    };
    if (fadesLeft())
        fade(0, true);
    if (fadesRight())
        fade(width() - kWidth, false);
}

} // namespace zv
