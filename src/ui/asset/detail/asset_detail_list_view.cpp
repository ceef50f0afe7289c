#include "ui/asset/detail/asset_detail_list_view.h"

#include "ui/asset/bill_group_in_out_widget.h"
#include "ui/bill/bill_item_painter.h"
#include "ui/bill/bill_list_delegate.h"
#include "ui/bill/bill_list_model.h"
#include "ui/bill/bill_list_view_style.h"

#include <QAbstractListModel>
#include <QEvent>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

namespace zv {

// Positions: the header card, the display rows, the spacer. The rows live
// in the bill model, which builds a bill row's texts on first use.
class AssetDetailListModel final : public QAbstractListModel
{
public:
    explicit AssetDetailListModel(QObject* parent)
        : QAbstractListModel(parent), bills(new BillListModel(this))
    {
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : bills->rowCount() + 2;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const int row = rowOf(index.row());
        return row < 0 ? QVariant() : bills->data(bills->index(row), role);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
    }

    bool canFetchMore(const QModelIndex& parent) const override
    {
        return !parent.isValid() && fetcher.canFetchMore && fetcher.canFetchMore();
    }
    void fetchMore(const QModelIndex& parent) override
    {
        if (parent.isValid() || !fetcher.fetchMore)
            return;
        const QList<BillListRow> more = fetcher.fetchMore();
        if (more.isEmpty())
            return;
        // Before the spacer, which stays the last position.
        const int first = bills->rowCount() + 1;
        beginInsertRows(QModelIndex(), first, first + int(more.size()) - 1);
        bills->appendRows(more);
        endInsertRows();
    }

    void reset(QList<BillListRow> rows)
    {
        beginResetModel();
        bills->setRows(std::move(rows));
        endResetModel();
    }
    /// The display row of a position; -1 for the header and the spacer.
    int rowOf(int position) const
    {
        const int row = position - 1;
        return row >= 0 && row < bills->rowCount() ? row : -1;
    }

    BillListModel* bills;
    AssetDetailListView::Fetcher fetcher;
};

class AssetDetailListDelegate final : public QStyledItemDelegate
{
public:
    AssetDetailListDelegate(AssetDetailListView* view, AssetDetailListModel* model)
        : QStyledItemDelegate(view), m_view(view), m_model(model),
          m_rows(new BillListDelegate(model->bills, view))
    {
        BillItemRow estimate;
        estimate.layout = BillRowLayout::CaptionColumn;
        m_estimate = BillItemPainter::height(estimate);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int row = m_model->rowOf(index.row());
        if (row < 0)
            return;
        if (m_model->bills->isGroup(row)) {
            if (!m_view->m_groups.value(row))
                m_view->scheduleEnsure();
            return;
        }
        const bool wasBuilt = m_model->bills->isBuilt(row);
        m_rows->paint(painter, option, m_model->bills->index(row));
        // The row counted with an estimate until now: lay it out at its height.
        if (!wasBuilt && rowHeight(row) != m_estimate)
            QTimer::singleShot(0, m_view, [view = m_view, position = index.row()] {
                view->m_delegate->positionChanged(position);
            });
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const int width = m_view->viewport()->width();
        const int position = index.row();
        if (position == 0) {
            const QWidget* w = m_view->m_header;
            if (!w)
                return {width, 0};
            int h = w->hasHeightForWidth() && width > 0 ? w->heightForWidth(width) : w->sizeHint().height();
            return {width, qMax(h, w->minimumSizeHint().height())};
        }
        const int row = m_model->rowOf(position);
        if (row < 0)
            return {width, AssetDetailListView::kFooterHeight};
        if (m_model->bills->isGroup(row)) {
            const QWidget* w = m_view->m_groups.value(row);
            return {width,
                    w ? w->sizeHint().height() + AssetDetailListView::kGroupTopMargin : m_groupEstimate};
        }
        if (!m_model->bills->isBuilt(row))
            return {width, m_estimate};
        return {width, rowHeight(row)};
    }

    int rowHeight(int row) const
    {
        const BillItemRow* r = m_model->bills->billRow(row);
        return r ? BillItemPainter::height(*r) : 0;
    }

