#include "ui/assetrecord/chart_ratio_box.h"

#include <QStackedLayout>

#include <cmath>

namespace zv {

ChartRatioBox::ChartRatioBox(double ratio, QWidget* parent) : QWidget(parent), m_ratio(ratio > 0 ? ratio : 2)
{
    m_layers = new QStackedLayout(this);
    m_layers->setStackingMode(QStackedLayout::StackAll);
    m_layers->setContentsMargins(0, 0, 0, 0);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ChartRatioBox::setRatio(double ratio)
{
    if (!(ratio > 0) || ratio == m_ratio)
        return;
    m_ratio = ratio;
    updateGeometry();
}

void ChartRatioBox::addLayer(QWidget* layer)
{
    m_layers->addWidget(layer);
    // The newest layer lies on top, whichever is current.
    layer->raise();
}

int ChartRatioBox::heightForWidth(int width) const
{
    return int(std::lround(width / m_ratio));
}

QSize ChartRatioBox::sizeHint() const
{
    return {360, heightForWidth(360)};
}

QSize ChartRatioBox::minimumSizeHint() const
{
    return {120, 40};
}

} // namespace zv
