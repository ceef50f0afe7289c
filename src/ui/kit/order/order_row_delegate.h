#pragma once

#include <QStyledItemDelegate>

#include <functional>

class QListView;

namespace zv {

/// Draws each row of a list with a widget that stands for it (a row of the
/// list), so that a plain model can be reordered by the view's own
/// drag and drop while the rows look as everywhere else.
class OrderRowDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderRowDelegate)

public:
    /// The widget of a row; null for a row drawn empty (the footer).
    using RowWidget = std::function<QWidget*(int row)>;

    OrderRowDelegate(RowWidget rowWidget, int emptyRowHeight, QObject* parent = nullptr);

    /// Makes `view` an order list drawn by a new delegate of this kind: one
    /// row selected at a time, moved by dragging, on the page's background.
    static void setUpOrderList(QListView* view, RowWidget rowWidget, int emptyRowHeight);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    RowWidget m_rowWidget;
    int m_emptyRowHeight;
};

} // namespace zv
