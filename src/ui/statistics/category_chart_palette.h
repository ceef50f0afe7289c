#pragma once

#include <QColor>
#include <QList>

namespace zv {

/// The colours of category charts: the n-th category of a spending or
/// income list takes the n-th colour of its kind's palette (wrapping), so a
/// legend row and its slice match.
class CategoryChartPalette final
{
public:
    CategoryChartPalette() = delete;

    static const QList<QColor>& spendColors();
    static const QList<QColor>& incomeColors();
    /// Kind 1 is income, any other spending.
    static QColor colorAt(int kind, int index);
};

} // namespace zv
