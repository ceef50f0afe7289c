/*
 * Lays a chart and an optional text over the same rectangle and reports a height that follows the
 * width, so a layout can keep the ratio.
 */
#include "ui/statistics/single/chart_overlay_box.h"

#include "ui/kit/kit_styles.h"
#include "ui/theme/theme_helper.h"

#include <QLabel>
#include <QSizePolicy>

#include <cmath>

namespace zv {

// A ratio of zero or less becomes 1, which keeps the division in heightForWidth valid.
ChartOverlayBox::ChartOverlayBox(QWidget* chart, const QString& overlay, double aspectRatio, QWidget* parent)
    : QWidget(parent), m_chart(chart), m_ratio(aspectRatio > 0 ? aspectRatio : 1)
{
    m_chart->setParent(this);
    if (!overlay.isEmpty()) {
        // Created after the chart is reparented, so it stacks above it.
        m_overlay = new QLabel(overlay, this);
        m_overlay->setObjectName(QStringLiteral("chart_overlay_text"));
        m_overlay->setAlignment(Qt::AlignCenter);
        m_overlay->setWordWrap(true);
        // Lets the mouse reach the chart underneath.
        m_overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
        applyTextStyle(m_overlay, ThemeHelper::currentTheme().bodySmall);
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int ChartOverlayBox::heightForWidth(int width) const
{
    // Rounded up: a width of 100 at ratio 1.7 gives 58.8, so 59.
    return int(std::ceil(width / m_ratio));
}

QSize ChartOverlayBox::sizeHint() const
{
    const int w = width() > 0 ? width() : 340;
    return {w, heightForWidth(w)};
}

void ChartOverlayBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_chart->setGeometry(rect());
    if (m_overlay)
        m_overlay->setGeometry(rect());
}

} // namespace zv
