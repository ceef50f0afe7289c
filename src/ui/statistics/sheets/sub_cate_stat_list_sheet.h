#pragma once

#include "model/stat/category_stat.h"
#include "ui/kit/sheet/abs_list_sheet_state.h"

#include <functional>

namespace zv {

/// The sub-categories of a category statistic: the parent itself for what
/// was booked on it directly (when above 0), then each sub-category, all by
/// amount, largest first; each row in the colour that follows the parent's
/// own. A row tap goes to the caller; "Statistics" opens the parent
/// category's single-item page.
class SubCateStatListSheet final : public AbsListSheetState<CategoryStat>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SubCateStatListSheet)

public:
    using OnItemTap = std::function<void(const CategoryStat& stat, int colorIndex)>;

    SubCateStatListSheet(Key key, const CategoryStat& parentStat, int colorIndex, OnItemTap onItemTap,
                         QWidget* parent = nullptr);

    /// The listed items in their order.
    static QList<CategoryStat> itemsOf(const CategoryStat& parentStat);
    /// The amount an item is listed and sorted by.
    static double amountOf(const CategoryStat& item);
    /// The parent's name (empty without one) and the sheet's suffix.
    static QString titleOf(const CategoryStat& parentStat);

protected:
    QCoro::Task<std::optional<Items>> loadFromDB() override;
    QCoro::Task<bool> needRefresh(std::optional<Items> local) override;
    QCoro::Task<std::optional<Items>> loadFromAPI() override;
    QWidget* buildItem(const CategoryStat& item, int index) override;
    QList<ActionItem> buildActions() override;

private:
    CategoryStat m_parent;
    int m_colorIndex;
    OnItemTap m_onItemTap;
};

} // namespace zv
