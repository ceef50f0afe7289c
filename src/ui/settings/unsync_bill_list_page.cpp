/*
 * Shows the waiting bills in a stack of three bodies: a blank one, the list and the empty hint.
 * `initState` and each sync event ask the state to load; its `changed` signal then leads to
 * `rebuild`, which sets the title and picks the body. The order in which the bodies are added
 * matters, since the hint is chosen by index.
 */
#include "ui/settings/unsync_bill_list_page.h"

#include "i18n/s.h"
#include "ui/home/mainbilllist/month_bill_list_view.h"
#include "ui/kit/display/empty_list_hint_widget.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/settings/unsync_bill_list_state.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zv {

UnSyncBillListPage::UnSyncBillListPage(Key key, QWidget* parent)
    : BasePage(key, parent), m_state(new UnSyncBillListState(this))
{
    setObjectName(QStringLiteral("UnSyncBillListPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZVAppBar::Params params;
    params.title = S::title_un_sync_bills();
    params.tapScrollToTop = true;
    m_appBar = new ZVAppBar(params, this);
    layout->addWidget(m_appBar);
    m_body = new QStackedWidget(this);
    // The first widget added to a stack is the current one, so this blank page shows until a load
    // succeeds and the hint does not flash up early.
    m_body->addWidget(new QWidget(m_body));
    m_list = new MonthBillListView(false, m_body);
    m_list->setObjectName(QStringLiteral("unsyncBillList"));
    // On a wide window the bills keep to a readable column.
    ReadableColumn::centreViewport(m_list);
    m_body->addWidget(m_list);
    auto* emptyBox = new QWidget(m_body);
    auto* emptyColumn = new QVBoxLayout(emptyBox);
    // One part of the spare height goes above the hint and two below: 300 spare pixels become 100
    // and 200, which puts it above the middle.
    emptyColumn->addStretch(1);
    m_empty = new EmptyListHintWidget(emptyBox);
    emptyColumn->addWidget(m_empty, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(2);
    m_body->addWidget(emptyBox);
    layout->addWidget(m_body, 1);
    connect(m_state, &UnSyncBillListState::changed, this, &UnSyncBillListPage::rebuild);
}

UnSyncBillListPage::~UnSyncBillListPage() = default;

BasePage::EventHandlers UnSyncBillListPage::initEventBus()
{
    // The event's value is ignored and the bills are read afresh. If that read fails, no `changed`
    // follows and the page keeps what it shows.
    return {{QStringLiteral("bill.on_sync_success"), [this](const QVariant&) { m_state->load(); }}};
}

void UnSyncBillListPage::initState()
{
    m_state->load();
}

QWidget* UnSyncBillListPage::currentBody() const
{
    return m_body->currentWidget();
}

QAbstractScrollArea* UnSyncBillListPage::primaryScrollArea() const
{
    return m_list;
}

void UnSyncBillListPage::rebuild()
{
    m_appBar->titleLabel()->setText(m_state->title());
    const RangeBillListDay* list = m_state->list();
    if (!list)
        return;
    if (list->rows.isEmpty()) {
        // The old rows are cleared even though the list is about to be hidden, so uploaded bills
        // do not linger in it.
        m_list->setContent({}, {}, false);
        // Index 2 is the box around the hint. `m_empty` is only a child of that box, not a page of
        // the stack, so it cannot be made current itself.
        m_body->setCurrentIndex(2);
        return;
    }
    m_list->setContent({}, list->rows, true);
    m_body->setCurrentWidget(m_list);
}

} // namespace zv
