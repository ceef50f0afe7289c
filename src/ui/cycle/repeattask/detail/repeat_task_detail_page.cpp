#include "ui/cycle/repeattask/detail/repeat_task_detail_page.h"

#include "i18n/s.h"
#include "ui/cycle/cycle_pack_bills.h"
#include "ui/home/mainbilllist/month_bill_list_view.h"
#include "ui/kit/display/empty_list_hint_widget.h"
#include "ui/kit/zv_app_bar.h"

#include <QVBoxLayout>

namespace zv {

RepeatTaskDetailPage::RepeatTaskDetailPage(Key key, const RepeatTask& task, QWidget* parent)
    : BasePage(key, parent), m_task(task), m_bills(new CyclePackBills(task.packId, this))
{
    setObjectName(QStringLiteral("RepeatTaskDetailPage"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZVAppBar::Params bar;
    bar.title = S::repeattask_list_title();
    bar.withDivider = true;
    bar.centerTitle = false;
    bar.tapScrollToTop = true;
    m_appBar = new ZVAppBar(std::move(bar), this);
    layout->addWidget(m_appBar);
    m_list = new MonthBillListView(false, this);
    m_list->setObjectName(QStringLiteral("repeat_task_bills"));
    BillItemOptions options;
    options.showDate = true;
    options.fullDate = true;
    m_list->setBillOptions(options);
    // The list stands 12 in from the page's sides, its cards and rows with it.
    auto* inset = new QWidget(this);
    auto* insetLayout = new QVBoxLayout(inset);
    insetLayout->setContentsMargins(12, 0, 12, 0);
    insetLayout->setSpacing(0);
    m_list->setParent(inset);
    insetLayout->addWidget(m_list);
    layout->addWidget(inset, 1);
    connect(m_bills, &CyclePackBills::changed, this, &RepeatTaskDetailPage::rebuild);
}

RepeatTaskDetailPage::~RepeatTaskDetailPage() = default;

QAbstractScrollArea* RepeatTaskDetailPage::primaryScrollArea() const
{
    return m_list;
}

BasePage::EventHandlers RepeatTaskDetailPage::initEventBus()
{
    EventHandlers handlers;
    for (const QString& name : CyclePackBills::reloadEvents())
        handlers.append({name, [this](const QVariant&) { m_bills->load(); }});
    return handlers;
}

void RepeatTaskDetailPage::initState()
{
    rebuild();
    m_bills->load();
}

void RepeatTaskDetailPage::rebuild()
{
    QWidget* header = m_bills->buildGroupHeader(S::repeattask_bill_record2(), nullptr);
    if (!header) {
        EmptyListHintWidget::Options hint;
        hint.hint = S::common_no_bills();
        auto* empty = new EmptyListHintWidget(hint);
        empty->setObjectName(QStringLiteral("repeat_task_no_bills"));
        m_empty = empty;
        m_list->setContent({empty}, {}, false);
        return;
    }
    m_empty = nullptr;
    m_list->setContent({header}, m_bills->billRows(), false);
}

} // namespace zv
