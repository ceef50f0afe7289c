#pragma once

#include "ui/cycle/cycle_list_page_base.h"
#include "ui/cycle/installment/list/installment_list_contract.h"

#include <memory>

namespace zv {

class InstallmentListPresenterImpl;

/// The installment tab: the signed-in user's plans as cards in one of six
/// orders, refreshed by the tab page's refresh button and
/// "install_refresh_loc". A card opens the plan's details, "+ Add" the
/// installment editor. The view of `InstallmentListPresenterImpl`, made
/// 250 ms after the page; until then the body is empty.
class InstallmentListPage final : public CycleListPageBase, public InstallmentListView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InstallmentListPage)

public:
    static inline const QString kRefreshEvent = QStringLiteral("install_refresh_loc");

    InstallmentListPage(Key key, std::function<void()> onLoadFinished, QWidget* parent = nullptr);
    ~InstallmentListPage() override;

    void onGetList(const std::optional<QList<Installment>>& plans) override;

    const QList<Installment>& plans() const { return m_plans; }
    InstallmentListPresenterImpl* presenter() const { return m_presenter.get(); }
    void openItem(int index) override;
    void startAdd() override;
    int itemCount() const override { return int(m_plans.size()); }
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
    std::unique_ptr<InstallmentListPresenterImpl> m_presenter;
    QList<Installment> m_plans;
};

} // namespace zv
