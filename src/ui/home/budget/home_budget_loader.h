#pragma once

#include "model/budget/budget_set_v2.h"

#include <QCoroTask>
#include <QString>

#include <memory>

namespace zv {

class Book;
class DateFilter;

/// Loads the current book's budgets of one period for the home budget cards
/// and the budget page: from the local table, and from the server at most
/// once per refresh interval (a per-user stamp per book, month-range setting
/// and period).
class HomeBudgetLoader final
{
public:
    /// The period's budgets of the current book from the local table, with
    /// their use computed from the local bills. A failed read gives an empty set.
    static std::shared_ptr<BudgetSetV2> loadFromDB(const DateFilter& filter);
    /// `budget/list` for the current book. On success with a list it records
    /// the refresh stamp, stores the list and answers the stored list read
    /// back with the use of the local bills (never the reply's figures); any
    /// other reply answers null and records nothing.
    static QCoro::Task<std::shared_ptr<BudgetSetV2>> loadFromAPI(DateFilter filter);

    /// "budget_refresh_" + book id + the book's month-range text + "_" + the
    /// period's value (a per-user key).
    static QString homeBudgetRefreshKey(const DateFilter& filter, const Book& book);
    /// 8 hours in the network peak period, else 4 hours, in milliseconds.
    static qint64 getBudgetAutoRefreshInterval();
    /// Whether the server should be asked for the period of the current
    /// book: somebody is signed in and the stamp is missing or too old.
    static bool needsServerRefresh(const DateFilter& filter);
};

} // namespace zv
