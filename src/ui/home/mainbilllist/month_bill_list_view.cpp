#include "ui/home/mainbilllist/month_bill_list_view.h"

#include "ui/bill/bill_item_painter.h"
#include "ui/bill/bill_list_delegate.h"
#include "ui/bill/bill_list_model.h"
#include "ui/bill/bill_list_view_style.h"
#include "ui/kit/display/responsive_list_footer.h"
#include "ui/kit/display/scroll_bar_image.h"

#include <QAbstractListModel>
#include <QEvent>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>

namespace zv {

namespace {
constexpr const char* kItemProperty = "zvMonthListItem";
}

// Positions: the item widgets, the display rows, the footer. The rows
// themselves live in the bill model, which builds a row's texts on first use.
class MonthBillListModel final : public QAbstractListModel
{
public:
    explicit MonthBillListModel(QObject* parent) : QAbstractListModel(parent), bills(new BillListModel(this)) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : items + bills->rowCount() + (footer ? 1 : 0);
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const int row = index.row() - items;
        if (row < 0 || row >= bills->rowCount())
            return {};
        return bills->data(bills->index(row), role);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
    }

    void reset(int itemCount, QList<BillListRow> rows, bool withFooter)
    {
        beginResetModel();
        items = itemCount;
        footer = withFooter;
        bills->setRows(std::move(rows));
        endResetModel();
    }
    /// The display row of a position, -1 for an item or the footer.
    int rowOf(int position) const
    {
        const int row = position - items;
        return row >= 0 && row < bills->rowCount() ? row : -1;
    }

    BillListModel* bills;
    int items = 0;
    bool footer = false;
};

// Item positions take their widget's height, row positions are painted by
// the bill delegate, the footer is blank.
class MonthBillListDelegate final : public QStyledItemDelegate
{
public:
    MonthBillListDelegate(MonthBillListView* view, MonthBillListModel* model)
        : QStyledItemDelegate(view), m_view(view), m_model(model), m_rows(new BillListDelegate(model->bills, view))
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
        const bool wasBuilt = m_model->bills->isBuilt(row);
        m_view->m_drawn = true;
        m_rows->paint(painter, option, m_model->bills->index(row));
        // The row counted with an estimate until now: lay it out at its height.
        if (!wasBuilt && rowHeight(row) != m_estimate)
            QTimer::singleShot(0, m_view, [self = const_cast<MonthBillListDelegate*>(this), position = index.row()] {
                self->positionChanged(position);
            });
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int width = m_view->viewport()->width();
        const int position = index.row();
        if (position < m_model->items) {
            const QWidget* w = m_view->itemWidget(position);
            if (!w)
                return {width, 0};
            int h = w->hasHeightForWidth() && width > 0 ? w->heightForWidth(width) : w->sizeHint().height();
            if (h < 0)
                h = w->sizeHint().height();
            return {width, qMax(h, w->minimumSizeHint().height())};
        }
        const int row = m_model->rowOf(position);
        if (row < 0) {
            const QWidget* window = m_view->window();
            return {width, ResponsiveListFooter::heightFor(QSizeF(window->size()), m_tallFooter)};
        }
        if (!m_model->bills->isBuilt(row))
            return {width, m_estimate};
        (void)option;
        return {width, rowHeight(row)};
    }

    int rowHeight(int row) const
    {
        if (const BillItemRow* r = m_model->bills->billRow(row))
            return BillItemPainter::height(*r);
        if (const BillGroupHeader* h = m_model->bills->groupHeader(row))
            return BillGroupHeaderPainter::height(*h);
        return 0;
    }

    void positionChanged(int position)
    {
        if (position < m_model->rowCount())
            emit sizeHintChanged(m_model->index(position));
    }

    bool m_tallFooter = false;

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        const int row = m_model->rowOf(index.row());
        if (row < 0)
            return false;
        if (m_model->bills->isGroup(row)) {
            if (event->type() != QEvent::MouseButtonRelease)
                return false;
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint()))
                return false;
            m_view->clicked(index.row());
            return true;
        }
        QAbstractItemDelegate* rows = m_rows;
        return rows->editorEvent(event, m_model->bills, option, m_model->bills->index(row));
    }

private:
    MonthBillListView* m_view;
    MonthBillListModel* m_model;
    BillListDelegate* m_rows;
    int m_estimate = 56;
};

MonthBillListView::MonthBillListView(bool tallFooter, QWidget* parent) : QListView(parent)
{
    m_model = new MonthBillListModel(this);
    m_delegate = new MonthBillListDelegate(this, m_model);
    m_delegate->m_tallFooter = tallFooter;
    setModel(m_model);
    setItemDelegate(m_delegate);
    applyBillListViewStyle(this);
    // The month's list is drawn again whole when a page over it closes.
    ScrollBarImage::keepBars(this);
}

MonthBillListView::~MonthBillListView() = default;

