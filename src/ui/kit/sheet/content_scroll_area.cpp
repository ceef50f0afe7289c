/*
 * Makes a scroll area report the size of its content, so a layout can give it that height or
 * squeeze it smaller. The size methods ask the content widget and add the frame on both sides.
 * Background filling is turned off on the area, the viewport and the content, so the surface
 * behind them shows.
 */
#include "ui/kit/sheet/content_scroll_area.h"

#include "ui/kit/dialog_overlay.h"
#include "ui/kit/display/scroll_behavior_adaptive.h"
#include "ui/kit/display/scroll_edge_fade.h"
#include "ui/theme/theme_helper.h"

#include <QPointer>

namespace zv {

ContentScrollArea::ContentScrollArea(QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    ScrollBehaviorAdaptive::apply(this, Qt::Vertical);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
}

void ContentScrollArea::setContent(QWidget* content)
{
    setWidget(content);
    // setWidget turns the content's own background on; the sheet's shows instead.
    content->setAutoFillBackground(false);
    updateGeometry();
}

void ContentScrollArea::fadeEdges()
{
    QPointer<ContentScrollArea> self(this);
    new ScrollEdgeFade(
        this,
        [self] {
            // Worked out on each call, so the colour follows the current theme and the overlay
            // that encloses the area at that moment.
            const ThemeData& theme = ThemeHelper::currentTheme();
            const bool inDialog = self && qobject_cast<DialogOverlay*>(ModalOverlay::enclosing(self));
            return inDialog ? theme.dialogBackground : theme.bottomSheetBackground;
        },
        Qt::Vertical);
}

bool ContentScrollArea::hasHeightForWidth() const
{
    return widget() && widget()->hasHeightForWidth();
}

int ContentScrollArea::heightForWidth(int width) const
{
    const QWidget* content = widget();
    if (!content)
        return 0;
    // At least 1, so the content is not asked for its height at a zero or negative width.
    const int inner = qMax(1, width - 2 * frameWidth());
    const int h =
        content->hasHeightForWidth() ? content->heightForWidth(inner) : content->sizeHint().height();
    return h + 2 * frameWidth();
}

QSize ContentScrollArea::sizeHint() const
{
    const QWidget* content = widget();
    if (!content)
        return QScrollArea::sizeHint();
    return content->sizeHint() + QSize(2 * frameWidth(), 2 * frameWidth());
}

QSize ContentScrollArea::minimumSizeHint() const
{
    // Lets a layout make the area smaller than its content, which is when it scrolls.
    return {0, 0};
}

} // namespace zv
