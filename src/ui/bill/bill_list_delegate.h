#pragma once

#include <QSet>
#include <QStyledItemDelegate>

namespace zv {

class BillListModel;

/// Paints the rows of a `BillListModel`: group headers and bill rows, the
/// same as their widgets, without a widget per row. A tap on a bill row
/// opens it; thumbnails are drawn once the image cache has them.
class BillListDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BillListDelegate)

public:
    BillListDelegate(const BillListModel* model, QWidget* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    const BillListModel* m_model;
    QWidget* m_view;
    mutable QSet<QString> m_requested;
};

} // namespace zv
