/*
 * Feeds currency lists and search results to a view that may be absent or already destroyed. Table
 * reads are done at once and give nullopt on failure, while the server load and the search delay
 * suspend. The code after each suspension therefore first checks that the presenter still exists
 * and then asks liveView() for the view. The last keyword is the state that ties overlapping
 * searches together.
 */
#include "ui/currency/currency_manage_presenter_impl.h"

#include "db/currency_dao.h"
#include "net/currency_list_loader.h"

#include <QCoroTimer>
#include <QDebug>
#include <chrono>

namespace zv {

CurrencyManagePresenterImpl::CurrencyManagePresenterImpl(ICurrencyManageView* view, QObject* owner)
    : QObject(owner), m_view(view), m_owner(owner), m_hasOwner(owner != nullptr)
{
}

ICurrencyManageView* CurrencyManagePresenterImpl::liveView() const
{
    // The view is a raw pointer, so its life is read off the owner, whose QPointer turns null on
    // destruction. m_hasOwner tells that case from a presenter made without an owner, whose view
    // is returned as it is.
    if (m_hasOwner && !m_owner)
        return nullptr;
    return m_view;
}

std::optional<QList<Currency>> CurrencyManagePresenterImpl::loadFromDB() const
{
    DbResult<QList<Currency>> rows = CurrencyDao().listAll({QStringLiteral("type")}, {1});
    if (!rows.ok()) {
        qWarning() << "currency list not read:" << rows.error();
        return std::nullopt;
    }
    QList<Currency> list = std::move(rows).value();
    CurrencyListLoader::sortList(list);
    return list;
}

std::optional<QList<Currency>> CurrencyManagePresenterImpl::listSelected() const
{
    DbResult<QList<Currency>> rows = CurrencyDao().listSelected();
    if (!rows.ok()) {
        qWarning() << "common currencies not read:" << rows.error();
        return std::nullopt;
    }
    QList<Currency> list = std::move(rows).value();
    CurrencyListLoader::sortList(list);
    return list;
}

QCoro::Task<bool> CurrencyManagePresenterImpl::needRefresh() const
{
    co_return CurrencyListLoader::needRefreshData();
}

QCoro::Task<void> CurrencyManagePresenterImpl::startRefresh(bool force)
{
    QPointer<CurrencyManagePresenterImpl> self(this);
    std::optional<QList<Currency>> local;
    if (!force)
        local = loadFromDB();
    // needRefreshData() is reached only when an unforced read returned rows; a forced refresh, a
    // failed read and an empty table ask the server without it.
    const bool askServer = force || !local || local->isEmpty() || CurrencyListLoader::needRefreshData();
    if (local && !local->isEmpty()) {
        if (ICurrencyManageView* view = liveView())
            view->onGetCurrencyList(local, !askServer);
    }
    if (!askServer)
        co_return;
    QCoro::Task<std::optional<QList<Currency>>> task = CurrencyListLoader::loadFromAPI();
    const std::optional<QList<Currency>> remote = co_await std::move(task);
    if (!self)
        co_return;
    // A failed load is passed on as nullopt together with true, so the view still hears that the
    // refresh has ended.
    if (ICurrencyManageView* view = liveView())
        view->onGetCurrencyList(remote, true);
}

QCoro::Task<void> CurrencyManagePresenterImpl::search(QString keyword)
{
    if (m_lastKeyword && *m_lastKeyword == keyword)
        co_return;
    // Recorded before the wait, so that a later search can replace it while this one sleeps.
    m_lastKeyword = keyword;
    QPointer<CurrencyManagePresenterImpl> self(this);
    DbResult<QList<Currency>> rows = CurrencyDao().search(keyword);
    QList<Currency> found;
    if (rows.ok())
        found = std::move(rows).value();
    else
        qWarning() << "currency search failed:" << rows.error();
    const int delay = m_searchDelay ? m_searchDelay(keyword) : 0;
    co_await QCoro::sleepFor(std::chrono::milliseconds(delay));
    // If "usd" is searched while "us" still waits, the resumed "us" finds "usd" stored and drops
    // its rows. clearKeyword() during the wait drops them too.
    if (!self || !m_lastKeyword || *m_lastKeyword != keyword)
        co_return;
    if (ICurrencyManageView* view = liveView())
        view->onSearch(found);
}

void CurrencyManagePresenterImpl::setSelect(const Currency& currency) const
{
    const DbResult<bool> stored = CurrencyDao().update(currency);
    if (!stored.ok())
        qWarning() << "currency choice not stored:" << stored.error();
}

} // namespace zv
