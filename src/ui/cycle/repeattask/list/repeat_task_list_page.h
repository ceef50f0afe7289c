#pragma once

#include "ui/cycle/cycle_list_page.h"
#include "ui/cycle/repeattask/list/repeat_task_list_presenter_impl.h"
#include "ui/cycle/repeattask/list/repeat_task_list_contract.h"

#include <memory>

namespace zv {

/// The recurring-bill tab: the signed-in user's templates as cards, sorted by
/// one of four keys, refreshed by a pull, F5, the tab page's refresh button
/// and "repeattask_refresh_loc". A card opens the editor, its menu button
/// the template's bills, "+ Add" an empty editor. The view of
/// `RepeatTaskListPresenterImpl`, made 250 ms after the page.
class RepeatTaskListPage final : public CycleListPage<RepeatTask, RepeatTaskListView, RepeatTaskListPresenterImpl>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RepeatTaskListPage)

public:
    static inline const QString kRefreshEvent = QStringLiteral("repeattask_refresh_loc");

    RepeatTaskListPage(Key key, std::function<void()> onLoadFinished, QWidget* parent = nullptr);
    ~RepeatTaskListPage() override;

    const QList<RepeatTask>& tasks() const { return m_items; }
    void openItem(int index) override;
    void startAdd() override;
    /// Opens the template's bills.
    void openDetail(int index);
    /// The sort entries in menu order.
    static QList<CycleSortMenu::Entry> entries();

protected:
    EventHandlers initEventBus() override;
    QWidget* buildItem(int index, QWidget* parent) override;
    QStringList tips() const override;
    QList<CycleSortMenu::Entry> sortEntries() const override { return entries(); }
};

} // namespace zv
