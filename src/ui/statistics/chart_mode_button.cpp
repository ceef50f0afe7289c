/*
 * Draws a square toggle button whose icon, tooltip and accessible name all follow one stored mode.
 * A click does not change that mode here; the mode changes through setMode, which refreshes the
 * texts and schedules a repaint. The paint code then picks the icon from the mode and the colour
 * from the focus state.
 */
#include "ui/statistics/chart_mode_button.h"

#include "i18n/s.h"
#include "ui/kit/display/svg_picture.h"
#include "ui/statistics/stat_chart_mode.h"
#include "ui/theme/theme_helper.h"

#include <QPainter>

namespace zv {

namespace {

constexpr double kOutline = 1.8;
constexpr double kCorner = 5;

} // namespace

// The mode starts at -1 so that the setMode call below sees a change and sets the texts, even when
// the first mode is 0.
ChartModeButton::ChartModeButton(int mode, QWidget* parent) : QAbstractButton(parent), m_mode(-1)
{
    setObjectName(QStringLiteral("ChartModeButton"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setMode(mode);
}

void ChartModeButton::setMode(int mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    // The text names the mode a click leads to, while the icon shows the current one.
    const QString tip =
        mode == StatChartMode::kBars ? S::stat_chart_mode_to_lines() : S::stat_chart_mode_to_bars();
    setToolTip(tip);
    setAccessibleName(tip);
    update();
}

QString ChartModeButton::iconPath(int mode)
{
    return mode == StatChartMode::kBars ? QStringLiteral("assets/icons/ic_bar_chart.svg")
                                        : QStringLiteral("assets/icons/ic_stacked_line_chart.svg");
}

QSize ChartModeButton::sizeHint() const
{
    // 16 + 2 * 3 + 2 * 12 makes a side of 46 px, the tap margin included.
    const int side = kIcon + 2 * kPadding + 2 * kTapMargin;
    return {side, side};
}

void ChartModeButton::paintEvent(QPaintEvent*)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double box = kIcon + 2 * kPadding;
    // The outlined box is 22 px wide and centred, so at the hinted 46 px it starts 12 px in.
    const QRectF square((width() - box) / 2.0, (height() - box) / 2.0, box, box);
    const QColor color = hasFocus() ? theme.scheme.primary : theme.hintColor;
    painter.setPen(QPen(color, kOutline));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(square, kCorner, kCorner);
    const QPixmap icon = SvgPicture::render(iconPath(m_mode), QSize(kIcon, kIcon), devicePixelRatioF(), color);
    painter.drawPixmap(QPointF(square.left() + kPadding, square.top() + kPadding), icon);
}

} // namespace zv
