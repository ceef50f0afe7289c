/*
 * Draws the card that heads the category budgets: a title, a subtitle and an add icon, with the
 * whole card acting as one button. The budget set is read only in the constructor, which fixes
 * both the subtitle and the card's shape, so a changed set needs a new header. Mouse and keyboard
 * both end in the same callback, which may be empty.
 */
#include "ui/budget/budget_category_header.h"

#include "core/format_money.h"
#include "i18n/s.h"
#include "model/budget/budget_set_v2.h"
#include "ui/budget/budget_title_widget.h"
#include "ui/kit/kit_icon.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace zv {

BudgetCategoryHeader::BudgetCategoryHeader(const BudgetSetV2& set, std::function<void()> onTap,
                                           QWidget* parent)
    : QWidget(parent), m_onTap(std::move(onTap)), m_joinsRows(set.list().size() > 1)
{
    setObjectName(QStringLiteral("BudgetCategoryHeader"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(new BudgetTitleWidget(S::budget_category(), this));
    m_subtitle = new PlainLabel(subtitleText(set), this);
    m_subtitle->setObjectName(QStringLiteral("BudgetCategoryHeaderSubtitle"));
    m_subtitle->setWordWrap(true);
    applyTextStyle(m_subtitle, buildHintTextStyle(theme.hintColor));
    column->addWidget(m_subtitle);
    row->addLayout(column, 1);
    auto* add = new QLabel(this);
    // Rendered once for the device pixel ratio at construction, so the icon is sharp on that
    // screen.
    add->setPixmap(KitIcon::pixmap(KitIcon::Kind::Add, theme.scheme.secondary, 24, devicePixelRatioF()));
    add->setAccessibleName(S::choose_category());
    row->addWidget(add, 0, Qt::AlignVCenter);
}

QString BudgetCategoryHeader::subtitleText(const BudgetSetV2& set)
{
    // The same test as for m_joinsRows, so the total appears exactly when the card is drawn
    // joined. A list of one entry still gets the empty tip.
    if (set.list().size() > 1)
        return S::total() + S::common_colon() + formatMoney(set.getTotalCateLimit());
    return S::budget_category_empty_tips();
}

void BudgetCategoryHeader::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    const double radius = 8;
    QPainterPath path;
    if (m_joinsRows) {
        // Runs clockwise from the bottom left. Only the top corners are rounded, each by a curve
        // with the corner itself as control point; the bottom stays square so the card meets the
        // rows below without a gap in its outline.
        path.moveTo(r.bottomLeft());
        path.lineTo(r.left(), r.top() + radius);
        path.quadTo(r.topLeft(), QPointF(r.left() + radius, r.top()));
        path.lineTo(r.right() - radius, r.top());
        path.quadTo(r.topRight(), QPointF(r.right(), r.top() + radius));
        path.lineTo(r.bottomRight());
        path.closeSubpath();
    } else {
        path.addRoundedRect(r, radius, radius);
    }
    const ThemeData& theme = ThemeHelper::currentTheme();
    p.fillPath(path, theme.cardColor);
    // A hairline along the bottom edge, starting at the layout's left margin: at 360 x 70 it
    // covers x 16 to 360 and y 69.25 to 70.
    if (m_joinsRows)
        p.fillRect(QRectF(16, height() - 0.75, width() - 16, 0.75), theme.dividerColor);
    // Drawn last, over the fill and the divider, so the focus outline stays visible.
    if (hasFocus()) {
        p.setPen(QPen(theme.scheme.secondary, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
}

void BudgetCategoryHeader::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing outside the card cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

void BudgetCategoryHeader::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) &&
        m_onTap) {
        m_onTap();
        return;
    }
    // Other keys, and the tap keys when there is no callback, go to the base so that a parent can
    // still handle them.
    QWidget::keyPressEvent(event);
}

} // namespace zv
