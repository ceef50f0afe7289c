#pragma once

#include <QSet>
#include <QStyledItemDelegate>

class QAbstractItemView;

namespace zv {

class SearchListModel;

/// Draws the search's result list: the two top rows take the height of
/// their index widgets at the list's width; month headers and bill rows are
/// painted as a bill list paints them, inset from the list's sides. Every
/// bill row of the search shows its date on a second line, so all of them
/// are one height, known without reading the bill: the view lays out a
/// million rows without reading one. A row whose bill cannot be read is a
/// red "Data error" strip.
class SearchListDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchListDelegate)

public:
    static constexpr int kSide = 12;

    SearchListDelegate(const SearchListModel* model, QAbstractItemView* view);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    /// The two top rows changed their height.
    void topRowsChanged();
    /// The height of every bill row.
    static int billRowHeight();

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    QRect inset(const QRect& rect) const;

    const SearchListModel* m_model;
    QAbstractItemView* m_view;
    mutable QSet<QString> m_requested;
};

} // namespace zv
