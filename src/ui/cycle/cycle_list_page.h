#pragma once

#include "ui/cycle/cycle_list_page_base.h"

#include <QList>
#include <memory>
#include <optional>

namespace zv {

/// The part of the recurring-bill and installment lists that depends only
/// on their record, view and presenter types: the view of a
/// `CycleListPresenter`, made when the base asks, keeping the list it last
/// delivered. The pages add their sort entries, cards, tips and actions.
template <class Record, class View, class Presenter>
class CycleListPage : public CycleListPageBase, public View
{
public:
    void onGetList(const std::optional<QList<Record>>& list) override
    {
        if (list)
            m_items = *list;
        delivered(list.has_value());
    }
    Presenter* presenter() const { return m_presenter.get(); }
    int itemCount() const override { return int(m_items.size()); }

protected:
    CycleListPage(Key key, std::function<void()> onLoadFinished, bool pullToRefresh, QWidget* parent)
        : CycleListPageBase(key, std::move(onLoadFinished), pullToRefresh, parent)
    {
    }

    void createPresenter() override { m_presenter = std::make_unique<Presenter>(this, this); }
    QCoro::Task<void> runRefresh() override
    {
        if (m_presenter)
            co_await m_presenter->load();
    }
    void refreshLocal() override
    {
        if (m_presenter)
            m_presenter->refreshLocal();
    }
    SortFilter currentSort() const override
    {
        return m_presenter ? m_presenter->sortFilter() : Presenter::storedSort();
    }
    void sortBy(const SortFilter& filter) override
    {
        if (m_presenter)
            m_presenter->sort(filter.sortType, filter.asc);
    }
    std::unique_ptr<Presenter> m_presenter;
    QList<Record> m_items;
};

} // namespace zv
