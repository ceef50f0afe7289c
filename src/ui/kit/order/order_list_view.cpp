#include "ui/kit/order/order_list_view.h"

#include "ui/kit/order/order_row_delegate.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QSet>
#include <QStandardItemModel>

namespace zv {

OrderListView::OrderListView(RowBuilder build, bool moveByKeys, QWidget* parent)
    : QListView(parent), m_build(std::move(build)), m_moveByKeys(moveByKeys)
{
    m_model = new QStandardItemModel(this);
    setModel(m_model);
    // The row widgets only draw; they are never shown themselves.
    m_holder = new QWidget;
    m_holder->setAttribute(Qt::WA_DontShowOnScreen);
    OrderRowDelegate::setUpOrderList(
        this, [this](int row) { return rowWidget(row); }, kFooterHeight);
}

OrderListView::~OrderListView()
{
    delete m_holder;
}

void OrderListView::setRows(const QList<Row>& rows)
{
    const int selected = currentIndex().isValid() ? currentIndex().row() : -1;
    const qint64 selectedKey = selected >= 0 && selected < m_rows.size() ? m_rows.at(selected).key : -1;
    m_rows = rows;
    m_model->clear();
    int reselect = -1;
    for (int i = 0; i < m_rows.size(); ++i) {
        const Row& row = m_rows.at(i);
        auto* item = new QStandardItem;
        item->setData(row.key, Qt::UserRole);
        item->setAccessibleText(row.accessibleText);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        m_model->appendRow(item);
        if (selectedKey >= 0 && row.key == selectedKey)
            reselect = i;
    }
    // The footer takes drops (they land at the end) but cannot be dragged.
    auto* footer = new QStandardItem;
    footer->setFlags(Qt::ItemIsEnabled | Qt::ItemIsDropEnabled);
    m_model->appendRow(footer);
    // Rows no longer listed are dropped with their widgets.
    QSet<qint64> kept;
    for (const Row& row : m_rows)
        kept.insert(row.key);
    for (auto it = m_widgets.begin(); it != m_widgets.end();) {
        if (!kept.contains(it.key())) {
            delete it.value();
            it = m_widgets.erase(it);
        } else {
            ++it;
        }
    }
    // The moved row stays selected, so the keys can move it on.
    if (reselect >= 0)
        setCurrentIndex(m_model->index(reselect, 0));
}

QWidget* OrderListView::rowWidget(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return nullptr;
    QWidget*& w = m_widgets[m_rows.at(row).key];
    if (!w)
        w = m_build(row, m_holder);
    return w;
}

int OrderListView::dropIndexAt(const QPoint& pos) const
{
    const QModelIndex at = indexAt(pos);
    if (!at.isValid() || at.row() >= m_rows.size())
        return int(m_rows.size());
    const QRect rect = visualRect(at);
    return pos.y() > rect.center().y() ? at.row() + 1 : at.row();
}

void OrderListView::dropEvent(QDropEvent* event)
{
    const QModelIndexList dragged = selectionModel()->selectedIndexes();
    if (event->source() != this || dragged.isEmpty()) {
        event->ignore();
        return;
    }
    const int from = dragged.first().row();
    const int to = dropIndexAt(event->position().toPoint());
    // The owner's state moves the row; the view only reports the move, so
    // that the model never moves rows on its own.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    if (from >= 0 && from < m_rows.size())
        Q_EMIT moved(from, to);
}

void OrderListView::keyPressEvent(QKeyEvent* event)
{
    const int row = currentIndex().isValid() ? currentIndex().row() : -1;
    if (m_moveByKeys && event->modifiers() == Qt::ControlModifier && row >= 0 && row < m_rows.size()) {
        if (event->key() == Qt::Key_Up) {
            if (row > 0)
                Q_EMIT moved(row, row - 1);
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Down) {
            // Landing before the row after the next one puts it one lower.
            if (row + 1 < m_rows.size())
                Q_EMIT moved(row, row + 2);
            event->accept();
            return;
        }
    }
    QListView::keyPressEvent(event);
}

} // namespace zv
