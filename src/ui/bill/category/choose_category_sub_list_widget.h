#pragma once

#include "model/category.h"
#include "ui/bill/category/opened_category_node.h"

#include <QWidget>
#include <functional>
#include <optional>

namespace zv {

/// The band under an opened row of the category grid: a marker over the
/// column of the opened cell, then a tinted card with the sub-categories in
/// the grid's columns. Empty when the node holds no category with
/// sub-categories.
class ChooseCategorySubListWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChooseCategorySubListWidget)

public:
    struct Params
    {
        int columns = 5;
        double aspectRatio = 1.0;
        OpenedCategoryNode node{};
        std::optional<qint64> selectedId{};
        std::function<void(const Category& sub)> onSubTap{};
        std::function<void(const Category& category)> onLongPress{};
        bool smallPhone = false;
    };

    static constexpr int kMarkerHeight = 12;
    static constexpr QLatin1String kMarker{"assets/icons/ic_sub_category_expand4.svg"};

    explicit ChooseCategorySubListWidget(Params params, QWidget* parent = nullptr);

    bool isEmpty() const { return m_subs.isEmpty(); }
    /// The marker's box; empty when the band is empty.
    QRect markerRect() const;
    /// The card's box.
    QRect cardRect() const;
    QList<QWidget*> cells() const { return m_cells; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int margin() const { return m_params.smallPhone ? 8 : 12; }
    int radius() const { return m_params.smallPhone ? 12 : 16; }
    int cellHeight(int width) const;
    QColor tint() const;

    Params m_params;
    QList<Category> m_subs;
    QList<QWidget*> m_cells;
};

} // namespace zv
