/*
 * Lays out the application's name and slogan in one row and paints the fill behind them. The card
 * passes its corner radius in later, and each change repaints the strip so that its lower corners
 * match the card's outline.
 */
#include "ui/share/year_card_footer.h"

#include "i18n/s.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace zv {

YearCardFooter::YearCardFooter(const QColor& fill, int sideMargin, QWidget* parent)
    : QWidget(parent), m_fill(fill)
{
    setObjectName(QStringLiteral("year_card_footer"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(sideMargin, 16, sideMargin, 16);
    row->setSpacing(12);
    const QColor onSecondary = ThemeHelper::currentTheme().scheme.onSecondary;
    m_name = new PlainLabel(S::app_name(), this);
    m_name->setObjectName(QStringLiteral("year_card_footer_name"));
    applyTextStyle(m_name, TextStyle{onSecondary, 18, QFont::Bold});
    m_slogan = new PlainLabel(S::app_slogan(), this);
    m_slogan->setWordWrap(true);
    m_slogan->setObjectName(QStringLiteral("year_card_footer_slogan"));
    m_slogan->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    applyTextStyle(m_slogan, TextStyle{onSecondary, 13, QFont::Normal});
    row->addWidget(m_name);
    // The stretch gives the slogan all the width the name leaves, so it wraps there and the name
    // keeps its own size.
    row->addWidget(m_slogan, 1);
}

void YearCardFooter::setBottomRadius(double radius)
{
    m_radius = radius;
    update();
}

void YearCardFooter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    if (m_radius <= 0) {
        painter.fillRect(r, m_fill);
        return;
    }
    // Square on top, rounded below.
    QPainterPath rounded;
    rounded.addRoundedRect(r, m_radius, m_radius);
    painter.fillPath(rounded, m_fill);
    // Covers the two upper rounded corners again: with a radius of 20 the top 20 pixels are filled
    // edge to edge. The minimum keeps this band inside a footer lower than the radius.
    painter.fillRect(QRectF(r.left(), r.top(), r.width(), qMin(r.height(), m_radius)), m_fill);
}

} // namespace zv
