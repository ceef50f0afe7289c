#pragma once

#include <QHash>
#include <QListView>
#include <functional>

class QStandardItemModel;

namespace zv {

/// A list the user puts into a new order by dragging a row (and, when
/// asked, by Ctrl+Up and Ctrl+Down on the selected row). The rows are drawn
/// by widgets that stand for them, made on first use by the caller's
/// builder and kept per row key. A drop moves nothing itself: it reports
/// the move, and the owner shows the order its state then holds; the row
/// that was selected stays selected.
class OrderListView final : public QListView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderListView)

public:
    /// Space under the last row, so that it can scroll clear of the bottom bar.
    static constexpr int kFooterHeight = 96;

    struct Row
    {
        /// Identifies the row across orders (its widget is kept by it).
        qint64 key = -1;
        QString accessibleText;
    };
    /// The widget that draws row `row`, made with `holder` as its parent.
    using RowBuilder = std::function<QWidget*(int row, QWidget* holder)>;

    OrderListView(RowBuilder build, bool moveByKeys, QWidget* parent = nullptr);
    ~OrderListView() override;

    /// Shows the rows in this order.
    void setRows(const QList<Row>& rows);
    int rowCount() const { return int(m_rows.size()); }
    /// The index a drop at `pos` (viewport coordinates) lands before: the
    /// row under it when in its upper half, the next one in its lower half,
    /// the end below the last row.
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
    RowBuilder m_build;
    bool m_moveByKeys;
    QStandardItemModel* m_model = nullptr;
    QList<Row> m_rows;
    QWidget* m_holder = nullptr;
    mutable QHash<qint64, QWidget*> m_widgets;
};

} // namespace zv
