/*
 * Lays out one category as an icon and a wrapping name, and paints its own background and divider.
 * Mouse and keyboard both end in the same tap, which passes the row's stored category to the
 * callback. Colours are read from the theme at each paint.
 */
#include "ui/category/category_choose_row.h"

#include "ui/category/category_item.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace zv {

CategoryChooseRow::CategoryChooseRow(Category category, std::function<void(const Category&)> onTap, QWidget* parent)
    : QWidget(parent), m_category(std::move(category)), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("category_choose_row"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    const QString name = m_category.name.value_or(QString());
    setAccessibleName(name);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(leftInset(), 8, 16, 8);
    row->setSpacing(12);
    row->addWidget(buildCategoryIconView(name, m_category.icon.value_or(QString()), {}, this));
    auto* label = new QLabel(name, this);
    label->setObjectName(QStringLiteral("category_choose_row_name"));
    label->setWordWrap(true);
    row->addWidget(label, 1);
}

int CategoryChooseRow::leftInset() const
{
    // A missing level counts as 1 and a missing parent as -1, so a category with neither starts at
    // 16. Level 1 with parent 5 fails the second test and starts at 62.
    const bool top = m_category.level.value_or(1) == 1 && m_category.parentid.value_or(-1) == -1;
    return top ? kTopInset : kSubInset;
}

void CategoryChooseRow::tap()
{
    if (m_onTap)
        m_onTap(m_category);
}

void CategoryChooseRow::paintEvent(QPaintEvent*)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    QPainter p(this);
    p.fillRect(rect(), theme.cardColor);
    p.fillRect(QRect(0, height() - 1, width(), 1), theme.dividerColor);
}

void CategoryChooseRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        tap();
}

void CategoryChooseRow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
        tap();
    else
        QWidget::keyPressEvent(event);
}

} // namespace zv
