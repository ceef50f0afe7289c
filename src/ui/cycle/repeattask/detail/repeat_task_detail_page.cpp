/*
 * Shows the bills that carry the task's pack id, with a CyclePackBills object doing the reading.
 * The constructor builds the bar and the list and connects that object's changed signal to
 * rebuild. On start the page draws once from what is already held and then begins the load; each
 * later change replaces the whole list content.
 */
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
    m_list = CyclePackBills::addBillList(QStringLiteral("repeat_task_bills"), this, layout);
    connect(m_bills, &CyclePackBills::changed, this, &RepeatTaskDetailPage::rebuild);
}

RepeatTaskDetailPage::~RepeatTaskDetailPage() = default;

QAbstractScrollArea* RepeatTaskDetailPage::primaryScrollArea() const
{
    return m_list;
}

BasePage::EventHandlers RepeatTaskDetailPage::initEventBus()
{
    return m_bills->reloadHandlers();
}

void RepeatTaskDetailPage::initState()
{
    // Drawn before the load begins, so the list has content even if no changed signal ever comes.
    rebuild();
    m_bills->load();
}

void RepeatTaskDetailPage::rebuild()
{
    // A null header means there are no bills, so this one call decides between the hint and the
    // rows.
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
    // Cleared by hand so that emptyHint() is null at once, without relying on the old hint having
    // been destroyed.
    m_empty = nullptr;
    m_list->setContent({header}, m_bills->billRows(), false);
}

} // namespace zv
