/*
 * Builds, paints and handles one category budget row. The static helpers work out the left inset,
 * the subtitle and the divider from a budget alone; the constructor uses the first two once, and
 * painting asks for the divider each time. The row keeps its own copy of the budget and changes
 * nothing itself: clicks, keys and menu entries end in callbacks that get that copy. A changed
 * budget therefore needs a new row.
 */
#include "ui/budget/budget_category_widget.h"

#include "core/format_money.h"
#include "i18n/s.h"
#include "ui/budget/budget_text.h"
#include "ui/category/category_item.h"
#include "ui/home/budget/budget_circle_progress_widget.h"
#include "ui/kit/amount_label.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/theme_helper.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace zv {

namespace {

constexpr int kBudgetRowInset = 16;
constexpr int kRowRingSize = 60;
constexpr int kRowRingStroke = 4;
// Less than one logical pixel, so the line is drawn with floating-point rects and antialiasing.
constexpr double kRowLineWidth = 0.75;

} // namespace

int BudgetCategoryWidget::leftInsetFor(const UserBudget& budget)
{
    // The 12 equals the layout spacing between icon and name, so a sub-category's icon starts
    // right under its parent's name. With an icon 40 wide that is 16 + 40 + 12 = 68.
    return budget.isSubCategory() ? kBudgetRowInset + getCategoryIconSize() + 12 : kBudgetRowInset;
}

QString BudgetCategoryWidget::subtitleText(const UserBudget& budget)
{
    QString text = S::budget_total_prefix() + S::common_colon() + formatMoney(budget.money);
    // A count of zero leaves the bill part out; exactly one takes the singular suffix.
    if (budget.count >= 1)
        text += QStringLiteral(" | ") + BudgetText::join(QString::number(budget.count), budget.count == 1 ? S::budget_count_suffix_one()
                                                                                     : S::budget_count_suffix());
    return text;
}

std::optional<int> BudgetCategoryWidget::dividerInsetFor(const UserBudget& budget, bool isLast)
{
    if (isLast)
        return std::nullopt;
    // Tested before the sub-category case, because the closing row of a group is usually a
    // sub-category too and would get the indented line. For a parent with two sub-categories, the
    // parent and the first sub-category get the indent and the second gets 0, which closes the
    // group with a full line.
    if (budget.isLastInGroup)
        return 0;
    if (budget.isSubCategory() || budget.isGroupHeader)
        return kBudgetRowInset + getCategoryIconSize() + 12;
    return 0;
}

BudgetCategoryWidget::BudgetCategoryWidget(UserBudget budget, bool isLast, BudgetCategoryCallbacks callbacks,
                                           double slideRatio, QWidget* parent)
    : QWidget(parent), m_budget(std::move(budget)), m_isLast(isLast), m_callbacks(std::move(callbacks))
{
    Q_UNUSED(slideRatio)
    setObjectName(QStringLiteral("BudgetCategoryWidget"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // The parameter was moved away in the initialiser list, so everything from here on must read
    // `m_budget`. A missing category and a category without a name both show "-".
    const QString name = m_budget.category ? m_budget.category->name.value_or(QStringLiteral("-")) : QStringLiteral("-");
    const QString icon = m_budget.category ? m_budget.category->icon.value_or(QString()) : QString();
    setAccessibleName(name);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(leftInsetFor(m_budget), 12, 16, 12);
    row->setSpacing(12);
    row->addWidget(buildCategoryIconView(name, icon, {}, this), 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* title = new PlainLabel(name, this);
    title->setObjectName(QStringLiteral("BudgetCategoryName"));
    title->setWordWrap(true);
    column->addWidget(title);
    m_subtitle = new AmountLabel(subtitleText(m_budget), this);
    m_subtitle->setObjectName(QStringLiteral("BudgetCategorySubtitle"));
    applyTextStyle(m_subtitle, buildHintTextStyle());
    column->addWidget(m_subtitle);
    // The stretch gives the texts all spare width and so keeps the ring at the right edge.
    row->addLayout(column, 1);
    m_ring = new BudgetCircleProgressWidget(m_budget.used, m_budget.money, kRowRingSize, kRowRingStroke, QString(),
                                            QString(), this);
    row->addWidget(m_ring, 0, Qt::AlignVCenter);
}

void BudgetCategoryWidget::edit()
{
    // An unset callback makes this a no-op. The current limit goes along so that the receiver can
    // prefill its input.
    if (m_callbacks.onEdit)
        m_callbacks.onEdit(m_budget, m_budget.category, m_budget.money);
}

void BudgetCategoryWidget::remove()
{
    if (m_callbacks.onDelete)
        m_callbacks.onDelete(m_budget);
}

void BudgetCategoryWidget::paintEvent(QPaintEvent*)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_isLast) {
        QPainterPath path;
        const QRectF r(rect());
        const double radius = 8;
        // Traced clockwise from the square upper corners. In a row of 300 by 80 the right edge
        // stops at y = 72 and curves to x = 292 on the bottom edge, with the corner itself as
        // control point.
        path.moveTo(r.topLeft());
        path.lineTo(r.topRight());
        path.lineTo(r.right(), r.bottom() - radius);
        path.quadTo(r.bottomRight(), QPointF(r.right() - radius, r.bottom()));
        path.lineTo(r.left() + radius, r.bottom());
        path.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - radius));
        path.closeSubpath();
        p.fillPath(path, theme.cardColor);
    } else {
        p.fillRect(rect(), theme.cardColor);
    }
    // Tests whether there is an inset, not its value: 0 still draws a line over the full width.
    if (const auto inset = dividerInsetFor(m_budget, m_isLast))
        p.fillRect(QRectF(*inset, height() - kRowLineWidth, width() - *inset, kRowLineWidth), theme.dividerColor);
}

void BudgetCategoryWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // A release outside the row does not count as a tap, so dragging off before letting go cancels
    // it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_callbacks.onTap)
        m_callbacks.onTap(m_budget);
}

void BudgetCategoryWidget::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    showActions(event->globalPos());
}

void BudgetCategoryWidget::keyPressEvent(QKeyEvent* event)
{
    // Enter and Space without a tap callback fall through to the base class, like other unhandled
    // keys.
    if (event->key() == Qt::Key_Menu)
        showActions(mapToGlobal(rect().center()));
    else if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) &&
             m_callbacks.onTap)
        m_callbacks.onTap(m_budget);
    else
        QWidget::keyPressEvent(event);
}

void BudgetCategoryWidget::showActions(const QPoint& globalPos)
{
    auto* menu = new QMenu(this);
    // `popup` returns at once, so the menu must outlive this call; it deletes itself on closing,
    // or goes with the row, its parent.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName(QStringLiteral("BudgetCategoryActions"));
    menu->addAction(S::common_edit(), this, &BudgetCategoryWidget::edit);
    menu->addAction(S::common_delete(), this, &BudgetCategoryWidget::remove);
    menu->popup(globalPos);
}

} // namespace zv
