/*
 * Shows categories as draggable rows over an item model that holds one entry per category plus a
 * footer entry at the end. Rows are drawn from widgets cached by category id and built when a row
 * is first asked for. Neither a drop nor a key press reorders anything here: both emit moved()
 * with a source row and the row to land before, and a new order comes in through setCategories().
 */
#include "ui/category/manage/cate_sort_list_view.h"

#include "ui/asset/sort/asset_sort_row_delegate.h"
#include "ui/category/category_item.h"
#include "ui/category/category_sort_row.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QSet>
#include <QStandardItemModel>

namespace zv {

CateSortListView::CateSortListView(QWidget* parent) : QListView(parent)
{
    setObjectName(QStringLiteral("cateSortList"));
    m_model = new QStandardItemModel(this);
    setModel(m_model);
    // The row widgets only draw; they are never shown themselves.
    m_holder = new QWidget;
    m_holder->setAttribute(Qt::WA_DontShowOnScreen);
    AssetSortRowDelegate::setUpOrderList(
        this, [this](int row) { return rowWidget(row); }, kFooterHeight);
}

CateSortListView::~CateSortListView()
{
    // The holder was created without a parent, so Qt's ownership does not free it; the model is a
    // child of the view and goes with it.
    delete m_holder;
}

void CateSortListView::setCategories(const QList<Category>& categories)
{
    // The selection is remembered by id, because clearing the model drops the current index and
    // the category may come back at another row. The footer's row equals the category count, so a
    // selected footer gives -1 and nothing is selected again.
    const int selected = currentIndex().isValid() ? currentIndex().row() : -1;
    const qint64 selectedId =
        selected >= 0 && selected < m_categories.size() ? m_categories.at(selected).id.value_or(-1) : -1;
    m_categories = categories;
    m_model->clear();
    int reselect = -1;
    for (int i = 0; i < m_categories.size(); ++i) {
        const Category& c = m_categories.at(i);
        auto* item = new QStandardItem;
        item->setData(QVariant::fromValue(c.id.value_or(-1)), Qt::UserRole);
        item->setAccessibleText(c.name.value_or(QString()));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        m_model->appendRow(item);
        if (selectedId >= 0 && c.id.value_or(-1) == selectedId)
            reselect = i;
    }
    // The footer takes drops (they land at the end) but cannot be dragged.
    auto* footer = new QStandardItem;
    footer->setFlags(Qt::ItemIsEnabled | Qt::ItemIsDropEnabled);
    m_model->appendRow(footer);
    QSet<qint64> kept;
    for (const Category& c : m_categories)
        kept.insert(c.id.value_or(-1));
    // Frees the cached widgets of ids that left the list. erase() returns the next entry, so only
    // the other branch steps on.
    for (auto it = m_rows.begin(); it != m_rows.end();) {
        if (!kept.contains(it.key())) {
            delete it.value();
            it = m_rows.erase(it);
        } else {
            ++it;
        }
    }
    // The moved row stays selected, so the keys can move it on.
    if (reselect >= 0)
        setCurrentIndex(m_model->index(reselect, 0));
}

QWidget* CateSortListView::rowWidget(int row) const
{
    if (row < 0 || row >= m_categories.size())
        return nullptr;
    const Category& category = m_categories.at(row);
    QWidget*& w = m_rows[category.id.value_or(-1)];
    if (!w)
        w = buildCategoryItemForSort(category, m_holder);
    return w;
}

int CateSortListView::dropIndexAt(const QPoint& pos) const
{
    // With 4 categories, a point in the upper half of row 2 gives 2 and one in its lower half
    // gives 3. The footer and the empty space below it give 4, the end of the list.
    const QModelIndex at = indexAt(pos);
    if (!at.isValid() || at.row() >= m_categories.size())
        return int(m_categories.size());
    const QRect rect = visualRect(at);
    return pos.y() > rect.center().y() ? at.row() + 1 : at.row();
}

void CateSortListView::dropEvent(QDropEvent* event)
{
    const QModelIndexList dragged = selectionModel()->selectedIndexes();
    if (event->source() != this || dragged.isEmpty()) {
        event->ignore();
        return;
    }
    const int from = dragged.first().row();
    const int to = dropIndexAt(event->position().toPoint());
    // The drag ends as ignored so that Qt's view does not remove the dragged row from the model
    // after a move; accept() still marks the drop as handled.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    if (from >= 0 && from < m_categories.size())
        Q_EMIT moved(from, to);
}

void CateSortListView::keyPressEvent(QKeyEvent* event)
{
    const int row = currentIndex().isValid() ? currentIndex().row() : -1;
    if (event->modifiers() == Qt::ControlModifier && row >= 0 && row < m_categories.size()) {
        if (event->key() == Qt::Key_Up) {
            // On the top row nothing is emitted, yet the key is accepted, so the base view does
            // not move the selection instead.
            if (row > 0)
                Q_EMIT moved(row, row - 1);
            event->accept();
            return;
        }
        // With 4 categories, row 2 emits moved(2, 4), where 4 stands for the end, and row 3 emits
        // nothing.
        if (event->key() == Qt::Key_Down) {
            // Landing before the row after the next one puts it one lower.
            if (row + 1 < m_categories.size())
                Q_EMIT moved(row, row + 2);
            event->accept();
            return;
        }
    }
    QListView::keyPressEvent(event);
}

} // namespace zv
