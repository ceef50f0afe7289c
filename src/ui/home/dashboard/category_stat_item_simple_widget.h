#pragma once

#include "model/category.h"

#include <QColor>
#include <QWidget>

namespace zv {

/// One legend row of a category chart: a 10 by 10 dot in the category's
/// palette colour (income palette for income categories), the name and the amount.
class CategoryStatItemSimpleWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CategoryStatItemSimpleWidget)

public:
    CategoryStatItemSimpleWidget(const Category& category, double amount, int index,
                                 QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    QString m_text;
};

} // namespace zv
