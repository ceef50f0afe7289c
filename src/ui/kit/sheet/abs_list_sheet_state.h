#pragma once

#include "net/catcher/start_task.h"
#include "ui/kit/sheet/abs_list_sheet_widget.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <optional>

namespace zv {

/// A list sheet over items of type Item: local items first, the server only
/// when the sheet says a refresh is due. A concrete sheet gives where its
/// items come from (`loadFromDB`, `needRefresh`, `loadFromAPI`) and how one
/// looks (`buildItem`).
///
/// A sheet made with `data` shows those items (or the empty placeholder for
/// an empty list) and loads nothing. Otherwise, once it has been drawn, it
/// runs `loadData`. Loads are not serialised: each result replaces the list
/// when it arrives. A result that arrives after the sheet was closed is
/// dropped, and the sequence stops there.
template <class Item> class AbsListSheetState : public AbsListSheetWidget
{
public:
    using Items = QList<Item>;

    const Items& items() const { return m_items; }
    int itemCount() const override { return int(m_items.size()); }

    /// Local items, shown at once when there are any; then, when
    /// `needRefresh` says so, the server's items, which replace them. A
    /// failed server call (none) leaves the local items on show.
    QCoro::Task<void> loadData()
    {
        QPointer<AbsListSheetWidget> self(this);
        setLoading(true);
        // Each task is made in a statement of its own: GCC 12 can leave a task
        // made inside the co_await expression unconstructed.
        QCoro::Task<std::optional<Items>> localTask = loadDataFromLocal();
        std::optional<Items> local = co_await std::move(localTask);
        if (!self)
            co_return;
        QCoro::Task<bool> refreshTask = needRefresh(local);
        const bool refresh = co_await std::move(refreshTask);
        if (!self)
            co_return;
        setLoading(refresh);
        if (!refresh)
            co_return;
        QCoro::Task<std::optional<Items>> remoteTask = loadFromAPI();
        std::optional<Items> remote = co_await std::move(remoteTask);
        if (!self)
            co_return;
        setLoading(false);
        onGetData(remote);
    }

    /// Waits for the local items, shows them (`onGetData`) and returns them.
    QCoro::Task<std::optional<Items>> loadDataFromLocal()
    {
        QPointer<AbsListSheetWidget> self(this);
        QCoro::Task<std::optional<Items>> dbTask = loadFromDB();
        std::optional<Items> local = co_await std::move(dbTask);
        if (self)
            onGetData(local);
        co_return local;
    }

protected:
    AbsListSheetState(Key key, Params params, std::optional<Items> data, QWidget* parent = nullptr)
        : AbsListSheetWidget(key, std::move(params), data.has_value(), parent)
    {
        if (data)
            m_items = std::move(*data);
    }

    /// The items of the local database; none when there are none to show.
    virtual QCoro::Task<std::optional<Items>> loadFromDB() = 0;
    /// Whether the server must be asked, judged from the local result.
    virtual QCoro::Task<bool> needRefresh(std::optional<Items> local) = 0;
    /// The server's items; none when the call failed.
    virtual QCoro::Task<std::optional<Items>> loadFromAPI() = 0;
    /// The row of one item.
    virtual QWidget* buildItem(const Item& item, int index) = 0;

    /// Replaces the items with a given list and shows it; none changes
    /// nothing. A sheet that keeps its own index of the items overrides it,
    /// does its work, then hands the list (or a filtered copy) on here.
    virtual void onGetData(const std::optional<Items>& list)
    {
        if (!list)
            return;
        m_items = *list;
        rebuild();
    }

    QWidget* buildItemAt(int index) override
    {
        return index >= 0 && index < m_items.size() ? buildItem(m_items[index], index) : nullptr;
    }
    void startFirstLoad() override { startTask(loadData()); }

private:
    Items m_items;
};

} // namespace zv
