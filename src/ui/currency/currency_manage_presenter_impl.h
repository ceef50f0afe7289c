#pragma once

#include "model/currency.h"
#include "ui/currency/currency_manage_contract.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

namespace zv {

/// The currency list's data: the local table, the server's list and the
/// search, for the currency page (its view) and the currency sheets (no
/// view). Results reach the view only while it lives; a search result
/// whose keyword has been replaced meanwhile is dropped.
class CurrencyManagePresenterImpl final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CurrencyManagePresenterImpl)

public:
    /// `view` may be null (the sheets); `owner` is the view's widget, whose
    /// destruction ends the reports.
    explicit CurrencyManagePresenterImpl(ICurrencyManageView* view = nullptr, QObject* owner = nullptr);

    /// Currencies of type 1 in the table, sorted; none when the table cannot be read.
    std::optional<QList<Currency>> loadFromDB() const;
    /// The common currencies (`iscommon` 1), sorted; none when the table cannot be read.
    std::optional<QList<Currency>> listSelected() const;
    /// Whether the stored rates are older than 30 minutes.
    QCoro::Task<bool> needRefresh() const;
    /// Unless forced, the table's list goes to the view first; the server is
    /// asked when forced, when the table gave nothing or when the rates are
    /// stale, and its list (none on failure) goes to the view ending the refresh.
    QCoro::Task<void> startRefresh(bool force);
    /// The currencies whose code or name holds the keyword literally, for
    /// the view; nothing for the keyword searched last.
    QCoro::Task<void> search(QString keyword);
    /// The search field was emptied: the next keyword searches again.
    void clearKeyword() { m_lastKeyword.reset(); }
    std::optional<QString> lastKeyword() const { return m_lastKeyword; }
    /// Stores the currency's row (its common flag).
    void setSelect(const Currency& currency) const;

    /// Holds each search result back this long before it is reported (tests
    /// of results that arrive out of order).
    void setSearchDelay(std::function<int(const QString& keyword)> delayMs) { m_searchDelay = std::move(delayMs); }

private:
    ICurrencyManageView* m_view;
    QPointer<QObject> m_owner;
    bool m_hasOwner;
    std::optional<QString> m_lastKeyword;
    std::function<int(const QString&)> m_searchDelay;

    ICurrencyManageView* liveView() const;
};

} // namespace zv
