/*
 * Offers a menu action that QMenu shows as a custom widget: createWidget makes a DividerLine for
 * the parent it is given, which then owns it.
 */
#include "ui/asset/in_out_pop_menu_divider.h"

#include <QPainter>
#include <QWidget>

namespace zv {

namespace {

class DividerLine final : public QWidget
{
public:
    DividerLine(const QColor& color, QWidget* parent) : QWidget(parent), m_color(color)
    {
        setFixedHeight(InOutPopMenuDivider::kHeight);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // With a height of 16, the 1-pixel line starts at y 7.5, centred in the strip.
        p.fillRect(QRectF(0, height() / 2.0 - 0.5, width(), 1), m_color);
    }

private:
    QColor m_color;
};

} // namespace

InOutPopMenuDivider::InOutPopMenuDivider(const QColor& color, QObject* parent)
    : QWidgetAction(parent), m_color(color)
{
    setEnabled(false);
}

QWidget* InOutPopMenuDivider::createWidget(QWidget* parent)
{
    return new DividerLine(m_color, parent);
}

} // namespace zv
