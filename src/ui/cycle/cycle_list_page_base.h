#pragma once

#include "model/filter/sort_filter.h"
#include "ui/cycle/cycle_sort_menu.h"
#include "ui/kit/base_page.h"

#include <QCoroTask>
#include <QPointer>
#include <QAbstractButton>
#include <QStringList>
#include <functional>

class QMenu;

namespace zv {

class LazyWidgetList;
class ZVRefreshIndicator;

/// What the recurring-bill and installment lists share: a list of cards
/// followed by a block of tips, the floating row at the bottom (the sort
/// button from four items on, then "+ Add"), the sort menu, and the
/// refresh rules around a presenter that is made 250 ms after the page.
///
/// A refresh asked for before the presenter exists runs once the first load
/// has ended (that first load reads the table and may not ask the server).
/// Every delivery of a list, a failed one too, calls `onLoadFinished`.
/// Enter on a focused card opens it; F5 inside the list refreshes it when the
/// list takes pulls to refresh.
class CycleListPageBase : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CycleListPageBase)

public:
    static constexpr int kPresenterDelayMs = 250;
    /// From this many items on the sort button shows.
    static constexpr int kSortButtonFrom = 4;

    ~CycleListPageBase() override;

    /// Runs the presenter's refresh (the tab page's refresh button); before
    /// the presenter exists, remembers it.
    void startRefresh();
    /// Whether the presenter has been made (250 ms after the page).
    bool isReady() const { return m_ready; }
    bool isRefreshPending() const { return m_refreshPending; }
    /// Whether a load runs now.
    bool isLoading() const { return m_running; }

    LazyWidgetList* list() const { return m_list; }
    ZVRefreshIndicator* indicator() const { return m_indicator; }
    QWidget* floatingRow() const { return m_floating; }
    /// Null while fewer than four items are shown.
    QAbstractButton* sortButton() const { return m_sortButton; }
    QAbstractButton* addButton() const { return m_addButton; }
    /// Opens the sort menu at the sort button and returns it.
    QMenu* openSortMenu();
    QAbstractScrollArea* primaryScrollArea() const override;

    /// Opens the card's page, as a tap would.
    virtual void openItem(int index) = 0;
    /// The "+ Add" action.
    virtual void startAdd() = 0;
    virtual int itemCount() const = 0;

protected:
    CycleListPageBase(Key key, std::function<void()> onLoadFinished, bool pullToRefresh, QWidget* parent);

    void initState() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    /// Makes the presenter.
    virtual void createPresenter() = 0;
    /// The presenter's refresh (local first, else the server).
    virtual QCoro::Task<void> runRefresh() = 0;
    /// Clears the presenter's loaded flag (the table changed).
    virtual void refreshLocal() = 0;
    virtual QWidget* buildItem(int index, QWidget* parent) = 0;
    virtual QStringList tips() const = 0;
    virtual QList<CycleSortMenu::Entry> sortEntries() const = 0;
    virtual SortFilter currentSort() const = 0;
    /// Sorts by the filter that choosing the type gives.
    virtual void sortBy(const SortFilter& filter) = 0;

    /// After a delivery: shows the items again when `changed` and always
    /// tells `onLoadFinished`.
    void delivered(bool changed);
    /// The table changed (the list's event): read it first again.
    void refreshAfterEvent();

private:
    void rebuild();
    void placeFloatingRow();
    void runFirstRefresh();
    void refreshNow();
    QCoro::Task<void> refreshTask();
    void refreshEnded();
    QWidget* buildTips(QWidget* parent) const;

    std::function<void()> m_onLoadFinished;
    bool m_pullToRefresh;
    bool m_ready = false;
    bool m_refreshPending = false;
    bool m_running = false;
    LazyWidgetList* m_list = nullptr;
    ZVRefreshIndicator* m_indicator = nullptr;
    QWidget* m_floating = nullptr;
    QPointer<QAbstractButton> m_sortButton;
    QAbstractButton* m_addButton = nullptr;
    QPointer<QMenu> m_menu;
};

} // namespace zv
