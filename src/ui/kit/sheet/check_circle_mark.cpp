/*
 * Builds a fixed-size label holding the tinted check icon; a given parent owns it.
 */
#include "ui/kit/sheet/check_circle_mark.h"

#include "ui/kit/display/svg_picture.h"

#include <QLabel>

namespace zv {

QLabel* buildCheckCircleMark(const QColor& color, QWidget* parent)
{
    constexpr int kSize = 24;
    auto* mark = new QLabel(parent);
    mark->setObjectName(QStringLiteral("checkMark"));
    mark->setFixedSize(kSize, kSize);
    // Keeps the colour readable from the label, since the pixmap does not expose it.
    mark->setProperty("markColor", color);
    mark->setPixmap(SvgPicture::render(QStringLiteral("assets/icons/ic_check_circle.svg"),
                                       QSize(kSize, kSize), mark->devicePixelRatioF(), color));
    return mark;
}

} // namespace zv
