#pragma once

#include "model/category.h"
#include "ui/category/category_icon_view.h"
#include "ui/kit/kit_icon.h"

#include <QColor>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace zv {

class CategoryChooseRow;
class CategoryItemForSelect;
class CategoryManageCard;
class CategorySortRow;
class CategorySubGrid;

/// The size of every category icon.
int getCategoryIconSize();
/// The size of a category's label under its icon.
int getCategoryTextSize();
/// White on a selected icon; the medium title colour (dark theme) or the
/// small body colour (light theme) otherwise.
QColor getCategoryIconColor(bool selected);
/// The hint colour at 10 % behind an icon that is not selected; the selected
/// colour (the secondary colour when none) behind a selected one.
QColor getCategoryIconBgColor(bool selected, const std::optional<QColor>& selectedColor = std::nullopt);

CategoryIconView* buildCategoryIconView(const QString& label, const QString& icon,
                                        const CategoryIconViewOptions& options = {}, QWidget* parent = nullptr);

/// What `buildCategoryItemBase` may add to a grid cell.
struct CategoryItemBaseOptions
{
    /// A kit symbol in place of the icon picture.
    std::optional<KitIcon::Kind> iconData{};
    int iconSize = 34;
    std::function<void()> longPressCallback{};
    bool withBg = true;
    bool withRipple = true;
    bool withSub = false;
};

/// A grid cell: the icon over the title in 12-point text on one line.
CategoryItemForSelect* buildCategoryItemBase(const QString& title, const QString& icon, bool selected,
                                             const std::optional<QColor>& selectedColor,
                                             std::function<void()> onTap,
                                             const CategoryItemBaseOptions& options = {}, QWidget* parent = nullptr);

/// A full-width row of the chooser sheet; sub-categories line up under
/// their parent's name.
CategoryChooseRow* buildCategoryItemForChooseSheet(const Category& category,
                                                   std::function<void(const Category&)> onTap,
                                                   QWidget* parent = nullptr);

/// The card of a top-level category on the management page.
struct CategoryManageCallbacks
{
    std::function<void(const Category&)> onTap{};
    std::function<void(const Category&)> onMore{};
    std::function<void(const Category& parent, const Category& sub)> onSubTap{};
    /// "Add Subcategory": the parent and the kind to add under it.
    std::function<void(const Category& parent, int kind)> onAddSub{};
};
CategoryManageCard* buildCategoryItemForManage(const Category& category, bool expanded,
                                               const CategoryManageCallbacks& callbacks, QWidget* parent = nullptr);

/// The grid of a parent's sub-categories, ending in "Add Subcategory".
CategorySubGrid* buildCategorySubList(const Category& parent, const CategoryManageCallbacks& callbacks,
                                      QWidget* parent_ = nullptr);

/// A row of the sort page.
CategorySortRow* buildCategoryItemForSort(const Category& category, QWidget* parent = nullptr);

} // namespace zv
