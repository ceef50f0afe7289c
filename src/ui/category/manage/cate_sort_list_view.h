#pragma once

#include "model/category.h"

#include <QHash>
#include <QListView>

class QStandardItemModel;

namespace zv {

/// The categories of the sort page as one list reordered by dragging a row
/// (or by Ctrl+Up and Ctrl+Down on the selected row). A drop moves nothing
/// itself: it reports the move, and the page shows the order its state then
/// holds.
class CateSortListView final : public QListView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CateSortListView)

public:
    /// Space under the last row, so that it can scroll clear of the button.
    static constexpr int kFooterHeight = 96;

    explicit CateSortListView(QWidget* parent = nullptr);
    ~CateSortListView() override;

    void setCategories(const QList<Category>& categories);
    int categoryCount() const { return int(m_categories.size()); }
    /// The index a drop at `pos` (viewport coordinates) lands before.
    int dropIndexAt(const QPoint& pos) const;
    /// The widget that draws a row (built on first use).
    QWidget* rowWidget(int row) const;

Q_SIGNALS:
    /// The row at `from` was dropped before the row at `to`.
    void moved(int from, int to);

protected:
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QStandardItemModel* m_model = nullptr;
    QList<Category> m_categories;
    QWidget* m_holder = nullptr;
    mutable QHash<qint64, QWidget*> m_rows;
};

} // namespace zv
