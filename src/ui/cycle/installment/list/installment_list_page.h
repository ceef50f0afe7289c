#pragma once

#include "ui/cycle/cycle_list_page.h"
#include "ui/cycle/installment/list/installment_list_presenter_impl.h"
#include "ui/cycle/installment/list/installment_list_contract.h"

#include <memory>

namespace zv {

/// The installment tab: the signed-in user's plans as cards in one of six
/// orders, refreshed by the tab page's refresh button and
/// "install_refresh_loc". A card opens the plan's details, "+ Add" the
/// installment editor. The view of `InstallmentListPresenterImpl`, made
/// 250 ms after the page; until then the body is empty.
class InstallmentListPage final : public CycleListPage<Installment, InstallmentListView, InstallmentListPresenterImpl>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InstallmentListPage)

public:
    static inline const QString kRefreshEvent = QStringLiteral("install_refresh_loc");

    InstallmentListPage(Key key, std::function<void()> onLoadFinished, QWidget* parent = nullptr);
    ~InstallmentListPage() override;

    const QList<Installment>& plans() const { return m_items; }
    void openItem(int index) override;
    void startAdd() override;
    /// The sort entries in menu order.
    static QList<CycleSortMenu::Entry> entries();

protected:
    EventHandlers initEventBus() override;
    QWidget* buildItem(int index, QWidget* parent) override;
    QStringList tips() const override;
    QList<CycleSortMenu::Entry> sortEntries() const override { return entries(); }
};

} // namespace zv
