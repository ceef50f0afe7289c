#include "ui/kit/sheet/lazy_widget_list.h"

#include "ui/kit/display/readable_column.h"

#include <QAbstractListModel>
#include <QEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QResizeEvent>
#include <QTimer>

#include <algorithm>

namespace zv {

namespace {
constexpr const char* kRowProperty = "zvLazyRow";
}

// Rows without data: the list draws nothing of its own, the row widgets do.
class LazyRowModel final : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : count;
    }
    QVariant data(const QModelIndex&, int) const override { return {}; }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
    }

    void reset(int rows)
    {
        beginResetModel();
        count = rows;
        endResetModel();
    }

    int count = 0;
};

// Paints nothing and sizes a row by its widget (or the estimate).
class LazyRowDelegate final : public QStyledItemDelegate
{
public:
    explicit LazyRowDelegate(LazyWidgetList* list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter*, const QStyleOptionViewItem&, const QModelIndex&) const override {}
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        return {m_list->viewport()->width(), m_list->rowHeight(index.row())};
    }

    void rowChanged(const QModelIndex& index) { emit sizeHintChanged(index); }

private:
    LazyWidgetList* m_list;
};

LazyWidgetList::LazyWidgetList(QWidget* parent) : QListView(parent)
{
    m_model = new LazyRowModel(this);
    m_delegate = new LazyRowDelegate(this);
    setModel(m_model);
    setItemDelegate(m_delegate);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(false);
    setResizeMode(QListView::Adjust);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(false);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; }"));
}

LazyWidgetList::~LazyWidgetList() = default;

void LazyWidgetList::setRows(int count, Builder builder)
{
    m_builder = std::move(builder);
    // The reset hands the built rows to deleteLater, so a row may reset the
    // list from its own click handler.
    m_model->reset(qMax(0, count));
    m_rows = QList<QWidget*>(m_model->count, nullptr);
    m_built = 0;
    updateGeometry();
    scheduleBuild();
}

int LazyWidgetList::rowCount() const
{
    return m_model->count;
}

QWidget* LazyWidgetList::rowWidget(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows[row] : nullptr;
}

int LazyWidgetList::builtCount() const
{
    return m_built;
}

void LazyWidgetList::setShrinkWrap(bool on)
{
    m_shrinkWrap = on;
    setSizePolicy(QSizePolicy::Preferred, on ? QSizePolicy::Maximum : QSizePolicy::Expanding);
    updateGeometry();
}

void LazyWidgetList::setEstimatedRowHeight(int height)
{
    m_estimate = qMax(1, height);
}

void LazyWidgetList::setMaxRowWidth(int width)
{
    m_maxRowWidth = qMax(0, width);
}

int LazyWidgetList::rowHeight(int row) const
{
    const QWidget* w = rowWidget(row);
    if (!w)
        return m_estimate;
    // A wrapped list measures its rows at its whole width: measured at the
    // viewport's, a scroll bar that shows while the list grows would make
    // the rows shorter, the list then fits without it, and the list could
    // settle either way by a pixel or two.
    int width = m_shrinkWrap ? std::max(0, this->width() - 2 * frameWidth()) : viewport()->width();
    if (m_maxRowWidth > 0)
        width = std::min(width, m_maxRowWidth);
    int h = w->hasHeightForWidth() && width > 0 ? w->heightForWidth(width) : w->sizeHint().height();
    if (h < 0)
        h = w->sizeHint().height();
    return qMax(h, qMax(w->minimumHeight(), w->minimumSizeHint().height()));
}

QSize LazyWidgetList::sizeHint() const
{
    if (!m_shrinkWrap)
        return QListView::sizeHint();
    int height = 0;
    for (int row = 0; row < rowCount(); ++row)
        height += rowHeight(row);
    return {QListView::sizeHint().width(), height + 2 * frameWidth()};
}

QSize LazyWidgetList::minimumSizeHint() const
{
    return {0, 0};
}

void LazyWidgetList::resizeEvent(QResizeEvent* event)
{
    QListView::resizeEvent(event);
    // Wrapped texts change height with the width.
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row])
            m_delegate->rowChanged(m_model->index(row));
    }
    scheduleBuild();
}

void LazyWidgetList::scrollContentsBy(int dx, int dy)
{
    QListView::scrollContentsBy(dx, dy);
    scheduleBuild();
}

void LazyWidgetList::showEvent(QShowEvent* event)
{
    QListView::showEvent(event);
    scheduleBuild();
}

bool LazyWidgetList::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest)
        scheduleBuild();
    // A scroll bar coming or going narrows or widens the rows without
    // resizing the list: rows that keep their shape change height, and a
    // wrapped list must grow or shrink with them or its last row is cut.
    if (event->type() == QEvent::Resize) {
        const auto* resize = static_cast<QResizeEvent*>(event);
        if (resize->oldSize().width() != resize->size().width()) {
            for (int row = 0; row < m_rows.size(); ++row) {
                if (m_rows[row])
                    m_delegate->rowChanged(m_model->index(row));
            }
            if (m_shrinkWrap)
                updateGeometry();
            scheduleBuild();
        }
    }
    return QListView::viewportEvent(event);
}

bool LazyWidgetList::eventFilter(QObject* watched, QEvent* event)
{
    // A built row whose content changed size gets its new height.
    if (event->type() == QEvent::LayoutRequest) {
        const QVariant tag = watched->property(kRowProperty);
        const int row = tag.isValid() ? tag.toInt() : -1;
        if (row >= 0 && row < m_rows.size() && m_rows[row] == watched) {
            m_delegate->rowChanged(m_model->index(row));
            if (m_shrinkWrap)
                updateGeometry();
        }
    }
    return QListView::eventFilter(watched, event);
}

void LazyWidgetList::scheduleBuild()
{
    if (m_buildScheduled)
        return;
    m_buildScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_buildScheduled = false;
        buildVisible();
    });
}

void LazyWidgetList::buildVisible()
{
    if (!m_builder || !isVisible() || rowCount() == 0)
        return;
    // Each pass lays out what was built in the last one, which may bring
    // further rows into view; a few passes settle any sensible list.
    for (int pass = 0; pass < 8; ++pass) {
        const QRect area = viewport()->rect();
        const int limit = area.bottom() + m_estimate; // one row of look-ahead
        QModelIndex first = indexAt(QPoint(1, area.top()));
        int row = first.isValid() ? first.row() : 0;
        bool builtAny = false;
        for (; row < rowCount(); ++row) {
            const QRect rect = visualRect(m_model->index(row));
            if (rect.isValid() && rect.top() > limit)
                break;
            if (m_rows[row])
                continue;
            QWidget* w = m_builder(row);
            if (!w)
                continue;
            m_rows[row] = w;
            ++m_built;
            w->setProperty(kRowProperty, row);
            w->installEventFilter(this);
            // A capped row sits centred in a column of its width.
            setIndexWidget(m_model->index(row), m_maxRowWidth > 0 ? new ReadableColumn(w, m_maxRowWidth) : w);
            m_delegate->rowChanged(m_model->index(row));
            builtAny = true;
        }
        if (!builtAny)
            return;
        doItemsLayout();
        if (m_shrinkWrap)
            updateGeometry();
    }
}

} // namespace zv
