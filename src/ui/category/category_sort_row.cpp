/*
 * Lays out a category's icon and wrapping name in one row and paints the card background and
 * divider itself.
 */
#include "ui/category/category_sort_row.h"

#include "ui/category/category_item.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace zv {

CategorySortRow::CategorySortRow(Category category, QWidget* parent) : QWidget(parent), m_category(std::move(category))
{
    // A category without an id gets "category_sort_-1", so several such rows would share one name.
    setObjectName(QStringLiteral("category_sort_%1").arg(m_category.id.value_or(-1)));
    const QString name = m_category.name.value_or(QString());
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(12);
    row->addWidget(buildCategoryIconView(name, m_category.icon.value_or(QString()), {}, this));
    auto* label = new QLabel(name, this);
    label->setWordWrap(true);
    row->addWidget(label, 1);
}

void CategorySortRow::paintEvent(QPaintEvent*)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    QPainter p(this);
    p.fillRect(rect(), theme.cardColor);
    // Painted after the background, which would otherwise cover it; at a height of 46 the line is
    // at y = 45.
    p.fillRect(QRect(0, height() - 1, width(), 1), theme.dividerColor);
}

} // namespace zv