    void positionChanged(int position)
    {
        if (position < m_model->rowCount())
            emit sizeHintChanged(m_model->index(position));
    }

    int m_groupEstimate = 70;

    /// The header the next reset lets go without deleting it (it is shown
    /// again with the new rows).
    QPointer<QWidget> m_keep;

    void destroyEditor(QWidget* editor, const QModelIndex& index) const override
    {
        if (editor && editor == m_keep)
            return;
        QStyledItemDelegate::destroyEditor(editor, index);
    }

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        const int row = m_model->rowOf(index.row());
        if (row < 0 || m_model->bills->isGroup(row))
            return false;
        QAbstractItemDelegate* rows = m_rows;
        return rows->editorEvent(event, m_model->bills, option, m_model->bills->index(row));
    }

private:
    AssetDetailListView* m_view;
    AssetDetailListModel* m_model;
    BillListDelegate* m_rows;
    int m_estimate = 56;
};

AssetDetailListView::AssetDetailListView(QWidget* parent) : QListView(parent)
{
    setObjectName(QStringLiteral("AssetDetailListView"));
    m_model = new AssetDetailListModel(this);
    m_delegate = new AssetDetailListDelegate(this, m_model);
    BillItemOptions options;
    options.showDate = true;
    m_model->bills->setOptions(options);
    setModel(m_model);
    setItemDelegate(m_delegate);
    // Without the style sheet: it would give the view and its scroll bar a
    // style of their own to polish with every new page.
    applyBillListViewLook(this);
}

AssetDetailListView::~AssetDetailListView() = default;

BillListModel& AssetDetailListView::billModel() const
{
    return *m_model->bills;
}

void AssetDetailListView::setContent(QWidget* header, QList<BillListRow> rows)
{
    // The first position in view and how far it sits above the top: put
    // back after the reset, with the rows above it at their real heights.
    QScrollBar* bar = verticalScrollBar();
    const QModelIndex top = indexAt(QPoint(1, 1));
    const int anchor = top.isValid() ? top.row() : 0;
    const int offset = top.isValid() ? visualRect(top).top() : 0;
    const bool scrolled = bar->value() > 0;

    m_groups.clear(); // the reset takes the old widgets (deleted later)
    // The same header card comes through the reset whole.
    m_delegate->m_keep = header && header == m_header ? header : nullptr;
    m_header = header;
    m_model->reset(std::move(rows));
    m_delegate->m_keep = nullptr;
    if (header) {
        header->installEventFilter(this);
        setIndexWidget(m_model->index(0), header);
        m_delegate->positionChanged(0);
    }
    // Rows read in parts: read on to the first row that was in view.
    while (scrolled && anchor >= m_model->rowCount() - 1 && m_model->canFetchMore(QModelIndex())) {
        const int before = m_model->rowCount();
        m_model->fetchMore(QModelIndex());
        if (m_model->rowCount() == before)
            break;
    }
    if (scrolled && anchor > 0 && anchor < m_model->rowCount()) {
        for (int p = 1; p < anchor; ++p) {
            const int row = m_model->rowOf(p);
            if (row >= 0 && m_model->bills->isGroup(row))
                makeGroupWidget(row);
            else if (row >= 0)
                m_model->bills->billRow(row);
        }
        doItemsLayout();
        bar->setValue(bar->value() + visualRect(m_model->index(anchor)).top() - offset);
        // The rows in view take their real heights, as they had before.
        ensureGroupWidgets();
        bar->setValue(bar->value() + visualRect(m_model->index(anchor)).top() - offset);
    } else if (!scrolled) {
        // New rows from the top: the screen's rows are made before the view
        // lays the rows out, so that one layout places them at their heights.
        realizeFrom(0, 0);
    }
    scheduleEnsure();
}

void AssetDetailListView::setFetcher(Fetcher fetcher)
{
    m_model->fetcher = std::move(fetcher);
}

