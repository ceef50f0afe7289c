/*
 * Ties a widget's height to its width by a ratio and stretches its direct children over the whole
 * area, again after each resize.
 */
#include "ui/assetrecord/chart_ratio_box.h"

#include <QResizeEvent>

#include <cmath>

namespace zv {

ChartRatioBox::ChartRatioBox(double ratio, QWidget* parent) : QWidget(parent), m_ratio(ratio > 0 ? ratio : 2)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ChartRatioBox::setRatio(double ratio)
{
    // Written as a negation so that NaN is turned away too.
    if (!(ratio > 0) || ratio == m_ratio)
        return;
    m_ratio = ratio;
    // Makes a surrounding layout ask for the height again.
    updateGeometry();
}

void ChartRatioBox::addLayer(QWidget* layer)
{
    layer->setParent(this);
    layer->setGeometry(rect());
    layer->raise();
    // Qt shows a new child with its parent, but not when the parent is already visible.
    if (isVisible())
        layer->show();
}

int ChartRatioBox::heightForWidth(int width) const
{
    return int(std::lround(width / m_ratio));
}

QSize ChartRatioBox::sizeHint() const
{
    return {360, heightForWidth(360)};
}

void ChartRatioBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    for (QWidget* layer : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        layer->setGeometry(rect());
}

QSize ChartRatioBox::minimumSizeHint() const
{
    return {120, 40};
}

} // namespace zv
