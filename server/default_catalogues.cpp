/*
 * Turns constant tables into lists of JSON rows for currencies, asset kinds, banks and category
 * icons. Each method keeps its table in a function-local static, built on the first call, and
 * makes new rows on every call because the names depend on the language flag. Grouped tables come
 * out flat: a heading row is followed by its entries, so the order of rows is what ties an entry
 * to its group. Icons are given as short keys that `DefaultIcons::path` turns into the value sent.
 */
#include "server/default_catalogues.h"

#include "server/default_icons.h"

namespace zv::server {

namespace {

// The moment the example prices stand for (2024-01-01 00:00 UTC).
constexpr qint64 kPriceTime = 1704067200;

// The texts are decoded as UTF-8; Latin-1 would turn each Chinese character into several wrong
// ones.
QString text(const char* zh, const char* en, bool chinese)
{
    return QString::fromUtf8(chinese ? zh : en);
}

} // namespace

QList<QJsonObject> DefaultCatalogues::currencies(bool chinese)
{
    struct Entry
    {
        const char* symbol;
        const char* zh;
        const char* en;
        const char* sign;
        double price; // one unit in US dollars, an example value
        int common;
    };
    // Prices share one reference, the dollar at 1.0, so the rate between two other currencies is a
    // quotient: 100 EUR are 109 dollars, or about 778.57 CNY at 0.14. A new row must therefore
    // also be priced in dollars per unit.
    static const QList<Entry> all{
        {"CNY", "人民币", "Chinese yuan", "¥", 0.14, 1},     {"USD", "美元", "US dollar", "$", 1.0, 1},
        {"EUR", "欧元", "Euro", "€", 1.09, 1},               {"JPY", "日元", "Japanese yen", "¥", 0.0068, 1},
        {"HKD", "港币", "Hong Kong dollar", "HK$", 0.128, 1}, {"GBP", "英镑", "Pound sterling", "£", 1.27, 1},
        {"TWD", "新台币", "New Taiwan dollar", "NT$", 0.032, 0}, {"KRW", "韩元", "South Korean won", "₩", 0.00076, 0},
        {"SGD", "新加坡元", "Singapore dollar", "S$", 0.75, 0}, {"AUD", "澳元", "Australian dollar", "A$", 0.67, 0},
        {"CAD", "加元", "Canadian dollar", "C$", 0.74, 0},    {"CHF", "瑞士法郎", "Swiss franc", "CHF", 1.16, 0},
        {"MOP", "澳门元", "Macanese pataca", "MOP$", 0.124, 0}, {"THB", "泰铢", "Thai baht", "฿", 0.029, 0},
    };
    QList<QJsonObject> out;
    for (const Entry& e : all) {
        // The symbol is what identifies a row: CNY and JPY have the same sign, so the sign alone
        // cannot tell them apart.
        out << QJsonObject{{QStringLiteral("symbol"), QString::fromLatin1(e.symbol)},
                           {QStringLiteral("name"), text(e.zh, e.en, chinese)},
                           {QStringLiteral("sign"), QString::fromUtf8(e.sign)},
                           {QStringLiteral("iscommon"), e.common},
                           {QStringLiteral("type"), 1},
                           {QStringLiteral("baseprice"), e.price},
                           {QStringLiteral("pricetime"), kPriceTime}};
    }
    return out;
}

QList<QJsonObject> DefaultCatalogues::assetTypes(bool chinese)
{
    struct Kind
    {
        int type;
        int stype;
        const char* icon;
        const char* colour;
        const char* zh;
        const char* en;
    };
    struct Group
    {
        const char* zh;
        const char* en;
        QList<Kind> kinds;
    };
    // In this table the first digit of a sub-type repeats its type, as in 2 and 21. Type 5, which
    // `DebtLoanService` looks for, has no row here.
    static const QList<Group> all{
        {"资金账户", "Money accounts",
         {{1, 11, "cash", "#FB8C00", "现金", "Cash"},
          {1, 12, "card", "#1E88E5", "储蓄卡", "Debit card"},
          {1, 13, "wallet", "#00ACC1", "电子钱包", "E-wallet"}}},
        {"信用账户", "Credit accounts",
         {{2, 21, "credit", "#E53935", "信用卡", "Credit card"},
          {2, 22, "credit", "#F4511E", "消费信贷", "Credit line"}}},
        {"充值账户", "Prepaid accounts",
         {{3, 31, "prepaid", "#8E24AA", "公交卡", "Transit card"},
          {3, 32, "prepaid", "#6D4C41", "饭卡", "Meal card"},
          {3, 33, "prepaid", "#3949AB", "会员卡", "Membership card"}}},
        {"投资账户", "Investments",
         {{4, 41, "stocks", "#C62828", "股票", "Stocks"},
          {4, 42, "funds", "#2E7D32", "基金", "Funds"},
          {4, 43, "invest", "#00897B", "其他投资", "Other investments"}}},
    };
    QList<QJsonObject> out;
    for (const Group& g : all) {
        // A heading differs from an entry by its "type": null here, an object below. A default
        // `QJsonValue` is null rather than undefined, so the key stays in the object. The first
        // group fills rows 0 to 3, which makes the second heading row 4.
        out << QJsonObject{{QStringLiteral("name"), text(g.zh, g.en, chinese)}, {QStringLiteral("type"), QJsonValue()}};
        for (const Kind& k : g.kinds) {
            const QString name = text(k.zh, k.en, chinese);
            // The name is given twice, on the row and inside the nested "type" object, so that
            // object describes the kind by itself.
            out << QJsonObject{{QStringLiteral("name"), name},
                               {QStringLiteral("type"),
                                QJsonObject{{QStringLiteral("icon"), DefaultIcons::path(QString::fromLatin1(k.icon))},
                                            {QStringLiteral("name"), name},
                                            {QStringLiteral("type"), k.type},
                                            {QStringLiteral("stype"), k.stype},
                                            {QStringLiteral("c"), QString::fromLatin1(k.colour)}}}};
        }
    }
    return out;
}

QList<QJsonObject> DefaultCatalogues::banks(bool chinese)
{
    struct Bank
    {
        const char* zh;
        const char* en;
        const char* colour;
    };
    static const QList<Bank> all{
        {"中国工商银行", "Industrial and Commercial Bank of China", "#C7000B"},
        {"中国建设银行", "China Construction Bank", "#0066B3"},
        {"中国农业银行", "Agricultural Bank of China", "#009A74"},
        {"中国银行", "Bank of China", "#A71E32"},
        {"交通银行", "Bank of Communications", "#1D2088"},
        {"招商银行", "China Merchants Bank", "#D7000F"},
        {"中国邮政储蓄银行", "Postal Savings Bank of China", "#007A3D"},
        {"其他银行", "Other bank", "#546E7A"},
    };
    QList<QJsonObject> out;
    // All banks get the same icon, so the name and the colour are what set the rows apart.
    for (const Bank& b : all) {
        out << QJsonObject{{QStringLiteral("name"), text(b.zh, b.en, chinese)},
                           {QStringLiteral("icon"), DefaultIcons::path(QStringLiteral("bank"))},
                           {QStringLiteral("c"), QString::fromLatin1(b.colour)},
                           // The app lists banks under the empty type, coin icons under "coin".
                           {QStringLiteral("type"), QStringLiteral("")}};
    }
    return out;
}

QList<QJsonObject> DefaultCatalogues::categoryIcons(bool chinese)
{
    struct Icon
    {
        const char* name;
        const char* zh;
        const char* en;
    };
    struct Group
    {
        const char* zh;
        const char* en;
        QList<Icon> icons;
    };
    // Each group needs at least one icon, because its heading takes its picture from `first()`,
    // which requires a non-empty list.
    static const QList<Group> all{
        {"日常", "Daily",
         {{"food", "餐饮", "Food"}, {"shopping", "购物", "Shopping"}, {"transport", "交通", "Transport"},
          {"home", "居家", "Home"}, {"utilities", "水电", "Utilities"}, {"phone", "通讯", "Phone"},
          {"fun", "娱乐", "Fun"}, {"health", "医疗", "Health"}, {"learning", "学习", "Learning"},
          {"social", "人情", "Social"}, {"travel", "旅行", "Travel"}, {"family", "家庭", "Family"},
          {"other", "其他", "Other"}}},
        {"收入", "Income",
         {{"salary", "工资", "Salary"}, {"bonus", "奖金", "Bonus"}, {"invest", "理财", "Investment"},
          {"parttime", "兼职", "Part-time"}, {"gift", "礼金", "Gift"}}},
    };
    QList<QJsonObject> out;
    for (const Group& g : all) {
        // A header carries a picture too: the catalogue's rows all have one.
        out << QJsonObject{{QStringLiteral("group"), text(g.zh, g.en, chinese)},
                           {QStringLiteral("icon"), DefaultIcons::path(QString::fromLatin1(g.icons.first().name))}};
        // Entries carry "name" where headings carry "group", and that key tells them apart.
        // Thirteen daily icons follow the heading in row 0, so the income heading is row 14.
        for (const Icon& i : g.icons) {
            out << QJsonObject{{QStringLiteral("name"), text(i.zh, i.en, chinese)},
                               {QStringLiteral("icon"), DefaultIcons::path(QString::fromLatin1(i.name))}};
        }
    }
    return out;
}

} // namespace zv::server
