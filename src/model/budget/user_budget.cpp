/*
 * Reads and writes budgets, creates them for a period and tells top-level from sub-category ones.
 * A period is held as a number and a text, from buildTypeByFilter and buildTypeInfo, which must be
 * given the same filter to agree. The level tests look at the attached category, not at cateid, so
 * a budget needs its category before BudgetSetV2 can place it.
 */
#include "model/budget/user_budget.h"

#include "core/core_hooks.h"
#include "core/server_host_config.h"
#include "i18n/s.h"
#include "model/filter/date_filter.h"
#include "model/json_read.h"
#include "model/json_utils.h"

namespace zv {

ReadResult<UserBudget> UserBudget::fromJson(const QJsonObject& json)
{
    // The key must be present but may be null, which is how a budget not yet saved is told from an
    // object that is no budget.
    if (json.isEmpty() || !json.contains(QStringLiteral("budgetid")))
        return ReadResult<UserBudget>::none();
    JsonReader r(json, "UserBudget");
    UserBudget b;
    b.budgetid = r.integerOrNull(QStringLiteral("budgetid"));
    if (r.has(QStringLiteral("userid")))
        b.userid = r.textOrNull(QStringLiteral("userid")).value_or(QString());
    b.bookid = r.integerOrTextOr(QStringLiteral("bookid"), -1);
    b.type = r.int32Or(QStringLiteral("type"), kTypeMonth);
    b.typeinfo = r.textOrNull(QStringLiteral("typeinfo")).value_or(QString());
    b.flag = r.int32Or(QStringLiteral("flag"), kFlagTotal);
    b.cateid = r.integerOrNull(QStringLiteral("cateid"));
    b.money = r.lenientDouble(QStringLiteral("money"));
    b.createtime = r.integerOrNull(QStringLiteral("createtime"));
    b.used = r.lenientDouble(QStringLiteral("used"));
    b.totalCateUsed = r.lenientDouble(QStringLiteral("totalCateUsed"));
    b.count = r.lenientInt32(QStringLiteral("count"));
    if (r.has(QStringLiteral("category"))) {
        const std::optional<QJsonObject> nested = r.nested(QStringLiteral("category"));
        if (nested) {
            ReadResult<Category> category = Category::fromJson(*nested);
            // The reader has to see the nested result before it is moved from below.
            r.failWith(QStringLiteral("category"), category);
            if (category.ok())
                b.category = std::move(category).optional();
        }
    }
    return r.finish(std::move(b));
}

QJsonObject UserBudget::toJson() const
{
    // fromJson also looks for use, count and category; these are not written, so a budget written
    // here and read back does not carry them.
    return QJsonObject{
        {QStringLiteral("budgetid"), json::fromInteger(budgetid)},
        {QStringLiteral("userid"), userid},
        {QStringLiteral("bookid"), bookid},
        {QStringLiteral("type"), type},
        {QStringLiteral("typeinfo"), typeinfo},
        {QStringLiteral("flag"), flag},
        {QStringLiteral("cateid"), json::fromInteger(cateid)},
        {QStringLiteral("money"), money},
        {QStringLiteral("createtime"), json::fromInteger(createtime)},
    };
}

UserBudget UserBudget::newFullBudget(const DateFilter& filter, double limit)
{
    // For a filter that is neither month nor year the budget gets type -1 and an empty typeinfo.
    return UserBudget(CoreHooks::currentBookId(), kFlagTotal, limit, buildTypeByFilter(filter),
                      buildTypeInfo(filter).value_or(QString()), CoreHooks::userId());
}

UserBudget UserBudget::newCategoryBudget(const QString& userId, qint64 bookId, int type, const QString& typeinfo,
                                         double limit, const Category& category, double used, int count)
{
    UserBudget b(bookId, kFlagCategory, limit > 0 ? limit : 100, type, typeinfo, userId);
    // The id is copied from the category so that both name the same one; addCategory and
    // BudgetGroup match on cateid, while the level tests use the category.
    b.cateid = category.id;
    b.category = category;
    b.used = used;
    b.count = count;
    return b;
}

int UserBudget::buildTypeByFilter(const DateFilter& filter)
{
    if (filter.isMonthFilter())
        return kTypeMonth;
    if (filter.isYearFilter())
        return kTypeYear;
    return -1;
}

std::optional<QString> UserBudget::buildTypeInfo(const DateFilter& filter)
{
    // The filters are tested in the same order as in buildTypeByFilter, which keeps text and
    // number in agreement.
    if (filter.isMonthFilter())
        return QString::number(filter.year) + QLatin1Char(',') + QString::number(filter.month);
    if (filter.isYearFilter())
        return QString::number(filter.year);
    return std::nullopt;
}

bool UserBudget::isTopCategory() const
{
    // A missing parentid counts as 0, which is neither -1 here nor above 0 in isSubCategory, so
    // such a budget is neither top-level nor sub.
    return category && category->level == 1 && category->parentid.value_or(0) == -1;
}

bool UserBudget::isSubCategory() const
{
    return category && category->level == 2 && category->parentid.value_or(0) > 0;
}

qint64 UserBudget::parentCateId() const
{
    return category ? category->parentid.value_or(-1) : -1;
}

void UserBudget::setUseData(double usedAmount, int billCount)
{
    used = usedAmount;
    count = billCount;
    // Clears the sum belonging to the earlier use, so setTotalCateLimitAndUsed has to be called
    // after this method for its value to remain.
    totalCateUsed = 0;
}

void UserBudget::setTotalCateLimitAndUsed(const std::pair<double, double>& limitAndUsed)
{
    totalCateLimit = limitAndUsed.first;
    totalCateUsed = limitAndUsed.second;
}

void UserBudget::copyData(const UserBudget& other)
{
    // Everything else stays, including budgetid, period and count.
    money = other.money;
    used = other.used;
}

QList<UserBudget> UserBudget::buildDemoList(const DateFilter& filter)
{
    const int type = filter.isMonthFilter() ? kTypeMonth : kTypeYear;
    const QString typeinfo = buildTypeInfo(filter).value_or(QString());
    struct Sample
    {
        QString name;
        qint64 id;
        qint64 parent;
        const char* icon;
        double limit;
        double used;
        int count;
    };
    // The three entries under 528 add up to their parent: limits 200 + 800 + 800 = 1800, use 50 +
    // 200 + 200 = 450, counts 3 + 4 + 4 = 11. Keep this when changing a figure. The top-level
    // limits sum to 5200, to which BudgetSetV2 would raise the total of 300.
    const Sample samples[] = {
        {S::budget_demo_category_sancan(), 272, -1, "cateic_yinshi.png", 800, 600, 12},
        {S::budget_demo_category_gouwu(), 273, -1, "cateic_gouwu.png", 2200, 180, 6},
        {S::budget_demo_category_jiaotong(), 528, -1, "cateic_jiaotong.png", 1800, 450, 11},
        {S::budget_demo_category_ditie(), 274, 528, "ic_cate2_ditie2.png", 200, 50, 3},
        {S::budget_demo_category_gongjiao(), 275, 528, "ic_cate2_gongjiao.png", 800, 200, 4},
        {S::budget_demo_category_chuzuche(), 276, 528, "ic_cate2_dache.png", 800, 200, 4},
        {S::budget_demo_category_lvxing(), 277, -1, "cateic_lvxing.png", 400, 1000.35, 5},
    };
    QList<UserBudget> list{newFullBudget(filter, 300)};
    for (const Sample& s : samples) {
        Category c(s.name, Category::kTypeSpend);
        c.id = s.id;
        c.parentid = s.parent;
        // Level and parent must fit together for the level tests: parent -1 gives level 1, parent
        // 528 gives level 2.
        c.level = s.parent > 0 ? 2 : 1;
        c.icon = ServerHostConfig::getResUrl(QString::fromLatin1(s.icon));
        list << newCategoryBudget(QString(), -1, type, typeinfo, s.limit, c, s.used, s.count);
    }
    return list;
}

} // namespace zv
