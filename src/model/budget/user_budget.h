#pragma once

#include "model/category.h"
#include "model/ibean.h"
#include "model/read_result.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace zv {

class DateFilter;

/// A month or year budget of a book: the total budget (flag 1) or the budget
/// of one category (flag 2). The stored fields are what the server's budget
/// requests carry and the columns of user_budget; the use of the period
/// (`used`, `count`, ...) is computed on each read and never stored.
class UserBudget final : public IBean
{
public:
    static constexpr int kTypeMonth = 1;
    static constexpr int kTypeYear = 2;
    static constexpr int kFlagTotal = 1;
    static constexpr int kFlagCategory = 2;

    std::optional<qint64> budgetid; // none until the server has saved it
    QString userid;
    qint64 bookid = -1;
    int type = kTypeMonth;
    /// "2026,5" for a month budget, "2026" for a year budget.
    QString typeinfo;
    int flag = kFlagTotal;
    std::optional<qint64> cateid;
    double money = 0; // the limit
    std::optional<qint64> createtime;

    // Computed for display.
    double used = 0;
    /// On the total budget: the use of all category budgets together.
    double totalCateUsed = 0;
    int count = 0;
    std::optional<Category> category;
    /// On the total budget: the limits of all category budgets together.
    double totalCateLimit = 0;
    /// A top-level category budget followed by its sub-category budgets.
    bool isGroupHeader = false;
    /// The last sub-category budget of a group.
    bool isLastInGroup = false;
    /// On the total budget: the period's spending flagged as not in budgets.
    double notBudgetUsed = 0;

    UserBudget() = default;
    UserBudget(qint64 bookid, int flag, double money, int type, QString typeinfo, QString userid)
        : userid(std::move(userid)), bookid(bookid), type(type), typeinfo(std::move(typeinfo)), flag(flag),
          money(money)
    {
    }

    /// None for an empty object or one without "budgetid" (which may be null).
    static ReadResult<UserBudget> fromJson(const QJsonObject& json);
    /// The nine stored keys.
    QJsonObject toJson() const override;

    /// A total budget of the signed-in user in the current book for the period.
    static UserBudget newFullBudget(const DateFilter& filter, double limit = 0);
    /// A category budget with the category attached; a limit not above 0 becomes 100.
    static UserBudget newCategoryBudget(const QString& userId, qint64 bookId, int type, const QString& typeinfo,
                                        double limit, const Category& category, double used, int count);
    /// 1 for a month filter, 2 for a year filter, -1 otherwise.
    static int buildTypeByFilter(const DateFilter& filter);
    /// "year,month", "year", or none for other filters.
    static std::optional<QString> buildTypeInfo(const DateFilter& filter);
    /// The sample budgets shown while nobody is signed in.
    static QList<UserBudget> buildDemoList(const DateFilter& filter);

    bool isTotal() const { return flag == kFlagTotal; }
    bool isCategoryBudget() const { return flag == kFlagCategory; }
    /// A category budget of a top-level category (level 1, parent -1).
    bool isTopCategory() const;
    /// A category budget of a sub-category (level 2, parent above 0).
    bool isSubCategory() const;
    qint64 parentCateId() const;

    void setUseData(double used, int count);
    void setTotalCateLimitAndUsed(const std::pair<double, double>& limitAndUsed);
    /// Takes the other budget's limit and use.
    void copyData(const UserBudget& other);
};

} // namespace zv
