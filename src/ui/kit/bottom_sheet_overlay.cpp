/*
 * Keeps a rounded panel flush with the bottom edge of the overlay and as wide as it. New content
 * goes into the panel, which is placed again if the sheet is showing. Placement takes the height
 * the content wants at that width and clamps it to limits derived from the overlay's height.
 */
#include "ui/kit/bottom_sheet_overlay.h"

#include "ui/kit/rounded_card.h"
#include "ui/theme/theme_helper.h"

#include <QLayout>

namespace zv {

BottomSheetOverlay::BottomSheetOverlay(bool isFullHeight, std::optional<QColor> background, QWidget* parent)
    : ModalOverlay(true, parent), m_fullHeight(isFullHeight)
{
    setObjectName(QStringLiteral("BottomSheetOverlay"));
    m_panel = new RoundedCard(
        CornerRadii::top(kCorner),
        [background] { return background.value_or(ThemeHelper::currentTheme().bottomSheetBackground); },
        this);
    m_panel->setObjectName(QStringLiteral("sheetPanel"));
    m_panel->installEventFilter(this);
}

void BottomSheetOverlay::setContent(QWidget* content)
{
    if (m_content == content)
        return;
    m_content = content;
    m_panel->setContent(content);
    if (isVisible())
        placeContent();
}

QWidget* BottomSheetOverlay::panel() const
{
    return m_panel;
}

std::pair<int, int> BottomSheetOverlay::heightLimits(int windowHeight, bool isFullHeight)
{
    // At a height of 1000, a full-height sheet gets 400 to 800, any other 0 to 562.
    if (isFullHeight)
        return {int(windowHeight * 0.4), int(windowHeight * 0.8)};
    return {0, windowHeight * 9 / 16};
}

void BottomSheetOverlay::placeContent()
{
    const int w = width();
    // Brings the layout up to date first, so the height measured below belongs to the current
    // content.
    m_panel->layout()->activate();
    int h = m_panel->hasHeightForWidth() ? m_panel->heightForWidth(w) : m_panel->sizeHint().height();
    // A height-for-width of zero or less gives no usable height.
    if (h <= 0)
        h = m_panel->sizeHint().height();
    const auto [minH, maxH] = heightLimits(height(), m_fullHeight);
    // std::clamp requires that the upper bound is not below the lower.
    h = std::clamp(h, minH, std::max(minH, maxH));
    m_panel->setGeometry(0, height() - h, w, h);
}

QRect BottomSheetOverlay::contentGeometry() const
{
    return m_panel->geometry();
}

} // namespace zv
