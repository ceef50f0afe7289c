/*
 * Builds the starting category tree as JSON from a constant table. tree() walks the table in
 * order, turns each top-level entry and then its sub-entries into objects through node(), and
 * nests the sub-entries under "sublist". Position in the table decides both the ids and the sort
 * numbers, so the order of the entries is part of the result. Icons are named by key and become
 * paths through DefaultIcons.
 */
#include "server/default_categories.h"

#include "server/default_icons.h"

#include <QJsonArray>

namespace zv::server {

namespace {

struct Name
{
    const char* zh;
    const char* en;
};

// The icon has to be a key of the table behind DefaultIcons: path() accepts whatever name it is
// given, so a misspelt key still yields a path, but svg() returns nothing for it.
struct Top
{
    int type; // 0 spending, 1 income
    const char* icon;
    Name name;
    QList<Name> subs;
};

// Built on the first call and shared by reference afterwards. An entry inserted in the middle
// shifts the ids of those after it; one appended at the end leaves them alone.
const QList<Top>& tops()
{
    static const QList<Top> all{
        {0, "food", {"餐饮", "Food"}, {{"早餐", "Breakfast"}, {"午餐", "Lunch"}, {"晚餐", "Dinner"}, {"零食", "Snacks"}, {"饮料", "Drinks"}}},
        {0, "shopping", {"购物", "Shopping"}, {{"日用品", "Daily goods"}, {"服饰", "Clothing"}, {"数码", "Electronics"}, {"美妆", "Beauty"}}},
        {0, "transport", {"交通", "Transport"}, {{"公交地铁", "Bus and metro"}, {"打车", "Taxi"}, {"加油", "Fuel"}, {"停车", "Parking"}}},
        {0, "home", {"住房", "Housing"}, {{"房租", "Rent"}, {"房贷", "Mortgage"}, {"物业", "Property fees"}, {"维修", "Repairs"}}},
        {0, "utilities", {"水电煤", "Utilities"}, {{"电费", "Electricity"}, {"水费", "Water"}, {"燃气", "Gas"}}},
        {0, "phone", {"通讯", "Phone and internet"}, {{"话费", "Phone bill"}, {"宽带", "Broadband"}}},
        {0, "fun", {"娱乐", "Entertainment"}, {{"电影", "Cinema"}, {"游戏", "Games"}, {"运动", "Sports"}}},
        {0, "health", {"医疗", "Health"}, {{"药品", "Medicine"}, {"门诊", "Doctor"}, {"体检", "Check-ups"}}},
        {0, "learning", {"学习", "Education"}, {{"书籍", "Books"}, {"课程", "Courses"}}},
        {0, "social", {"人情", "Gifts and social"}, {{"礼物", "Presents"}, {"聚会", "Get-togethers"}, {"红包", "Red envelopes"}}},
        {0, "travel", {"旅行", "Travel"}, {{"机票", "Flights"}, {"酒店", "Hotels"}, {"门票", "Tickets"}}},
        {0, "family", {"家庭", "Family"}, {{"孩子", "Children"}, {"长辈", "Parents"}, {"宠物", "Pets"}}},
        {1, "salary", {"工资", "Salary"}, {{"基本工资", "Base pay"}, {"加班费", "Overtime"}}},
        {1, "bonus", {"奖金", "Bonus"}, {{"年终奖", "Annual bonus"}, {"绩效奖", "Performance bonus"}}},
        {1, "invest", {"理财收益", "Investment income"}, {{"利息", "Interest"}, {"分红", "Dividends"}}},
        {1, "parttime", {"兼职", "Side jobs"}, {{"稿费", "Writing fees"}, {"外快", "Freelance"}}},
        {1, "gift", {"其他收入", "Other income"}, {{"礼金", "Gift money"}, {"退款", "Refunds"}}},
    };
    return all;
}

// A parentId of -1 marks a top-level entry and gives level 1; another parent gives level 2. Names
// are read as UTF-8, so the Chinese literals must be compiled as UTF-8.
QJsonObject node(qint64 id, qint64 parentId, const Name& name, int type, const char* icon, int sort, bool chinese)
{
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("name"), QString::fromUtf8(chinese ? name.zh : name.en)},
                       {QStringLiteral("type"), type},
                       {QStringLiteral("parentid"), parentId},
                       {QStringLiteral("level"), parentId == -1 ? 1 : 2},
                       {QStringLiteral("bookid"), -1},
                       {QStringLiteral("sort"), sort},
                       {QStringLiteral("icon"), DefaultIcons::path(QString::fromLatin1(icon))}};
}

} // namespace

QList<QJsonObject> DefaultCategories::tree(bool chinese)
{
    QList<QJsonObject> out;
    int index = 0;
    for (const Top& top : tops()) {
        // Fixed ids: 1000 apart per top-level category, its subs after it.
        const qint64 id = 1000 * (++index);
        QJsonObject category = node(id, -1, top.name, top.type, top.icon, index, chinese);
        QJsonArray subs;
        int subIndex = 0;
        for (const Name& sub : top.subs) {
            ++subIndex;
            // Food, first in the table, has id 1000 and Breakfast 1001; Salary, the thirteenth,
            // has 13000 and Base pay 13001. Ids stay distinct while a category has fewer than 1000
            // subs. Subs take over the type and icon of their parent.
            subs.append(node(id + subIndex, id, sub, top.type, top.icon, subIndex, chinese));
        }
        // Inserted after the loop because the object stores the array as it is at this moment;
        // later appends to subs would not reach it.
        category.insert(QStringLiteral("sublist"), subs);
        out << category;
    }
    return out;
}

} // namespace zv::server
