/*
 * Gathers the shared sizes and colours of category icons and the functions that build the category
 * widgets. Most builders just pass their arguments to a constructor; the grid cell's builder first
 * translates a plain title, icon and callback into the cell's parameters. Each returned widget is
 * created with new and belongs to the given parent, or to the caller when there is none.
 */
#include "ui/category/category_item.h"

#include "ui/category/category_choose_row.h"
#include "ui/category/category_item_for_select.h"
#include "ui/category/category_manage_card.h"
#include "ui/category/category_sort_row.h"
#include "ui/category/category_sub_grid.h"
#include "ui/theme/theme_helper.h"

namespace zv {

int getCategoryIconSize()
{
    return 34;
}

int getCategoryTextSize()
{
    return 12;
}

QColor getCategoryIconColor(bool selected)
{
    if (selected)
        return Qt::white;
    // Read at the time of the call, so a widget that outlives a theme change has to ask again.
    const ThemeData& theme = ThemeHelper::currentTheme();
    return theme.isDark() ? theme.titleMedium.color : theme.bodySmall.color;
}

QColor getCategoryIconBgColor(bool selected, const std::optional<QColor>& selectedColor)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    if (selected)
        return selectedColor.value_or(theme.scheme.secondary);
    QColor hint = theme.hintColor;
    // Replaces the hint colour's own alpha instead of scaling it.
    hint.setAlphaF(0.1);
    return hint;
}

CategoryIconView* buildCategoryIconView(const QString& label, const QString& icon,
                                        const CategoryIconViewOptions& options, QWidget* parent)
{
    return new CategoryIconView(label, icon, options, parent);
}

CategoryItemForSelect* buildCategoryItemBase(const QString& title, const QString& icon, bool selected,
                                             const std::optional<QColor>& selectedColor,
                                             std::function<void()> onTap,
                                             const CategoryItemBaseOptions& options, QWidget* parent)
{
    CategoryCellParams params;
    params.category.name = title;
    // An empty icon name leaves the category's icon unset.
    if (!icon.isEmpty())
        params.category.icon = icon;
    params.selected = selected;
    // The parameter is a plain colour, so an invalid one stands for "none"; the cell tests its
    // validity and turns it back into an empty optional.
    params.selectedColor = selectedColor.value_or(QColor());
    // The cell reports a category and an index, which this caller has no use for; the wrapper
    // drops both.
    params.onTap = [onTap = std::move(onTap)](const Category&, int) {
        if (onTap)
            onTap();
    };
    // The wrapper would count as set even around an empty callback, and calling that would throw,
    // so it is made only when there is something to call.
    if (options.longPressCallback) {
        params.longPressCallback = [cb = options.longPressCallback](const Category&) { cb(); };
    }
    params.withBg = options.withBg;
    params.withRipple = options.withRipple;
    params.iconData = options.iconData;
    params.iconSize = options.iconSize;
    // Even false is an explicit choice here: the cell counts sub-categories only when this
    // parameter is unset.
    params.withSub = options.withSub;
    return new CategoryItemForSelect(std::move(params), parent);
}

CategoryChooseRow* buildCategoryItemForChooseSheet(const Category& category,
                                                   std::function<void(const Category&)> onTap, QWidget* parent)
{
    return new CategoryChooseRow(category, std::move(onTap), parent);
}

CategoryManageCard* buildCategoryItemForManage(const Category& category, bool expanded,
                                               const CategoryManageCallbacks& callbacks, QWidget* parent)
{
    return new CategoryManageCard(category, expanded, callbacks, parent);
}

CategorySubGrid* buildCategorySubList(const Category& parent, const CategoryManageCallbacks& callbacks,
                                      QWidget* parent_)
{
    return new CategorySubGrid(parent, callbacks, parent_);
}

CategorySortRow* buildCategoryItemForSort(const Category& category, QWidget* parent)
{
    return new CategorySortRow(category, parent);
}

} // namespace zv
