/*
 * Stacks a title over an amount in the middle of the cell and turns a left-button release inside
 * it into a call of the given callback.
 */
#include "ui/statistics/stat_top_items_cell_widget.h"

#include "ui/kit/amount_label.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/kit_styles.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QMouseEvent>
#include <QVBoxLayout>

namespace zv {

StatTopItemsCellWidget::StatTopItemsCellWidget(const QString& title, const QString& money,
                                               std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_onTap(std::move(onTap))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);
    // This stretch and the equal one at the end share the spare height, which keeps the two labels
    // together in the vertical middle.
    column->addStretch(1);
    m_title = new ElidedLabel(title, this);
    m_title->setObjectName(QStringLiteral("cell_title"));
    m_title->setAlignment(Qt::AlignCenter);
    applyTextStyle(m_title, ThemeHelper::currentTheme().bodySmall);
    column->addWidget(m_title);
    m_money = new AmountLabel(money, this);
    m_money->setObjectName(QStringLiteral("cell_money"));
    m_money->setAlignment(Qt::AlignCenter);
    applyTextStyle(m_money, buildMoneyBoldText(15));
    column->addWidget(m_money);
    column->addStretch(1);
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
    // The title was given the colour of the theme it was made in.
    new ThemeChangeWatcher(this, [this] { applyTextStyle(m_title, ThemeHelper::currentTheme().bodySmall); });
}

QString StatTopItemsCellWidget::title() const
{
    return m_title->text();
}

QString StatTopItemsCellWidget::money() const
{
    return m_money->text();
}

void StatTopItemsCellWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // Qt sends the release to the widget that was pressed, even when the pointer has left it.
    // Testing the position lets the user cancel by dragging off: in a cell 100 px wide, a release
    // at x 120 does nothing.
    if (m_onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_onTap();
}

} // namespace zv
