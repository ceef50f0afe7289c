/*
 * Draws and handles the prompt row of signed-out lists: a wrapping hint and an arrow on a painted
 * card, opening the sign-in page on a left click. The widget is taller than its card by
 * kTopMargin, which both the layout and the painting must leave free.
 */
#include "ui/account/login_tips_row.h"

#include "i18n/s.h"
#include "ui/kit/display/arrow_indicator_right_widget.h"
#include "ui/kit/kit_styles.h"
#include "ui/namedpages/named_pages.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace zv {

LoginTipsRow::LoginTipsRow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("LoginTipsRow"));
    setCursor(Qt::PointingHandCursor);
    // The ignored width hint lets the list decide the width, and the hint text wraps to fit.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    // The top margin is 12 + 10 = 22: 12 for the gap above the card and 10 inside it.
    row->setContentsMargins(12, kTopMargin + 10, 8, 10);
    row->setSpacing(6);
    auto* text = new QLabel(S::login_tip_without_login_hint(), this);
    text->setWordWrap(true);
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, ThemeHelper::currentTheme().hintColor);
    text->setPalette(palette);
    QFont small = text->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    text->setFont(small);
    row->addWidget(text, 1);
    row->addWidget(
        new ArrowIndicatorRightWidget(ArrowIndicatorRightWidget::kDefaultSize, std::nullopt, true, this));
    setAccessibleName(S::login_tip_without_login_hint());
}

void LoginTipsRow::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing outside the row does not open the page, so a press can be dropped by dragging
    // away.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        NamedPages::open(this, PageNames::kLogin);
}

void LoginTipsRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    buildCardBg().paint(painter, QRectF(rect()).adjusted(0, kTopMargin, 0, 0));
}

QWidget* buildLoginTips()
{
    return new LoginTipsRow;
}

} // namespace zv
