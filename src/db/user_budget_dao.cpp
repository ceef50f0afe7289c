/*
 * Works out budget use from bills and never from stored figures. One walk over the period's bills
 * fills a hash of use by category id plus two running sums; listing then hands each category
 * budget its share of the hash and the total budget the sums. The bills come from a reading the
 * caller already holds, when it still fits, or from a query. Saving replaces a period's rows in a
 * transaction and treats the attached categories as an extra that may fail.
 */
#include "db/user_budget_dao.h"

#include "core/decimal.h"
#include "db/bill_dao.h"
#include "db/category_dao.h"
#include "db/db_log.h"
#include "db/month_reading.h"
#include "model/budget/budget_set_v2.h"
#include "model/filter/book_filter.h"
#include "model/filter/date_filter.h"
#include "model/stat/bill_stat_item.h"

#include <QHash>

namespace zv {

namespace {

/// Counts one bill of the period into the category uses and the totals.
void applyBill(const Bill& bill, QHash<qint64, BudgetUsed>& uses, double& total, double& notBudget)
{
    // The amounts come from the bill's stat, not from the bill's own fields. `spend` stays 0 for
    // bill types that match neither branch, so they touch no category and add nothing to the
    // total.
    const StatSet stat = BillStatItem::fromBill2(bill, true).stat;
    double spend = 0;
    if (bill.type == Bill::kTransfer || bill.type == Bill::kCreditRepay) {
        // A fee counts in the period but in no category.
        spend = stat.transferFee > 0 ? stat.transferFee : 0;
    } else if (bill.isAllSpend() || bill.type == Bill::kBaoxiao) {
        // Bills without a category gather under key -1. A bill in a second-level category counts
        // twice in the hash, under the parent and under itself: 30 spent in category 12 with
        // parent 5 adds 30 and one count to both 5 and 12, but 30 only once to the total.
        qint64 first = bill.cateid.value_or(-1);
        std::optional<qint64> second;
        if (bill.category && bill.category->level == 2 && bill.category->parentid.value_or(-1) >= 1) {
            first = *bill.category->parentid;
            const qint64 own = bill.category->id.value_or(-1);
            if (own >= 1)
                second = own;
        }
        spend = stat.totalSpend();
        BudgetUsed& a = uses[first];
        if (spend > 0)
            a.used += spend;
        // The count rises even when the bill adds no spend, so it tells how many bills there are,
        // not how many added an amount.
        a.addCount();
        // `a` is not used after this point; inserting a second key may rehash the table and leave
        // the earlier reference dangling.
        if (second) {
            BudgetUsed& b = uses[*second];
            if (spend > 0)
                b.used += spend;
            b.addCount();
        }
    }
    if (spend > 0)
        total = Decimal::add(total, spend);
    // Separate from the branches above: a flagged bill of whatever type can add here, and its
    // spend stays in `total` as well.
    if (bill.isNotBudget()) {
        const double flagged = stat.totalFlagNotBudget + stat.totalFlagBoth;
        if (flagged != 0)
            notBudget = Decimal::add(notBudget, flagged);
    }
}

/// The categories of the category budgets, by id, read in one statement
/// rather than one per budget; ids without a row are absent.
DbResult<QHash<qint64, Category>> categoriesOf(const QList<UserBudget>& budgets)
{
    QHash<qint64, Category> byId;
    QList<qint64> ids;
    for (const UserBudget& b : budgets) {
        // Budgets that already carry their category need no lookup, and those without an id have
        // nothing to look up.
        if (b.isCategoryBudget() && !b.category && b.cateid)
            ids << *b.cateid;
    }
    if (ids.isEmpty())
        return byId;
    const DbResult<QList<Category>> found = CategoryDao().listByIds(ids);
    if (!found)
        return DbError{found.error()};
    for (const Category& c : found.value()) {
        if (c.id)
            byId.insert(*c.id, c);
    }
    return byId;
}

} // namespace

DbResult<UserBudgetDao::PeriodUse> UserBudgetDao::periodUse(const QString& userId, const Book& book,
                                                            const DateFilter& filter,
                                                            const MonthReading* read) const
{
    PeriodUse use;
    // The held reading is used only if it confirms user, book and period. Both paths feed the same
    // applyBill, so the figures follow the same rules wherever the bills came from.
    if (read && read->holdsFor(userId, book, filter)) {
        for (const auto& bill : read->bills())
            applyBill(*bill, use.categories, use.total, use.notBudget);
        return use;
    }
    const DbResult<QList<Bill>> bills = BillDao().listByMonth(userId, book, filter);
    if (!bills)
        return DbError{bills.error()};
    for (const Bill& bill : bills.value())
        applyBill(bill, use.categories, use.total, use.notBudget);
    return use;
}

DbResult<void> UserBudgetDao::loadFullBudgetStat(const QString& userId, const Book& book,
                                                 const DateFilter& filter, UserBudget& total) const
{
    // Passing no reading makes periodUse query the bills afresh.
    const DbResult<PeriodUse> use = periodUse(userId, book, filter, nullptr);
    if (!use)
        return DbError{use.error()};
    total.used = use.value().total;
    total.notBudgetUsed = use.value().notBudget;
    return {};
}

DbResult<bool> UserBudgetDao::saveBudgetList(const QString& userId, qint64 bookId, const DateFilter& filter,
                                             const QList<UserBudget>& budgets) const
{
    const int type = UserBudget::buildTypeByFilter(filter);
    // The period is identified by type and typeinfo together. If the filter yields no typeinfo,
    // the delete below is skipped and the budgets are only saved.
    const std::optional<QString> typeinfo = UserBudget::buildTypeInfo(filter);
    QList<Category> categories;
    for (const UserBudget& b : budgets) {
        if (b.category)
            categories << *b.category;
    }
    // The old budgets go only when the new ones are written.
    const DbResult<void> replaced = inTransaction([&](const QSqlDatabase&) -> DbResult<void> {
        if (typeinfo) {
            QStringList wheres{QStringLiteral("bookid"), QStringLiteral("type"), QStringLiteral("typeinfo")};
            QVariantList args{bookId, type, *typeinfo};
            // Every user's budgets of the local book share its id; reads
            // choose the user's, so only those may be replaced.
            if (bookId == Book::kDefaultBookId) {
                wheres << QStringLiteral("userid");
                args << userArg(userId);
            }
            // Column names and arguments pair up by position, so both lists must grow together. A
            // failed delete returns before the new budgets are written.
            const DbResult<int> deleted = deleteAll(wheres, args);
            if (!deleted)
                return DbError{deleted.error()};
        }
        return saveAll(budgets);
    });
    if (!replaced)
        return DbError{replaced.error()};
    // Runs after the transaction has succeeded, so an error here cannot take the saved budgets
    // back. The qualified call picks the base class's saveAll even if CategoryDao declares its
    // own.
    if (!categories.isEmpty()) {
        // The budgets stand without their category rows; a failure here
        // only leaves the names to be read again later.
        const DbResult<void> savedCategories = CategoryDao().BaseDao<Category>::saveAll(categories, false);
        if (!savedCategories)
            qCWarning(lcDb) << "budget categories not saved:" << savedCategories.error();
    }
    return true;
}

DbResult<QList<UserBudget>> UserBudgetDao::listByDateFilter(const QString& userId, const Book& book,
                                                            const DateFilter& filter,
                                                            const MonthReading* read) const
{
    const int type = UserBudget::buildTypeByFilter(filter);
    const std::optional<QString> typeinfo = UserBudget::buildTypeInfo(filter);
    // Without a typeinfo no stored row can be matched, so the list is empty rather than an error.
    if (!typeinfo)
        return QList<UserBudget>();
    QStringList wheres;
    QVariantList args;
    // Only the local book needs the user condition, as its id is shared by every user; other books
    // are found by their id alone.
    if (book.bookid == Book::kDefaultBookId) {
        wheres << QStringLiteral("userid");
        args << userArg(userId);
    }
    wheres << QStringLiteral("bookid") << QStringLiteral("type") << QStringLiteral("typeinfo");
    args << book.bookid << type << *typeinfo;

    ListOptions options;
    // Both columns ascend: flag decides first, and createtime orders budgets with the same flag.
    options.orderCols = {{QStringLiteral("flag"), true}, {QStringLiteral("createtime"), true}};
    DbResult<QList<UserBudget>> loaded = listAll(wheres, args, options);
    if (!loaded)
        return loaded;
    QList<UserBudget>& budgets = loaded.value();
    // With no budgets there is nothing to fill in, which spares the walk over the bills and the
    // category lookup.
    if (budgets.isEmpty())
        return budgets;

    // The budgets' statement just ran, so the check sees any commit of
    // another connection since the page's reading.
    const DbResult<PeriodUse> use = periodUse(userId, book, filter, read);
    if (!use)
        return DbError{use.error()};
    const QHash<qint64, BudgetUsed>& uses = use.value().categories;
    const double total = use.value().total;
    const double notBudget = use.value().notBudget;

    const DbResult<QHash<qint64, Category>> categories = categoriesOf(budgets);
    if (!categories)
        return DbError{categories.error()};
    // Indices are collected instead of removing rows during the loop, so `totalIndex` stays valid.
    // Budgets that are neither total nor category budgets are never added and drop out of the
    // result.
    QList<qsizetype> kept;
    qsizetype totalIndex = -1;
    for (qsizetype i = 0; i < budgets.size(); ++i) {
        UserBudget& b = budgets[i];
        if (b.isTotal()) {
            totalIndex = i;
            kept << i;
        } else if (b.isCategoryBudget()) {
            // A category no bill touched is missing from the hash, and `value` then gives a zero
            // use with a count of 0.
            const BudgetUsed use = b.cateid ? uses.value(*b.cateid) : BudgetUsed();
            b.setUseData(use.used, use.count);
            if (!b.category && b.cateid) {
                const auto found = categories.value().constFind(*b.cateid);
                if (found != categories.value().constEnd())
                    b.category = *found;
            }
            // Still empty here means that neither the budget nor the lookup supplied a category.
            if (b.category)
                kept << i;
        }
    }
    // Must follow the loop: the category limits and uses are summed from the budgets, whose use is
    // set only there. The total's own `used` comes from the bills instead, so it also takes in
    // transfer fees and spending in categories without a budget.
    if (totalIndex >= 0) {
        UserBudget& t = budgets[totalIndex];
        t.used = total;
        t.setTotalCateLimitAndUsed(BudgetSetV2::getLimitAndUsedOfCategory(budgets));
        t.notBudgetUsed = notBudget;
    }
    QList<UserBudget> result;
    result.reserve(kept.size());
    // The indices were gathered in ascending order, so the order of the query is kept.
    for (qsizetype i : kept)
        result << budgets.at(i);
    return result;
}

DbResult<void> UserBudgetDao::loadCateBudgetStat(const QString& userId, const Book& book,
                                                 const DateFilter& filter, UserBudget& budget) const
{
    // Asks for the bills of this one category instead of walking the whole period. A budget
    // without a category id asks for -1.
    const DbResult<QList<Bill>> bills =
        BillDao().listByCategory(userId, book.bookid, budget.cateid.value_or(-1), filter, book.config, true);
    if (!bills)
        return DbError{bills.error()};
    double used = 0;
    for (const Bill& bill : bills.value())
        used += BillStatItem::fromBill2(bill, true).stat.totalSpend();
    // The count is the number of bills returned, whatever each one added to the sum.
    budget.setUseData(used, static_cast<int>(bills.value().size()));
    return {};
}

} // namespace zv
