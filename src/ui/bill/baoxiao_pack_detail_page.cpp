/*
 * Shows the records of one pack as a scrolling card whose rows follow a state object. Opening the
 * page and the bill events lead to `refreshList`, which makes the state load; its `changed` signal
 * then runs `rebuild`, which replaces the rows and the title. The constructor only lays out the
 * frame and connects the signal, so the first load has to come after it.
 */
#include "ui/bill/baoxiao_pack_detail_page.h"

#include "i18n/s.h"
#include "ui/bill/baoxiao_pack_detail_state.h"
#include "ui/bill/bill_item.h"
#include "ui/bill/bill_item_widget.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/theme/theme_helper.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zv {

namespace {

constexpr int kSide = 12;
constexpr double kCorner = 8;

} // namespace

BaoxiaoPackDetailPage::BaoxiaoPackDetailPage(Key key, const Bill& packRow, QWidget* parent)
    : BasePage(key, parent), m_state(new BaoxiaoPackDetailState(packRow, this))
{
    setObjectName(QStringLiteral("baoxiao_pack_detail_page"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    ZVAppBar::Params bar;
    // Nothing is loaded yet, so this is the title without a number; `rebuild` sets it again after
    // each load.
    bar.title = m_state->title();
    bar.withDivider = true;
    bar.centerTitle = false;
    bar.tapScrollToTop = true;
    m_appBar = new ZVAppBar(std::move(bar), this);
    column->addWidget(m_appBar);

    m_scroll = new QScrollArea(this);
    // The content follows the viewport's width, which lets the note wrap instead of asking for
    // sideways scrolling.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // On a wide window the bills keep to a readable column.
    auto* content = new QWidget;
    auto* holder = new ReadableColumn(content, ReadableColumn::kWidth, m_scroll);
    auto* outer = new QVBoxLayout(content);
    outer->setContentsMargins(kSide, kSide, kSide, 0);
    outer->setSpacing(0);
    // The rows get a container of their own, so rebuilding them leaves the note and the stretch
    // below in place.
    auto* records = new QWidget(content);
    m_list = new QVBoxLayout(records);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(0);
    outer->addWidget(records);

    m_note = new PlainLabel(S::baoxiao_pack_hint(), content);
    m_note->setObjectName(QStringLiteral("pack_note"));
    m_note->setWordWrap(true);
    m_note->setContentsMargins(kSide, kSide, kSide, kSide);
    applyTextStyle(m_note, ThemeHelper::currentTheme().bodySmall);
    outer->addWidget(m_note);
    outer->addStretch(1);
    m_scroll->setWidget(holder);
    column->addWidget(m_scroll, 1);

    connect(m_state, &BaoxiaoPackDetailState::changed, this, &BaoxiaoPackDetailPage::rebuild);
}

BaoxiaoPackDetailPage::~BaoxiaoPackDetailPage() = default;

QAbstractScrollArea* BaoxiaoPackDetailPage::primaryScrollArea() const
{
    return m_scroll;
}

BasePage::EventHandlers BaoxiaoPackDetailPage::initEventBus()
{
    // The event's data is ignored: an edit or deletion of any bill reads the whole pack again.
    return {
        {QStringLiteral("bill.edit"), [this](const QVariant&) { refreshList(); }},
        {QStringLiteral("bill.delete"), [this](const QVariant&) { refreshList(); }},
    };
}

void BaoxiaoPackDetailPage::initState()
{
    refreshList();
}

void BaoxiaoPackDetailPage::refreshList()
{
    m_state->load();
}

void BaoxiaoPackDetailPage::rebuild()
{
    // Deleting a widget also takes it out of its layout, so `m_list` is empty before the new rows
    // go in. `m_rows` must be cleared right after, as `rows()` would otherwise hand out dangling
    // pointers.
    for (BillItemWidget* row : std::as_const(m_rows))
        delete row;
    m_rows.clear();
    const QList<Bill>& records = m_state->records();
    for (qsizetype i = 0; i < records.size(); ++i) {
        BillItemOptions options;
        options.showDate = true;
        options.fullDate = true;
        const bool first = i == 0;
        const bool last = i == records.size() - 1;
        CornerRadii corners;
        if (first)
            corners = CornerRadii::top(kCorner);
        else if (last)
            corners = CornerRadii::bottom(kCorner);
        options.border = corners;
        // The divider belongs to the top of a row, so the first one has none: three records give
        // two dividers.
        options.withDivider = !first;
        BillItemWidget* row = buildBillItemRow(int(i), records[i], std::move(options));
        m_list->addWidget(row);
        m_rows << row;
    }
    if (m_appBar->titleLabel())
        m_appBar->titleLabel()->setText(m_state->title());
}

} // namespace zv
