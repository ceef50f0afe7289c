#include "ui/kit/bottom_sheet_overlay.h"

#include "ui/kit/corner_radii.h"
#include "ui/theme/theme_helper.h"

#include <QPainter>
#include <QVBoxLayout>

namespace zv {

namespace {

class SheetPanel final : public QWidget
{
public:
    SheetPanel(std::optional<QColor> background, QWidget* parent) : QWidget(parent), m_background(background)
    {
        setObjectName(QStringLiteral("sheetPanel"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor bg = m_background.value_or(ThemeHelper::currentTheme().bottomSheetBackground);
        p.fillPath(CornerRadii::top(BottomSheetOverlay::kCorner).path(QRectF(rect())), bg);
    }

private:
    std::optional<QColor> m_background;
};

} // namespace

BottomSheetOverlay::BottomSheetOverlay(bool isFullHeight, std::optional<QColor> background, QWidget* parent)
    : ModalOverlay(true, parent), m_fullHeight(isFullHeight)
{
    setObjectName(QStringLiteral("BottomSheetOverlay"));
    m_panel = new SheetPanel(background, this);
    m_panel->installEventFilter(this);
}

void BottomSheetOverlay::setContent(QWidget* content)
{
    if (m_content == content)
        return;
    delete m_content;
    m_content = content;
    if (content)
        m_panel->layout()->addWidget(content);
    if (isVisible())
        placeContent();
}

std::pair<int, int> BottomSheetOverlay::heightLimits(int windowHeight, bool isFullHeight)
{
    if (isFullHeight)
        return {int(windowHeight * 0.4), int(windowHeight * 0.8)};
    return {0, windowHeight * 9 / 16};
}

void BottomSheetOverlay::placeContent()
{
    const int w = width();
    m_panel->layout()->activate();
    int h = m_panel->hasHeightForWidth() ? m_panel->heightForWidth(w) : m_panel->sizeHint().height();
    if (h <= 0)
        h = m_panel->sizeHint().height();
    const auto [minH, maxH] = heightLimits(height(), m_fullHeight);
    h = std::clamp(h, minH, std::max(minH, maxH));
    m_panel->setGeometry(0, height() - h, w, h);
}

QRect BottomSheetOverlay::contentGeometry() const
{
    return m_panel->geometry();
}

} // namespace zv
