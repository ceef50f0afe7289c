/*
 * Paints one star drawing twice in the card's colour, at two sizes that overlap at a corner. The
 * fixed widget size and the paint offsets come from the same two constants and must change
 * together.
 */
#include "ui/share/year_card_star_widget.h"

#include "ui/kit/display/svg_picture.h"

#include <QPainter>

namespace zv {

namespace {

const QString kStarAsset = QStringLiteral("assets/share/year_card_star.svg");

} // namespace

YearCardStarWidget::YearCardStarWidget(const QColor& color, QWidget* parent) : QWidget(parent), m_color(color)
{
    setObjectName(QStringLiteral("year_card_star"));
    setFixedSize(sizeHint());
}

QSize YearCardStarWidget::sizeHint() const
{
    // 12 / 2 + 32 = 38 pixels each way.
    return {kSmall / 2 + kLarge, kSmall / 2 + kLarge};
}

void YearCardStarWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const qreal dpr = devicePixelRatioF();
    // The large star starts at (6, 6), which is the centre of the small one.
    painter.drawPixmap(QPointF(kSmall / 2.0, kSmall / 2.0),
                       SvgPicture::render(kStarAsset, QSize(kLarge, kLarge), dpr, m_color));
    painter.drawPixmap(QPointF(0, 0), SvgPicture::render(kStarAsset, QSize(kSmall, kSmall), dpr, m_color));
}

} // namespace zv
