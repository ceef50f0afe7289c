#pragma once

#include "model/category.h"
#include "ui/kit/kit_icon.h"

#include <QColor>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

namespace zv {

class ElidedLabel;

/// What one category cell of a chooser shows and does.
struct CategoryCellParams
{
    /// The cell's place (its column in a grid row), handed back on a tap.
    int index = 0;
    Category category{};
    bool selected = false;
    std::function<void(const Category& category, int index)> onTap{};
    /// The colour of the marked icon and name.
    QColor selectedColor{};
    std::function<void(const Category& category)> longPressCallback{};
    /// A chosen sub-category of this category: the cell shows its icon and
    /// "<parent>-<sub>" as its name.
    std::optional<Category> subCate{};
    /// The circle behind the icon.
    bool withBg = true;
    /// The pressed shade while a press is held.
    bool withRipple = true;
    /// A kit symbol in the hint colour in place of the icon picture.
    std::optional<KitIcon::Kind> iconData{};
    int iconSize = 34;
    /// The sub-category badge; by default shown when the category has
    /// sub-categories.
    std::optional<bool> withSub{};
};

/// One category cell: a round icon (the first character of the name when
/// the category has no icon), a small badge on a category with
/// sub-categories, 2 pixels, and the name under it in 12-point text on one
/// line; marked, the icon is white on the selected colour and the name in
/// the selected colour. A press held half a second, or the context
/// menu, is the long press; a shorter press is the tap.
class CategoryItemForSelect final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CategoryItemForSelect)

public:
    static constexpr int kLongPressMs = 500;
    static constexpr int kIconSize = 34;
    /// The icon, the gap and the name.
    static constexpr int kContentHeight = kIconSize + 2 + 18;

    explicit CategoryItemForSelect(CategoryCellParams params, QWidget* parent = nullptr);

    const CategoryCellParams& params() const { return m_params; }
    /// The name as shown ("<parent>-<sub>" with a sub-category).
    QString shownName() const;
    /// The address of the shown icon (empty without one).
    QString shownIcon() const;
    /// The sub-category badge; none on a category without sub-categories.
    QWidget* badge() const { return m_badge; }

    void tap();
    void longPress();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    /// The room of the name under the icon: two lines of its font.
    int nameHeight() const;
    CategoryCellParams m_params;
    QWidget* m_icon = nullptr;
    ElidedLabel* m_name = nullptr;
    QWidget* m_badge = nullptr;
    QTimer m_longPressTimer;
    bool m_pressed = false;
    bool m_longPressed = false;
};

/// A category cell of a chooser.
CategoryItemForSelect* buildCategoryItemForSelect(CategoryCellParams params, QWidget* parent = nullptr);

} // namespace zv
