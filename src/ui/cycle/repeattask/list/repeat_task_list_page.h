#pragma once

#include "ui/cycle/cycle_list_page_base.h"
#include "ui/cycle/repeattask/list/repeat_task_list_contract.h"

#include <memory>

namespace zv {

class RepeatTaskListPresenterImpl;

/// The recurring-bill tab: the signed-in user's templates as cards, sorted by
/// one of four keys, refreshed by a pull, F5, the tab page's refresh button
/// and "repeattask_refresh_loc". A card opens the editor, its menu button
/// the template's bills, "+ Add" an empty editor. The view of
/// `RepeatTaskListPresenterImpl`, made 250 ms after the page.
class RepeatTaskListPage final : public CycleListPageBase, public RepeatTaskListView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RepeatTaskListPage)

public:
    static inline const QString kRefreshEvent = QStringLiteral("repeattask_refresh_loc");

    RepeatTaskListPage(Key key, std::function<void()> onLoadFinished, QWidget* parent = nullptr);
    ~RepeatTaskListPage() override;

    void onGetList(const std::optional<QList<RepeatTask>>& tasks) override;

    const QList<RepeatTask>& tasks() const { return m_tasks; }
    RepeatTaskListPresenterImpl* presenter() const { return m_presenter.get(); }
    void openItem(int index) override;
    void startAdd() override;
    int itemCount() const override { return int(m_tasks.size()); }
    /// Opens the template's bills.
    void openDetail(int index);
    /// The sort entries in menu order.
    static QList<CycleSortMenu::Entry> entries();

protected:
    EventHandlers initEventBus() override;
    void createPresenter() override;
    QCoro::Task<void> runRefresh() override;
    void refreshLocal() override;
    QWidget* buildItem(int index, QWidget* parent) override;
    QStringList tips() const override;
    QList<CycleSortMenu::Entry> sortEntries() const override { return entries(); }
    SortFilter currentSort() const override;
    void sortBy(const SortFilter& filter) override;

private:
    std::unique_ptr<RepeatTaskListPresenterImpl> m_presenter;
    QList<RepeatTask> m_tasks;
};

} // namespace zv
