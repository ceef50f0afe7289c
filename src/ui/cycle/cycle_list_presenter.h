#pragma once

#include "core/core_hooks.h"
#include "core/kv.h"
#include "core/shared_functions.h"
#include "db/db_result.h"
#include "model/filter/sort_filter.h"
#include "net/api_result.h"

#include <QCoroTask>
#include <QDebug>
#include <QList>
#include <QPointer>
#include <functional>
#include <optional>

namespace zv {

/// The table and server work both cycle lists (recurring bills, installment
/// plans) share. The first load (and the first after `refreshLocal`) shows
/// the table and asks the server only when it is empty or the two-hour stamp
/// has run out; later loads ask the server at once. A server list replaces
/// the table; a failed one leaves table, stamp and shown list alone. Server
/// requests carry a number, so only the newest reply for the same user is
/// shown. `View` has `onGetList(const std::optional<QList<Record>>&)`.
template <typename Record, typename View> class CycleListPresenter
{
public:
    static constexpr qint64 kRefreshIntervalMs = 7'200'000;

    struct Source
    {
        QString sortKey;
        QString refreshKey;
        /// For the log: "recurring bills", "installment plans".
        QString what;
        std::function<std::optional<QList<Record>>(const QString& userId, const SortFilter& sort)> readTable;
        std::function<QCoro::Task<APIResult>(const QString& userId, const SortFilter& sort)> fetch;
        std::function<DbResult<void>(const QList<Record>& records)> store;
    };

    /// `viewObject` guards the view.
    CycleListPresenter(View* view, QObject* viewObject, SortFilter sort, Source source)
        : m_view(view), m_viewObject(viewObject), m_sort(std::move(sort)), m_source(std::move(source))
    {
    }
    virtual ~CycleListPresenter() = default;
    Q_DISABLE_COPY_MOVE(CycleListPresenter)

    QCoro::Task<void> load()
    {
        if (!m_loaded) {
            const std::optional<QList<Record>> local = m_source.readTable(currentUserId(), m_sort);
            deliver(local);
            m_loaded = true;
            if (local && !local->isEmpty() && !isExpired(m_source.refreshKey, kRefreshIntervalMs))
                co_return;
        }
        co_await loadFromAPI();
    }

    /// Reads the table in the new order, shows it and stores the order.
    void sort(int sortType, bool asc)
    {
        m_sort = SortFilter(sortType, asc);
        deliver(m_source.readTable(currentUserId(), m_sort));
        KV::saveUserString(m_source.sortKey, m_sort.getValue());
    }

    void refreshLocal() { m_loaded = false; }
    const SortFilter& sortFilter() const { return m_sort; }
    bool isLoaded() const { return m_loaded; }

protected:
    static QString currentUserId() { return CoreHooks::userId ? CoreHooks::userId() : QString(); }

private:
    QCoro::Task<void> loadFromAPI()
    {
        const QString uid = currentUserId();
        if (uid.isEmpty()) {
            // Nobody to ask the server for; the refresh still ends.
            deliver(std::nullopt);
            co_return;
        }
        const quint64 request = ++m_lastRequest;
        QPointer<QObject> viewObject = m_viewObject;
        auto call = m_source.fetch(uid, m_sort);
        const APIResult result = co_await std::move(call);
        if (!viewObject)
            co_return;
        if (request != m_lastRequest || currentUserId() != uid || !result.isSuccess()) {
            // Failed, or a newer request or another user owns the list now.
            deliver(std::nullopt);
            co_return;
        }
        const QList<Record> records = result.dataAs<QList<Record>>();
        recordExpire(m_source.refreshKey);
        if (const DbResult<void> saved = m_source.store(records); !saved)
            qWarning().noquote() << m_source.what << "not stored:" << saved.error();
        deliver(records);
    }

    void deliver(const std::optional<QList<Record>>& records)
    {
        if (m_viewObject)
            m_view->onGetList(records);
    }

    View* m_view;
    QPointer<QObject> m_viewObject;
    SortFilter m_sort;
    Source m_source;
    bool m_loaded = false;
    quint64 m_lastRequest = 0;
};

} // namespace zv