void MonthBillListView::setContent(const QList<QWidget*>& items, QList<BillListRow> rows, bool withFooter)
{
    // The old item widgets go with the reset (deleted later: one of them may
    // be handling the press that caused the rebuild).
    m_items.clear();
    for (QWidget* w : items)
        m_items.append(w);
    m_model->reset(int(items.size()), std::move(rows), withFooter);
    for (int i = 0; i < m_items.size(); ++i) {
        QWidget* w = m_items[i];
        w->setProperty(kItemProperty, i);
        w->installEventFilter(this);
        setIndexWidget(m_model->index(i), w);
        m_delegate->positionChanged(i);
    }
    buildShownRows();
}

void MonthBillListView::buildShownRows()
{
    // A list already drawn (reloaded, as after a bill is saved) builds the
    // rows its next paint shows now, before it is laid out: painted at the
    // estimate first, they would be laid out again at their own heights and
    // drawn a second time. The rows built are the ones that paint would
    // build: those the layout of the moment shows, then those the layout
    // with their heights shows, until no other comes into view.
    if (!m_drawn)
        return;
    const int top = verticalScrollBar()->value();
    const int bottom = top + viewport()->height();
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    for (bool built = true; built;) {
        QList<int> shown;
        int y = 0;
        for (int position = 0; position < m_model->rowCount() && y < bottom; ++position) {
            const int height = m_delegate->sizeHint(option, m_model->index(position)).height();
            const int row = m_model->rowOf(position);
            if (row >= 0 && y + height > top && !m_model->bills->isBuilt(row))
                shown << row;
            y += height + spacing();
        }
        for (const int row : std::as_const(shown))
            m_model->bills->billRow(row);
        built = !shown.isEmpty();
    }
}

void MonthBillListView::billsChanged(const QList<qint64>& ids)
{
    BillListModel* bills = m_model->bills;
    for (const int row : bills->rowsOfBills(QSet<qint64>(ids.cbegin(), ids.cend()))) {
        // A row never shown is built from the bill as it is when it first is.
        if (!bills->isBuilt(row))
            continue;
        const int before = m_delegate->rowHeight(row);
        bills->billChanged(row);
        const int position = m_model->items + row;
        if (m_delegate->rowHeight(row) != before)
            m_delegate->positionChanged(position);
        else
            update(m_model->index(position));
    }
}

void MonthBillListView::setGroupHeaderStyle(bool clickable, double firstTopMargin)
{
    m_model->bills->setGroupHeaderStyle(clickable, firstTopMargin);
}

void MonthBillListView::setBillOptions(BillItemOptions options)
{
    m_model->bills->setOptions(std::move(options));
}

int MonthBillListView::itemCount() const
{
    return m_model->items;
}

QWidget* MonthBillListView::itemWidget(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index].data() : nullptr;
}

int MonthBillListView::positionCount() const
{
    return m_model->rowCount();
}

bool MonthBillListView::hasFooter() const
{
    return m_model->footer;
}

const BillListModel& MonthBillListView::billModel() const
{
    return *m_model->bills;
}

void MonthBillListView::animateToPosition(int position, int ms, QEasingCurve curve)
{
    if (position < 0 || position >= m_model->rowCount())
        return;
    // The rows above the target take their real heights, so that it lands
    // where the row is rather than where the estimates put it.
    bool built = false;
    for (int p = 0; p < position; ++p) {
        const int row = m_model->rowOf(p);
        if (row >= 0 && !m_model->bills->isBuilt(row)) {
            m_model->bills->billRow(row);
            built = true;
        }
    }
    if (built)
        doItemsLayout();
    else
        executeDelayedItemsLayout();
    QScrollBar* bar = verticalScrollBar();
    const int target =
        qBound(bar->minimum(), bar->value() + visualRect(m_model->index(position)).top(), bar->maximum());
    // A new target replaces the one still being scrolled to.
    if (m_scroll)
        m_scroll->stop();
    auto* animation = new QPropertyAnimation(bar, "value", bar);
    m_scroll = animation;
    animation->setDuration(ms);
    animation->setEasingCurve(curve);
    animation->setStartValue(bar->value());
    animation->setEndValue(target);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

int MonthBillListView::firstVisiblePosition() const
{
    const QModelIndex index = indexAt(QPoint(1, 1));
    return index.isValid() ? index.row() : -1;
}

void MonthBillListView::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    // Cards change height with the width.
    for (int i = 0; i < m_items.size(); ++i)
        m_delegate->positionChanged(i);
}

bool MonthBillListView::eventFilter(QObject* watched, QEvent* event)
{
    // An item whose content changed size gets its new height.
    if (event->type() == QEvent::LayoutRequest) {
        const QVariant tag = watched->property(kItemProperty);
        const int index = tag.isValid() ? tag.toInt() : -1;
        if (index >= 0 && index < m_items.size() && m_items[index] == watched)
            m_delegate->positionChanged(index);
    }
    return QListView::eventFilter(watched, event);
}

void MonthBillListView::clicked(int position)
{
    const int row = m_model->rowOf(position);
    if (row < 0 || !m_onGroupClick)
        return;
    const auto& rows = m_model->bills->rows();
    if (rows[row].group)
        m_onGroupClick(*rows[row].group);
}

} // namespace zv
