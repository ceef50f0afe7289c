#pragma once

#include "model/stat/category_stat.h"
#include "ui/kit/option/tap_surface.h"

#include <QColor>
#include <QString>

#include <functional>

namespace zv {

class LinearPercentView;

/// One category of the statistics list: its icon, name and share of the
/// total, the amount, and a bar of the share in the category's colour.
class CategoryStatWidget final : public TapSurface
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CategoryStatWidget)

public:
    using OnTap = std::function<void(const CategoryStat& stat, int colorIndex)>;

    /// `kind` 1 takes the income palette, any other the spend palette.
    CategoryStatWidget(CategoryStat stat, int kind, double value, double total, int colorIndex, bool isLast,
                       OnTap onTap = {}, QWidget* parent = nullptr);

    /// value / total, 0 when the total is not above 0.
    static double ratioOf(double value, double total);
    /// " 12.35%" from 2 % on (rounded to two decimals, at least one shown),
    /// else " <2%".
    static QString shareText(double ratio);
    /// The ratio, but 0.01 below 0.005, so a tiny share still shows a bar.
    static double barRatio(double ratio);

    QColor color() const { return m_color; }
    QString shownShare() const { return m_share; }
    double shownBar() const { return m_bar; }

private:
    CategoryStat m_stat;
    QColor m_color;
    QString m_share;
    double m_bar = 0;
};

} // namespace zv
