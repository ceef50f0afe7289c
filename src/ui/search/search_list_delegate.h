#pragma once

#include <QStyledItemDelegate>

class QAbstractItemView;

namespace zv {

class BillListDelegate;
class SearchListModel;

/// Draws the search's result list: the two top rows take the height of
/// their index widgets at the list's width; the bill rows are drawn by a
/// `BillListDelegate`, inset from the list's sides. A row that is neither a
/// group nor a bill is a red "Data error" strip.
class SearchListDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchListDelegate)

public:
    static constexpr int kSide = 12;
    static constexpr int kErrorHeight = 40;

    SearchListDelegate(const SearchListModel* model, QAbstractItemView* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    /// The two top rows changed their height.
    void topRowsChanged();

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    QStyleOptionViewItem inset(const QStyleOptionViewItem& option) const;
    bool isDataError(const QModelIndex& inner) const;

    const SearchListModel* m_model;
    QAbstractItemView* m_view;
    BillListDelegate* m_bills;
};

} // namespace zv
