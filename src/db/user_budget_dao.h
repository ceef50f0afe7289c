#pragma once

#include "db/base_dao.h"
#include "model/book.h"
#include "model/budget/user_budget.h"

#include <QHash>
#include <QList>
#include <QString>

namespace zv {

class DateFilter;
class MonthReading;

/// The running use of one category while a period's bills are walked.
struct BudgetUsed
{
    double used = 0;
    int count = 0;

    void addCount() { ++count; }
};

/// The budgets of every book and period in the table "user_budget". The
/// amounts used are computed from the local bills on each read, never stored.
class UserBudgetDao final : public BaseDao<UserBudget>
{
public:
    UserBudgetDao() : BaseDao(QStringLiteral("user_budget"), QStringLiteral("budgetid")) {}

    /// Replaces the book's budgets of the period (for book -1 only the
    /// user's) with the given ones, in one transaction, then stores the
    /// categories they carry. True.
    DbResult<bool> saveBudgetList(const QString& userId, qint64 bookId, const DateFilter& filter,
                                  const QList<UserBudget>& budgets) const;
    /// The book's budgets of the period, total budget first, with the use
    /// of the period's bills. Category budgets whose category is gone are left out.
    /// The bills are those of `read` when it still holds for this book and
    /// period (a page read them just before), else they are read now.
    DbResult<QList<UserBudget>> listByDateFilter(const QString& userId, const Book& book,
                                                 const DateFilter& filter,
                                                 const MonthReading* read = nullptr) const;
    /// Stores on a total budget the period's budget-counted spending of the
    /// book and the spending kept out of budgets, as `listByDateFilter` does.
    DbResult<void> loadFullBudgetStat(const QString& userId, const Book& book, const DateFilter& filter,
                                      UserBudget& total) const;
    /// Stores on the budget the use of its category and sub-categories in
    /// the period of the given (current) book.
    DbResult<void> loadCateBudgetStat(const QString& userId, const Book& book, const DateFilter& filter,
                                      UserBudget& budget) const;

private:
    /// The period's budget use of the book: by category, in all and kept out.
    struct PeriodUse
    {
        QHash<qint64, BudgetUsed> categories;
        double total = 0;
        double notBudget = 0;
    };
    DbResult<PeriodUse> periodUse(const QString& userId, const Book& book, const DateFilter& filter,
                                  const MonthReading* read) const;
};

} // namespace zv