bool AssetDetailListView::fetchNearEnd()
{
    bool fetched = false;
    // A few rounds at most: each brings at least a row.
    for (int round = 0; round < 8 && m_model->canFetchMore(QModelIndex()); ++round) {
        const QRect end = visualRect(m_model->index(m_model->rowCount() - 1));
        if (!end.isValid() || end.top() > 2 * viewport()->height())
            break;
        const int before = m_model->rowCount();
        m_model->fetchMore(QModelIndex());
        if (m_model->rowCount() == before)
            break;
        fetched = true;
        doItemsLayout();
    }
    return fetched;
}

int AssetDetailListView::positionCount() const
{
    return m_model->rowCount();
}

BillGroupInOutWidget* AssetDetailListView::groupWidget(int row) const
{
    return m_groups.value(row);
}

int AssetDetailListView::groupWidgetCount() const
{
    int count = 0;
    for (const auto& w : m_groups)
        count += w ? 1 : 0;
    return count;
}

void AssetDetailListView::scheduleEnsure()
{
    if (m_ensureQueued)
        return;
    m_ensureQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_ensureQueued = false;
        ensureGroupWidgets();
    });
}

void AssetDetailListView::ensureGroupWidgets()
{
    executeDelayedItemsLayout();
    fetchNearEnd();
    // Real heights move the rows below them: a few passes fill the view.
    for (int pass = 0; pass < 4 && realizeRowsInView(); ++pass)
        doItemsLayout();
}

bool AssetDetailListView::realizeRowsInView()
{
    const QModelIndex first = indexAt(QPoint(1, 0));
    if (!first.isValid())
        return false;
    return realizeFrom(first.row(), visualRect(first).top());
}

int AssetDetailListView::positionHeight(int position) const
{
    return m_delegate->sizeHint(QStyleOptionViewItem(), m_model->index(position)).height() + spacing();
}

bool AssetDetailListView::realizeFrom(int position, int top)
{
    const int height = viewport()->height();
    const int count = m_model->rowCount();
    // The bill rows the screen will show, by the heights known now (an
    // unbuilt row counts with the estimate), are handed over together: a
    // list of outlines reads them whole in one go.
    if (m_prepareRows) {
        QList<int> unbuilt;
        for (int p = position, y = top; p < count && y <= height; y += positionHeight(p++)) {
            const int row = m_model->rowOf(p);
            if (row >= 0 && !m_model->bills->isGroup(row) && !m_model->bills->isBuilt(row))
                unbuilt << row;
        }
        if (!unbuilt.isEmpty())
            m_prepareRows(unbuilt);
    }
    // Each position takes its real height as it is made, so the walk ends
    // where the screen does.
    bool changed = false;
    for (int p = position, y = top; p < count && y <= height; y += positionHeight(p++)) {
        const int row = m_model->rowOf(p);
        if (row < 0)
            continue;
        if (m_model->bills->isGroup(row)) {
            if (!m_groups.value(row)) {
                makeGroupWidget(row);
                changed = true;
            }
        } else if (!m_model->bills->isBuilt(row)) {
            m_model->bills->billRow(row);
            changed = true;
        }
    }
    return changed;
}

void AssetDetailListView::makeGroupWidget(int row)
{
    const BillListRow& r = m_model->bills->rows().at(row);
    std::shared_ptr<AbsBillGroup> group = r.group;
    const bool collapsed = m_isCollapsed && group ? m_isCollapsed(*group) : false;
    QPointer<AssetDetailListView> self(this);
    auto* header = new BillGroupInOutWidget(group, collapsed, [self, group] {
        if (self && self->m_onGroupTap)
            self->m_onGroupTap(group);
    });
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("groupBox"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, kGroupTopMargin, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    m_groups.insert(row, header);
    setIndexWidget(m_model->index(positionOfRow(row)), box);
    m_delegate->positionChanged(positionOfRow(row));
}

void AssetDetailListView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    // The header changes height with the width.
    m_delegate->positionChanged(0);
    scheduleEnsure();
}

void AssetDetailListView::scrollContentsBy(int dx, int dy)
{
    QListView::scrollContentsBy(dx, dy);
    scheduleEnsure();
}

bool AssetDetailListView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest && watched == m_header)
        m_delegate->positionChanged(0);
    return QListView::eventFilter(watched, event);
}

} // namespace zv
