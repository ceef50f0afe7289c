#pragma once

#include "model/category.h"
#include "ui/bill/category/opened_category_node.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

namespace zv {

class ChooseCategorySubListWidget;

/// One row of the category grid: its cells, and under them the band of
/// sub-categories when the opened node is in this row.
class ChooseCategoryRowWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChooseCategoryRowWidget)

public:
    struct Params
    {
        int columns = 5;
        int rowIndex = 0;
        double aspectRatio = 1.0;
        /// The whole list; the row shows its share.
        QList<Category> categories{};
        std::optional<Category> selected{};
        std::optional<OpenedCategoryNode> node{};
        std::function<void(const Category& category, int row, int column)> onParentTap{};
        std::function<void(const Category& sub)> onSubTap{};
        std::function<void(const Category& category)> onLongPress{};
        bool smallPhone = false;
    };

    explicit ChooseCategoryRowWidget(Params params, QWidget* parent = nullptr);

    QList<QWidget*> cells() const { return m_cells; }
    /// The band; none when this row has no open node.
    ChooseCategorySubListWidget* band() const { return m_band; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    /// Height of a cell for a row of that width.
    static int cellHeight(int width, int columns, double aspectRatio);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Params m_params;
    QList<QWidget*> m_cells;
    ChooseCategorySubListWidget* m_band = nullptr;
};

} // namespace zv
