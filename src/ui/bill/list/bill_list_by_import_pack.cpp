/*
 * Shows one import batch as a page that redraws from a separate state object. Opening the page and
 * the bill events ask the state to load; its changed signal runs rebuild, which gives the list a
 * row count and a builder for the rows. The first row is the summary card, whose sort switch flips
 * the order in the state and so comes back through the same signal. Day headers and bills follow
 * it.
 */
#include "ui/bill/list/bill_list_by_import_pack.h"

#include "i18n/s.h"
#include "ui/bill/bill_group_header_widget.h"
#include "ui/bill/bill_item.h"
#include "ui/bill/bill_item_widget.h"
#include "ui/bill/list/bill_list_by_import_pack_state.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/sheet/lazy_widget_list.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/bill/list/bill_list_stat_summary_widget.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zv {

namespace {

constexpr int kSide = 12;

/// A row inset from the page's sides: `build` makes the row inside the box,
/// so a row that follows the window's size class sees the list's window at once.
template <class Build> QWidget* inset(QWidget* parent, Build build)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(kSide, 0, kSide, 0);
    layout->setSpacing(0);
    layout->addWidget(build(box));
    return box;
}

} // namespace

BillListByImportPack::BillListByImportPack(Key key, qint64 packId, QWidget* parent)
    : BasePage(key, parent), m_state(new BillListByImportPackState(packId, this))
{
    setObjectName(QStringLiteral("bill_list_by_import_pack"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    ZVAppBar::Params bar;
    bar.title = m_state->title();
    bar.withDivider = true;
    bar.centerTitle = false;
    bar.tapScrollToTop = true;
    m_appBar = new ZVAppBar(std::move(bar), this);
    column->addWidget(m_appBar);

    m_list = new LazyWidgetList(this);
    m_list->setObjectName(QStringLiteral("import_pack_list"));
    m_list->setShrinkWrap(false);
    // On a wide window the bills keep to a readable column.
    m_list->setMaxRowWidth(ReadableColumn::kWidth);
    column->addWidget(m_list, 1);

    // Connected only after the app bar and the list exist, since rebuild uses both.
    connect(m_state, &BillListByImportPackState::changed, this, &BillListByImportPack::rebuild);
}

BillListByImportPack::~BillListByImportPack() = default;

QAbstractScrollArea* BillListByImportPack::primaryScrollArea() const
{
    return m_list;
}

BillListStatSummaryWidget* BillListByImportPack::summary() const
{
    // The card is looked up on each call, not kept as a pointer; the result is null while there
    // are no rows or the first has no widget.
    QWidget* row = m_list->rowCount() > 0 ? m_list->rowWidget(0) : nullptr;
    return row ? row->findChild<BillListStatSummaryWidget*>() : nullptr;
}

BasePage::EventHandlers BillListByImportPack::initEventBus()
{
    // The payload is ignored, so a change to a bill of another batch also causes a read.
    return {
        {QStringLiteral("bill.edit"), [this](const QVariant&) { m_state->load(); }},
        {QStringLiteral("bill.delete"), [this](const QVariant&) { m_state->load(); }},
    };
}

void BillListByImportPack::initState()
{
    m_state->load();
}

void BillListByImportPack::rebuild()
{
    // The title can gain or lose its count with each load, so it is set again here.
    if (m_appBar->titleLabel())
        m_appBar->titleLabel()->setText(m_state->title());
    const RangeBillListDay* list = m_state->list();
    if (!list) {
        m_list->setRows(0, {});
        return;
    }
    // One row more than the entries, for the summary card: 2 day headers and 5 bills make 8 rows.
    // A loaded batch without entries still shows the card.
    m_list->setRows(int(list->rows.size()) + 1, [this](int row) { return buildRow(row); });
}

QWidget* BillListByImportPack::buildRow(int row)
{
    // The list is fetched from the state again, not captured by the builder, so a row is made from
    // the current content.
    const RangeBillListDay* list = m_state->list();
    if (!list)
        return nullptr;
    QWidget* parent = m_list->viewport();
    if (row == 0) {
        const auto icon =
            m_state->newestFirst() ? SortIconButton::Direction::Down : SortIconButton::Direction::Up;
        return inset(parent, [&](QWidget* box) {
            return new BillListStatSummaryWidget(
                S::import_summary(), list, true, [this] { m_state->flipSort(); }, icon, box);
        });
    }
    // Row 1 is entry 0. With 7 entries, row 7 gives index 6, while row 8 would give 7 and get no
    // widget.
    const int index = row - 1;
    if (index >= list->rows.size())
        return nullptr;
    const BillListRow& item = list->rows[index];
    if (item.group)
        return inset(parent, [&](QWidget* box) { return buildBillGroup(*item.group, {}, 12, box); });
    if (item.bill)
        return inset(parent, [&](QWidget* box) { return new BillItemWidget(index, *item.bill, {}, box); });
    // An entry with neither a group nor a bill still fills its row, so the rows after it keep
    // their positions.
    auto* error = new PlainLabel(QStringLiteral("Error"), parent);
    error->setObjectName(QStringLiteral("row_error"));
    error->setAlignment(Qt::AlignCenter);
    return error;
}

} // namespace zv
