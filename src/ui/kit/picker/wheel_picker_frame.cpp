/*
 * Lays out wheels in a row, centred by a stretch at each end, and paints the band behind them.
 * Child widgets are drawn after their parent, so the wheels come out on top.
 */
#include "ui/kit/picker/wheel_picker_frame.h"

#include "ui/kit/picker/number_wheel.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QPainter>

namespace zv {

WheelPickerFrame::WheelPickerFrame(QWidget* parent) : QWidget(parent), m_row(new QHBoxLayout(this))
{
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    m_row->addStretch(1);
    m_row->addStretch(1);
    setFixedHeight(NumberWheel::kItemHeight * NumberWheel::kVisibleItems);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// With the stretches alone count() is 2, so the first wheel goes in at index 1 and the second at
// index 2; the closing stretch stays last.
void WheelPickerFrame::addWheel(NumberWheel* wheel)
{
    // Between the two stretches, after the wheels already placed.
    m_row->insertWidget(m_row->count() - 1, wheel);
}

void WheelPickerFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const double band = NumberWheel::kItemHeight;
    p.fillRect(QRectF(0, (height() - band) / 2.0, width(), band), ThemeHelper::currentTheme().canvasColor);
}

} // namespace zv
