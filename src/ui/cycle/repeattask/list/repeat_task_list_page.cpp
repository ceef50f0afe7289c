/*
 * Adds to the shared list page what is particular to recurring bills: the card for each row, the
 * sort entries, the tips and the pages that open from them. Cards know their row only by its
 * position in m_items, so the task is looked up when a card or its menu is clicked.
 */
#include "ui/cycle/repeattask/list/repeat_task_list_page.h"

#include "i18n/s.h"
#include "ui/cycle/repeattask/detail/repeat_task_detail_page.h"
#include "ui/cycle/repeattask/list/repeat_task_item_widget.h"
#include "ui/cycle/repeattask/list/repeat_task_list_presenter_impl.h"
#include "ui/cycle/repeattask/submit/repeat_task_submit_page.h"
#include "ui/kit/page_helpers.h"

namespace zv {

RepeatTaskListPage::RepeatTaskListPage(Key key, std::function<void()> onLoadFinished, QWidget* parent)
    : CycleListPage(key, std::move(onLoadFinished), true, parent)
{
    setObjectName(QStringLiteral("RepeatTaskListPage"));
}

RepeatTaskListPage::~RepeatTaskListPage() = default;

QList<CycleSortMenu::Entry> RepeatTaskListPage::entries()
{
    // The numbers are the sort types that RepeatTaskListPresenterImpl::orderColumn turns into
    // table columns, so the two must be changed together. 0 has no case there and takes the
    // default, the creation time.
    return {{0, S::repeattast_sort_time()},
            {1, S::repeattast_sort_status()},
            {2, S::repeattast_sort_count()},
            {3, S::repeattast_sort_type()}};
}

BasePage::EventHandlers RepeatTaskListPage::initEventBus()
{
    return {{kRefreshEvent, [this](const QVariant&) { refreshAfterEvent(); }}};
}

QWidget* RepeatTaskListPage::buildItem(int index, QWidget* parent)
{
    // The callbacks are plain functions and not connections, so Qt does not drop them when the
    // page goes; the guarded pointer turns a late call into nothing.
    QPointer<RepeatTaskListPage> self(this);
    return new RepeatTaskItemWidget(
        m_items.at(index),
        [self, index] {
            if (self)
                self->openItem(index);
        },
        [self, index] {
            if (self)
                self->openDetail(index);
        },
        parent);
}

QStringList RepeatTaskListPage::tips() const
{
    return {S::repeattask_tips_1(), S::repeattask_tips_2(), S::repeattask_tips_3()};
}

void RepeatTaskListPage::openItem(int index)
{
    // The index dates from when the card was built, and the list may have become shorter since.
    if (index >= 0 && index < m_items.size())
        RepeatTaskSubmitPage::open(this, m_items.at(index));
}

void RepeatTaskListPage::openDetail(int index)
{
    if (index >= 0 && index < m_items.size())
        gotoPage(this, BasePage::create<RepeatTaskDetailPage>(m_items.at(index)));
}

void RepeatTaskListPage::startAdd()
{
    RepeatTaskSubmitPage::open(this, std::nullopt);
}

} // namespace zv
