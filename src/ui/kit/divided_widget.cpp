/*
 * Stacks a thin line widget over a single child. The child fills the layout, while the line stays
 * outside it and is placed by hand whenever the widget is resized or shown.
 */
#include "ui/kit/divided_widget.h"

#include "ui/kit/kit_styles.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace zv {

namespace {

// The line sits in its own child so it is painted over the child's content.
class DividerLine final : public QWidget
{
public:
    DividerLine(double width, QWidget* parent) : QWidget(parent), m_width(width)
    {
        // Clicks on the line go through to the child beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        paintDivider(p, rect(), false, m_width);
    }

private:
    double m_width;
};

} // namespace

DividedWidget::DividedWidget(QWidget* child, Edge edge, double width, QWidget* parent)
    : QWidget(parent), m_child(child), m_edge(edge), m_width(width)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    m_line = new DividerLine(width, this);
    // The widget filters its own events, and the base call lets them go on to their normal
    // handlers.
    installEventFilter(this);
}

void DividedWidget::paintEvent(QPaintEvent*) {}

bool DividedWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        // Rounded up to whole pixels and at least 1: a width of 0.5 gets a strip 1 high, 1.5 gets
        // 2.
        const int h = std::max(1, int(std::ceil(m_width)));
        m_line->setGeometry(0, m_edge == Edge::Bottom ? height() - h : 0, width(), h);
        m_line->raise();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zv
