/*
 * Fills an empty database with a made-up but lifelike set of books, accounts, categories, bills,
 * budgets, installment plans and recurring bills. The outer method drops the bill indexes, writes
 * all rows in one transaction, makes the indexes again and runs the upkeep of the derived tables.
 * Bills are drawn day by day from a single seeded random generator, so the number and order of
 * draws matter: one draw added or moved changes the bills after it. Budgets, plans and templates
 * take no random numbers. The fixed tables of accounts, categories and currencies are used by
 * position as well as by id.
 */
#include "book_generator.h"

#include "bill_row_writer.h"
#include "book_build_scope.h"

#include "db/base_dao.h"
#include "db/bill_dao.h"
#include "db/bill_derived_upkeep.h"
#include "db/book_dao.h"
#include "db/category_dao.h"
#include "db/db_provider.h"
#include "db/db_transaction.h"
#include "db/installment_dao.h"
#include "db/repeat_task_dao.h"
#include "db/user_budget_dao.h"
#include "model/asset.h"
#include "model/book_member.h"
#include "model/currency.h"
#include "model/filter/date_filter.h"
#include "model/installment.h"
#include "model/repeat_task.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QTime>

#include <array>
#include <cmath>
#include <cstdio>

namespace zv::bench {

namespace {

/// splitmix64: the same numbers on every platform and library.
class Rng final
{
public:
    explicit Rng(quint64 seed) : m_state(seed) {}
    quint64 next()
    {
        // The state moves by a fixed step on each call and the result is mixed from a copy.
        // Unsigned arithmetic wraps by definition, so the overflow is intended.
        quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    /// 0 <= n < bound.
    int below(int bound) { return static_cast<int>(next() % static_cast<quint64>(bound)); }
    // Keeps the top 53 bits and divides by 2^53, which gives 0 <= u < 1 with each value exact in a
    // double.
    double unit() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }
    // Takes one draw whatever p is. As unit() stays below 1, a chance of 1 is certain and a chance
    // of 0 impossible.
    bool chance(double p) { return unit() < p; }

private:
    quint64 m_state;
};

/// A typical amount: most small, a few large; two decimals.
double amount(Rng& rng, double scale)
{
    // The exponent runs from 0 to 6.5, so the factor lies between 1 and about 665 and half of the
    // draws stay under about 26. With scale 0.5, a draw of 0.5 gives exp(3.25) * 0.5, rounded to
    // 12.90.
    return std::round(std::exp(rng.unit() * 6.5) * scale * 100.0) / 100.0;
}

// Lets BaseDao save a model straight to a named table, for the members, currencies and assets that
// write() stores. The key column is "id" unless another is given.
template <typename T> class PlainDao final : public BaseDao<T>
{
public:
    explicit PlainDao(const QString& table, const QString& pk = QStringLiteral("id")) : BaseDao<T>(table, pk)
    {
    }
};

// The first member owns the books and the categories. The last digit ends up in the member's name
// and the last two digits in the pack ids of reimbursements, so they must differ between members.
const QString kMembers[] = {QStringLiteral("20240001"), QStringLiteral("20240002"),
                            QStringLiteral("20240003")};

// The position is the category's number in categoryId. writeBudgets picks categories by these
// positions, so a new order would move its budgets to other categories.
const char* const kTopSpend[12] = {"Food",   "Transport", "Home",   "Shopping", "Health", "Leisure",
                                   "Travel", "Education", "Family", "Gifts",    "Work",   "Other"};
const char* const kTopIncome[4] = {"Salary", "Business", "Investment", "Other income"};
const char* const kWords[] = {"breakfast", "lunch",   "dinner", "coffee", "taxi",    "metro",  "rent",
                              "power",     "water",   "books",  "cinema", "doctor",  "gift",   "shoes",
                              "groceries", "fuel",    "hotel",  "flight", "parking", "school", "phone",
                              "internet",  "repairs", "pets",   "toys",   "bakery",  "fruit",  "tea"};
// Taken from the array itself, so a word can be added without touching the count, though that
// changes which words are drawn.
constexpr int kWordCount = sizeof(kWords) / sizeof(kWords[0]);

// One account of the generated user; the type is one of Asset's type constants.
struct AccountDef
{
    qint64 id;
    const char* name;
    int type;
    const char* currency; // nullptr: the base currency
};

// Other code relies on the order. Positions 6, 7 and 8 take the reimbursements, the shop's sales
// and the shop's purchases, and the four credit cards stand last with the ids 7017 to 7020, which
// the installment plans compute.
const std::array<AccountDef, 20> kAccounts{{
    {7001, "Cash", Asset::kTypeCash, nullptr},       {7002, "Wallet", Asset::kTypeCash, nullptr},
    {7003, "Debit ICBC", Asset::kTypeCash, nullptr}, {7004, "Debit CMB", Asset::kTypeCash, nullptr},
    {7005, "Debit BOC", Asset::kTypeCash, nullptr},  {7006, "Savings", Asset::kTypeCash, nullptr},
    {7007, "Payroll", Asset::kTypeCash, nullptr},    {7008, "Shop till", Asset::kTypeCash, nullptr},
    {7009, "Shop bank", Asset::kTypeCash, nullptr},  {7010, "Family pot", Asset::kTypeCash, nullptr},
    {7011, "US account", Asset::kTypeCash, "USD"},   {7012, "Euro account", Asset::kTypeCash, "EUR"},
    {7013, "Yen cash", Asset::kTypeCash, "JPY"},     {7014, "Transit card", Asset::kTypeRecharge, nullptr},
    {7015, "Funds", Asset::kTypeInvest, nullptr},    {7016, "Shares", Asset::kTypeInvest, nullptr},
    {7017, "Visa", Asset::kTypeCredit, nullptr},     {7018, "Mastercard", Asset::kTypeCredit, nullptr},
    {7019, "Amex", Asset::kTypeCredit, "USD"},       {7020, "UnionPay credit", Asset::kTypeCredit, nullptr},
}};
// Position of the first credit card. An account added before the cards moves it, and both
// account() and transfer() split the table here.
constexpr int kFirstCredit = 16;

struct CurrencyDef
{
    const char* symbol;
    const char* name;
    const char* sign;
    double price; // units per base-currency unit's worth, as the catalogue keeps them
};
// The base currency must stay first, because inCurrency draws a foreign one from positions 1 to 3.
const std::array<CurrencyDef, 4> kCurrencies{{
    {"CNY", "Chinese yuan", "¥", 1.0},
    {"USD", "US dollar", "$", 7.1},
    {"EUR", "Euro", "€", 7.8},
    {"JPY", "Japanese yen", "J¥", 0.048},
}};

// A null or unknown symbol counts as the base currency with a price of 1. An amount times the
// price is its worth in base currency: 1000 yen at 0.048 make 48 yuan.
double priceOf(const char* symbol)
{
    for (const CurrencyDef& c : kCurrencies) {
        if (symbol && qstrcmp(c.symbol, symbol) == 0)
            return c.price;
    }
    return 1.0;
}

// Packs the three numbers into decimal places: book 1, top 3, sub 4 give 500000 + 10000 + 300 + 4
// = 510304. Sub 0 is the top-level category itself. Top and sub must stay below 100, or ids of
// different categories would meet.
qint64 categoryId(int bookIndex, int top, int sub)
{
    return 500000 + bookIndex * 10000 + top * 100 + sub;
}

// The sort values follow the book indexes 0, 1 and 2 that categoryId and newId take. The family
// book's member count has to match the size of kMembers.
QList<Book> books(qint64 created)
{
    Book daily(BookGenerator::kDailyBook, kMembers[0]);
    daily.name = QStringLiteral("Daily");
    daily.createtime = created;
    daily.sort = 0;
    daily.type = 1;
    Book family(BookGenerator::kFamilyBook, kMembers[0]);
    family.name = QStringLiteral("Family");
    family.createtime = created;
    family.sort = 1;
    family.type = 2;
    family.membercount = 3;
    Book shop(BookGenerator::kShopBook, kMembers[0]);
    shop.name = QStringLiteral("Shop");
    shop.createtime = created;
    shop.sort = 2;
    shop.type = 3;
    return {daily, family, shop};
}

// Makes 100 categories for a book: 12 for spending with 6 under each, and 4 for income with 3
// under each. The result depends only on the arguments, so write() can build the list again later
// and get the same ids as those stored.
QList<Category> categories(int bookIndex, qint64 bookId)
{
    QList<Category> out;
    // Top-level categories get parent -1 and level 1, the ones below them their parent's id and
    // level 2.
    auto make = [&](qint64 id, const QString& name, int type, qint64 parent, int level, int sort) {
        Category c(name, type);
        c.id = id;
        c.sort = sort;
        c.icon = QStringLiteral("cate/%1.png").arg(id);
        c.userid = kMembers[0];
        c.parentid = parent;
        c.level = level;
        c.bookId = bookId;
        return c;
    };
    // Food comes out first, and writeCyclePacks books its bills on the first entry.
    for (int t = 0; t < 12; ++t) {
        const qint64 top = categoryId(bookIndex, t, 0);
        out << make(top, QString::fromLatin1(kTopSpend[t]), Category::kTypeSpend, -1, 1, t);
        for (int s = 1; s <= 6; ++s)
            out << make(categoryId(bookIndex, t, s),
                        QStringLiteral("%1 %2").arg(QString::fromLatin1(kTopSpend[t])).arg(s),
                        Category::kTypeSpend, top, 2, s);
    }
    // Income starts at number 20, clear of the spending numbers 0 to 11, so both kinds share one
    // id scheme. income() draws from the same range.
    for (int t = 0; t < 4; ++t) {
        const qint64 top = categoryId(bookIndex, 20 + t, 0);
        out << make(top, QString::fromLatin1(kTopIncome[t]), Category::kTypeIncome, -1, 1, t);
        for (int s = 1; s <= 3; ++s)
            out << make(categoryId(bookIndex, 20 + t, s),
                        QStringLiteral("%1 %2").arg(QString::fromLatin1(kTopIncome[t])).arg(s),
                        Category::kTypeIncome, top, 2, s);
    }
    return out;
}

/// A month or year budget of the daily book as the server returns it: with
/// its id and, for a category budget, its category.
UserBudget budget(qint64 id, const DateFilter& period, double limit, const QList<Category>& cats,
                  qint64 cateId = -1)
{
    UserBudget b(BookGenerator::kDailyBook, cateId > 0 ? UserBudget::kFlagCategory : UserBudget::kFlagTotal,
                 limit, UserBudget::buildTypeByFilter(period),
                 UserBudget::buildTypeInfo(period).value_or(QString()), kMembers[0]);
    b.budgetid = id;
    // Derived from the id instead of the clock, so a rebuilt book carries the same times.
    b.createtime = 1700000000 + id;
    if (cateId > 0) {
        b.cateid = cateId;
        // Copies the whole category into the budget beside its id. An id not in the list leaves
        // that copy unset.
        for (const Category& c : cats) {
            if (c.id == cateId)
                b.category = c;
        }
    }
    return b;
}

/// Installment plans and recurring-bill templates of the daily book with
/// the bills the server made for them, each bill carrying its plan's or
/// template's pack id. Nothing here draws a random number, so the other
/// bills stay those of earlier versions.
QString writeCyclePacks(const QList<Category>& cats)
{
    // The list of categories must not be empty, since its first entry is used for all bills and
    // templates here.
    const QString uid = QString::fromLatin1(BookGenerator::kUserId);
    const Category& spend = cats.first();
    QList<Installment> plans;
    QList<RepeatTask> tasks;
    QList<Bill> bills;
    // One id counter runs on through plans and templates, starting from a base of its own instead
    // of using BillMaker's serial.
    qint64 billId = BookGenerator::kCycleBillBase;
    // Collects a synced spending bill whose three times are all the booking time. The pack id is
    // what ties it to its plan or template.
    const auto addBill = [&](qint64 packId, qint64 time, double money, qint64 assetId, int source) {
        Bill b;
        b.id = billId++;
        b.userid = uid;
        b.bookId = BookGenerator::kDailyBook;
        b.type = Bill::kSpend;
        b.money = money;
        b.status = Bill::kStatusSynced;
        b.cateid = spend.id;
        b.time = time;
        b.createtime = time;
        b.updatetime = time;
        b.assetid = assetId;
        b.packId = packId;
        b.platform = source;
        bills << b;
    };
    // Eight plans of 24 months on the four credit cards, the last ones still running.
    for (int i = 0; i < BookGenerator::kPlanCount; ++i) {
        const qint64 packId = BookGenerator::kPlanPackBase + i;
        // Goes round the four credit cards, so plans 0 and 4 share the card 7017.
        const qint64 card = 7017 + i % 4;
        // Each plan starts 13 months after the one before it.
        const QDateTime start(BookGenerator::firstDay().addMonths(13 * i), QTime(10, 0));
        Installment plan = Installment::newInstance();
        plan.dataId = 6'000'000 + i;
        plan.userid = uid;
        plan.assetid = card;
        plan.name = QStringLiteral("Plan %1").arg(i + 1);
        plan.startInSec = start.toSecsSinceEpoch();
        plan.createInSec = plan.startInSec;
        plan.totalCount = 24;
        // Chosen so that the monthly rate is a whole number: plan 0 costs 2400 + 120 over 24
        // months, or 105 a month, and each later plan 25 more.
        plan.totalMoney = 2400 + 600 * i;
        plan.totalFee = 120;
        plan.packId = packId;
        int booked = 0;
        for (int m = 0; m < 24; ++m) {
            // Counts the months from the start instead of from the previous rate, so a day cut
            // short by a brief month does not carry over to the months after it.
            const QDateTime at = start.addMonths(m);
            // The dates only rise, so the first one past the last day ends the plan's bills.
            if (at.date() > BookGenerator::lastDay())
                break;
            addBill(packId, at.toSecsSinceEpoch(), (plan.totalMoney + plan.totalFee) / 24, card,
                    Bill::kSourceInstallment);
            ++booked;
        }
        // The count holds the rates booked so far, while money and fee hold what is still open.
        // Plan 0 with 10 rates booked has 2400 * 14 / 24 = 1400 and 120 * 14 / 24 = 70 left.
        plan.count = booked;
        plan.money = plan.totalMoney * (24 - booked) / 24;
        plan.fee = plan.totalFee * (24 - booked) / 24;
        plan.status = booked == 24 ? Installment::kStatusDone : Installment::kStatusRunning;
        plans << plan;
    }
    // Four templates: a monthly rent, a weekly and a daily one, and a yearly fee.
    const int steps[BookGenerator::kTemplateCount] = {30, 7, 1, 365};
    // The steps above are the days between two bills of a template, by position.
    for (int i = 0; i < BookGenerator::kTemplateCount; ++i) {
        const qint64 packId = BookGenerator::kTemplatePackBase + i;
        RepeatTask task;
        task.taskId = 6'500'000 + i;
        task.userId = uid;
        task.type = Bill::kSpend;
        task.status = RepeatTask::kStatusRunning;
        task.packId = packId;
        task.createInSec = QDateTime(BookGenerator::firstDay(), QTime(9, 0)).toSecsSinceEpoch();
        RepeatTaskData data;
        data.start = BookGenerator::firstDay().toString(Qt::ISODate);
        RepeatConfig rule;
        rule.type = QStringLiteral("day");
        data.repeat = rule;
        // The four templates cost 50, 150, 250 and 350, and each of their bills takes the same
        // amount.
        data.money = 50 + 100 * i;
        data.category = spend;
        task.data = data;
        int runs = 0;
        // Both end days count, so each template has at least the bill of the first day.
        for (QDate day = BookGenerator::firstDay(); day <= BookGenerator::lastDay();
             day = day.addDays(steps[i])) {
            addBill(packId, QDateTime(day, QTime(9, 0)).toSecsSinceEpoch(), data.money, 7001,
                    Bill::kSourceRepeat);
            ++runs;
        }
        // Has to equal the number of bills made with this pack id, hence the count taken in the
        // loop.
        task.count = runs;
        tasks << task;
    }
    // These saves run in the transaction opened by generate(); the first error is handed up, and
    // the commit is then skipped.
    if (const auto r = InstallmentDao().saveAll(plans); !r)
        return r.error();
    if (const auto r = RepeatTaskDao().saveAll(tasks); !r)
        return r.error();
    if (const auto r = BillDao().saveAll(bills); !r)
        return r.error();
    return QString();
}

/// The daily book's budgets: every month of the last year up to the last
/// one generated holds a total budget, four top-level category budgets
/// (two with sub-category budgets under them) and one sub-category budget
/// whose parent has none; the year holds a total and two category budgets.
QString writeBudgets(const QList<Category>& cats)
{
    const UserBudgetDao dao;
    const QString user = kMembers[0];
    // Only the year of the last generated day gets budgets, from January to that day's month.
    const int year = BookGenerator::lastDay().year();
    // Raised before each use, so the first budget is 660001 and each month takes nine ids. The
    // yearly budgets go on from there.
    qint64 id = 660000;
    for (int month = 1; month <= BookGenerator::lastDay().month(); ++month) {
        const DateFilter period = DateFilter::create(year, month);
        // The top-level budgets add up to 4800 of the total of 6000. Sub-category limits stay
        // below their parent's: 600 + 400 under Food's 2000, and 300 under Shopping's 1500.
        const QList<UserBudget> list{
            budget(++id, period, 6000, cats),
            budget(++id, period, 2000, cats, categoryId(0, 0, 0)), // Food
            budget(++id, period, 600, cats, categoryId(0, 0, 1)),
            budget(++id, period, 400, cats, categoryId(0, 0, 2)),
            budget(++id, period, 500, cats, categoryId(0, 1, 0)),  // Transport
            budget(++id, period, 1500, cats, categoryId(0, 3, 0)), // Shopping
            budget(++id, period, 300, cats, categoryId(0, 3, 4)),
            budget(++id, period, 800, cats, categoryId(0, 5, 0)), // Leisure
            budget(++id, period, 200, cats, categoryId(0, 4, 2)), // under Health, which has none
        };
        if (const auto r = dao.saveBudgetList(user, BookGenerator::kDailyBook, period, list); !r)
            return r.error();
    }
    const DateFilter wholeYear = DateFilter::newYearFilter(year);
    // The total and the Food limit are twelve times the monthly ones: 72000 and 24000.
    const QList<UserBudget> yearly{
        budget(++id, wholeYear, 72000, cats), budget(++id, wholeYear, 24000, cats, categoryId(0, 0, 0)),
        budget(++id, wholeYear, 9000, cats, categoryId(0, 6, 0)), // Travel
    };
    if (const auto r = dao.saveBudgetList(user, BookGenerator::kDailyBook, wholeYear, yearly); !r)
        return r.error();
    return QString();
}

/// Builds the bills of one book day by day.
class BillMaker final
{
public:
    // Keeps references to the generator and the serial, so both must outlive the maker.
    BillMaker(Rng& rng, qint64& nextSerial) : m_rng(rng), m_serial(nextSerial) {}

    // The last digit is the book index, which must stay below 10, and the serial is shared by the
    // books. Serial 7 in book 2 gives 1500000000000000072.
    qint64 newId(int bookIndex) { return 1500000000000000000LL + (m_serial++) * 10 + bookIndex; }

    /// One bill of a person's book, with the refund or reimbursement record
    /// it may get later; appended to out.
    void personal(int bookIndex, qint64 bookId, qint64 time, int status, QList<Bill>& out)
    {
        Bill b = base(bookIndex, bookId, time, status);
        // Family bills are spread over the three members. The draw is taken for that book only, so
        // daily bills do not use it up.
        if (bookId == BookGenerator::kFamilyBook)
            b.userid = kMembers[m_rng.below(3)];
        // Out of 100 bills about 79 are plain spending (below 66, and 87 or more), 8 income, 6
        // transfers, 3 card repayments and 4 reimbursable expenses.
        const int r = m_rng.below(100);
        if (r < 66) {
            spend(b, bookIndex);
        } else if (r < 74) {
            income(b, bookIndex);
        } else if (r < 80) {
            transfer(b, false);
        } else if (r < 83) {
            transfer(b, true);
        } else if (r < 87) {
            spend(b, bookIndex);
            // Must follow spend(), which sets a type of its own.
            b.type = Bill::kBaoxiao;
        } else {
            spend(b, bookIndex);
        }
        // Refunds and reimbursements have to be made before the bill is appended, because they
        // write their ids into its extra data and the list holds a copy. A reimbursable bill can
        // get both. The chance is drawn only when the type fits.
        if ((b.type == Bill::kSpend || b.type == Bill::kBaoxiao) && m_rng.chance(0.03))
            refund(b, bookIndex, out);
        if (b.type == Bill::kBaoxiao && m_rng.chance(0.6))
            reimburse(b, bookIndex, out);
        out << b;
    }

    /// One imported bill of the shop: mostly sales, some stock and transfers.
    void shop(int bookIndex, qint64 time, qint64 packId, QList<Bill>& out)
    {
        Bill b = base(bookIndex, BookGenerator::kShopBook, time, Bill::kStatusSynced);
        b.platform = 5;
        // All shop bills of one month share the pack id, as if they came from one import.
        b.packId = packId;
        const int r = m_rng.below(100);
        if (r < 80) {
            income(b, bookIndex);
            // Replaces the account that income() has drawn, so it has to come after that call; the
            // purchases below do the same after spend().
            b.assetid = kAccounts[7].id;
            b.descinfo = QString::fromLatin1(kAccounts[7].name);
        } else if (r < 95) {
            spend(b, bookIndex);
            b.assetid = kAccounts[8].id;
            b.descinfo = QString::fromLatin1(kAccounts[8].name);
        } else {
            transfer(b, false);
        }
        out << b;
    }

private:
    // Fills in what the kinds of bill share and takes the next serial. The owner is the first
    // member until the caller sets another, and type, category and money are left to the caller.
    Bill base(int bookIndex, qint64 bookId, qint64 time, int status)
    {
        Bill b;
        b.id = newId(bookIndex);
        b.userid = kMembers[0];
        b.bookId = bookId;
        b.time = time;
        // Entered up to an hour after the time of the bill, less one second.
        b.createtime = time + m_rng.below(3600);
        b.updatetime = b.createtime;
        b.status = status;
        b.remark = remark();
        // About one bill in 50 has a picture, whose name is made from the bill's id.
        if (m_rng.chance(0.02))
            b.images = QStringList{QStringLiteral("bench/img_%1.jpg").arg(b.id)};
        if (m_rng.chance(0.01))
            b.setFlag(BillExtra::kFlagNotCount);
        return b;
    }

    QString remark()
    {
        // A third of the bills each get no remark, one word or two words. The null text is stored
        // as an empty one by the row writer, not as NULL.
        const int n = m_rng.below(3);
        if (n == 0)
            return QString();
        QString text = QString::fromLatin1(kWords[m_rng.below(kWordCount)]);
        if (n == 2)
            text += QLatin1Char(' ') + QString::fromLatin1(kWords[m_rng.below(kWordCount)]);
        // Reached only when there is a word, so a number never stands alone.
        if (m_rng.chance(0.1))
            text += QStringLiteral(" #%1").arg(m_rng.below(1000));
        return text;
    }

    const AccountDef& account(bool creditAllowed)
    {
        // Without credit the draw covers the first 16 accounts only, which works because the cards
        // stand at the end of the table.
        const int bound = creditAllowed ? static_cast<int>(kAccounts.size()) : kFirstCredit;
        return kAccounts[m_rng.below(bound)];
    }

    void inCurrency(Bill& b, const AccountDef& acc, double money)
    {
        b.money = money;
        const char* foreign = acc.currency;
        // A bill on a base-currency account is paid in a foreign currency in 4 cases of 100.
        // Accounts with a currency of their own skip this draw.
        if (!foreign && m_rng.chance(0.04))
            foreign = kCurrencies[1 + m_rng.below(3)].symbol;
        // A bill wholly in the base currency keeps its plain amount and gets no currency data.
        if (!foreign)
            return;
        CurrencyExtra curr;
        curr.srcSymbol = QString::fromLatin1(foreign);
        curr.srcValue = money;
        // The source is what was paid, the target what the account is charged, the base the worth
        // in yuan. 100 dollars paid from a yuan account give target 710 and base 710; from the US
        // account they give target 100 and base 710.
        curr.targetSymbol = acc.currency ? QString::fromLatin1(acc.currency) : QStringLiteral("CNY");
        curr.targetValue = acc.currency ? money : std::round(money * priceOf(foreign) * 100) / 100;
        curr.baseSymbol = QStringLiteral("CNY");
        curr.baseValue = std::round(money * priceOf(foreign) * 100) / 100;
        b.setCurrencyExtra(curr);
        // The bill's amount is in the currency of its account, so it follows the target and not
        // the amount paid.
        b.money = curr.targetValue;
    }

    void spend(Bill& b, int bookIndex)
    {
        // One spending in 100 is booked as debt interest instead. personal() gives that type no
        // refund.
        b.type = m_rng.chance(0.01) ? Bill::kDebtInterestOut : Bill::kSpend;
        const int top = m_rng.below(12);
        // A draw of 0 books the bill on the top-level category, 1 to 6 on one of its
        // sub-categories.
        b.cateid = categoryId(bookIndex, top, m_rng.below(7));
        const AccountDef& acc = account(true);
        b.assetid = acc.id;
        b.descinfo = QString::fromLatin1(acc.name);
        inCurrency(b, acc, amount(m_rng, 0.5));
    }

    void income(Bill& b, int bookIndex)
    {
        b.type = Bill::kIncome;
        // The ranges follow categories(): numbers 20 to 23, each with the subs 0 to 3.
        b.cateid = categoryId(bookIndex, 20 + m_rng.below(4), m_rng.below(4));
        // Income does not go to credit cards.
        const AccountDef& acc = account(false);
        b.assetid = acc.id;
        b.descinfo = QString::fromLatin1(acc.name);
        inCurrency(b, acc, amount(m_rng, 3.0));
    }

    void transfer(Bill& b, bool repay)
    {
        b.type = repay ? Bill::kCreditRepay : Bill::kTransfer;
        const AccountDef& from = account(false);
        // A repayment goes to one of the four cards, a plain transfer to an account that is not a
        // card. The money comes from a non-credit account in both cases.
        const AccountDef& to = repay ? kAccounts[kFirstCredit + m_rng.below(4)] : account(false);
        b.fromid = from.id;
        b.targetid = to.id;
        b.descinfo = QString::fromLatin1(from.name) + QStringLiteral("->") + QString::fromLatin1(to.name);
        b.money = amount(m_rng, 2.0);
        // One transfer in ten carries a fee of 2 or, by the negative sign, a coupon of 1.
        if (m_rng.chance(0.1))
            b.setFeeOrCoupon(m_rng.chance(0.5) ? 2.0 : -1.0);
    }

    /// A refund of part or all of the bill, a few days later.
    void refund(Bill& source, int bookIndex, QList<Bill>& out)
    {
        // Dated 1 to 10 days after the source. It takes over the source's status, so the refund of
        // a bill waiting for upload waits as well.
        Bill r = base(bookIndex, source.bookId, source.time + 86400 * (1 + m_rng.below(10)), source.status);
        // base() has set the first member, so the owner is taken from the source; family bills may
        // belong to another.
        r.userid = source.userid;
        r.type = Bill::kRefund;
        r.cateid = source.cateid;
        r.assetid = source.assetid;
        r.descinfo = source.descinfo;
        // Half of the refunds cover the full amount, the rest half of it rounded to cents: 12.90
        // gives 645 / 100 = 6.45.
        r.money = m_rng.chance(0.5) ? source.money : std::round(source.money * 50) / 100;
        r.extra = BillExtra();
        r.extra->refundsid = source.id;
        // Extra data the source already has must be kept, so a new one is made only when there is
        // none.
        if (!source.extra)
            source.extra = BillExtra();
        // The link goes both ways: the refund names its source, and the source lists the refund's
        // id and amount. Both must agree.
        source.extra->rfds = BillIdAmounts{{r.id, r.money}};
        out << r;
    }

    /// The reimbursement record of the whole bill, a few weeks later.
    void reimburse(Bill& source, int bookIndex, QList<Bill>& out)
    {
        // Dated 7 to 36 days after the expense, with the same status.
        Bill r = base(bookIndex, source.bookId, source.time + 86400 * (7 + m_rng.below(30)), source.status);
        r.userid = source.userid;
        r.type = Bill::kBaoxiaoRecord;
        r.assetid = kAccounts[6].id;
        r.descinfo = QString::fromLatin1(kAccounts[6].name);
        r.money = source.money;
        // Reimbursements are claimed in batches: every 24 records of a member
        // share a pack, as one claim of many receipts does.
        qint64& claimed = m_reimbursed[r.userid];
        // Each member has a block of 100000 pack ids, chosen by the last two digits of the user
        // id. With 24 records to a pack, the 50th record of member 20240002 has counter 49 and
        // lands in pack base + 200000 + 2. The counter is raised after its use.
        r.packId = BookGenerator::kReimbursePackBase + (r.userid.toLongLong() % 100) * 100000 +
                   claimed++ / BookGenerator::kReimbursePackSize;
        r.extra = BillExtra();
        r.extra->bxsid = source.id;
        if (!source.extra)
            source.extra = BillExtra();
        // Lists the record in the source, as the record names the source by bxsid; each amount is
        // the whole bill.
        source.extra->bxs = BillIdAmounts{{r.id, r.money}};
        out << r;
    }

    Rng& m_rng;
    qint64& m_serial;
    // Reimbursement records made so far, by user id. A new member starts at 0 when first looked
    // up.
    QHash<QString, qint64> m_reimbursed;
};


double secondsOf(const QElapsedTimer& timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

} // namespace

QString BookGenerator::generate() const
{
    DbResult<QSqlDatabase> db = DBProvider::db().database();
    if (!db)
        return db.error();
    QString failed;
    {
        BookBuildScope scope(db.value());
        QElapsedTimer timer;
        timer.start();
        failed = scope.dropBillIndexes();
        if (failed.isEmpty()) {
            // Lives in the inner block and is gone before the indexes are made. A failure in
            // write() skips the commit.
            DbTransaction tx(db.value());
            failed = tx.isActive() ? write() : tx.error();
            if (failed.isEmpty()) {
                if (const DbResult<void> committed = tx.commit(); !committed)
                    failed = committed.error();
            }
        }
        // Printed after a failure too; the later steps are then skipped and show times close to
        // zero.
        std::fprintf(stderr, "rows written in %.1f s\n", secondsOf(timer));
        timer.restart();
        if (failed.isEmpty())
            failed = scope.restoreBillIndexes();
        std::fprintf(stderr, "indexes made in %.1f s\n", secondsOf(timer));
        timer.restart();
        // As the application leaves a book once its upkeep has run.
        if (failed.isEmpty()) {
            // Depends on restoreBillIndexes, which creates the derived schema and sets the two
            // fill keys. It still runs under the build's cache and thread settings.
            if (const DbResult<void> done = BillDerivedUpkeep().runToEnd(); !done)
                failed = QStringLiteral("derived tables: ") + done.error();
        }
        std::fprintf(stderr, "derived tables brought up to date in %.1f s\n", secondsOf(timer));
    }
    return failed;
}

// Writes the master data first, then the bills in batches, then budgets and cycle packs. It needs
// the open transaction of generate() and returns the first error text, or an empty one on success.
QString BookGenerator::write() const
{
    const qint64 created = QDateTime(firstDay(), QTime(8, 0)).toSecsSinceEpoch();

    if (const auto r = BookDao().saveAll(books(created)); !r)
        return r.error();
    QList<BookMember> members;
    for (const QString& id : kMembers)
        members << BookMember(kFamilyBook, id, QStringLiteral("Member ") + id.right(1));
    if (const auto r =
            PlainDao<BookMember>(QStringLiteral("book_member"), QStringLiteral("pkey")).saveAll(members);
        !r)
        return r.error();
    QList<Currency> currencies;
    for (const CurrencyDef& c : kCurrencies) {
        Currency cur;
        cur.symbol = QString::fromLatin1(c.symbol);
        cur.name = QString::fromLatin1(c.name);
        cur.sign = QString::fromUtf8(c.sign);
        cur.iscommon = 1;
        // The same prices that priceOf uses for the bills, so the stored catalogue agrees with the
        // converted amounts.
        cur.baseprice = c.price;
        cur.pricetime = created;
        currencies << cur;
    }
    if (const auto r =
            PlainDao<Currency>(QStringLiteral("currency3"), QStringLiteral("symbol")).saveAll(currencies);
        !r)
        return r.error();
    QList<Asset> assets;
    int sort = 0;
    for (const AccountDef& a : kAccounts) {
        Asset asset(QString::fromLatin1(kUserId));
        asset.assetId = a.id;
        asset.name = QString::fromLatin1(a.name);
        asset.icon = QStringLiteral("asset/%1.png").arg(a.id);
        asset.type = a.type;
        asset.createtime = created;
        asset.sort = sort++;
        // Only accounts with a currency of their own set the field; the others keep Asset's
        // default.
        if (a.currency)
            asset.currency = QString::fromLatin1(a.currency);
        assets << asset;
    }
    if (const auto r = PlainDao<Asset>(QStringLiteral("user_asset")).saveAll(assets); !r)
        return r.error();
    // The position here is the book index used for category ids, and the calls to personal() and
    // shop() below must pass the same one, or bills would point to categories of another book.
    const qint64 bookIds[3] = {kDailyBook, kFamilyBook, kShopBook};
    for (int i = 0; i < 3; ++i) {
        // The qualified name calls BaseDao's saveAll even if CategoryDao has one of its own.
        if (const auto r = CategoryDao().BaseDao<Category>::saveAll(categories(i, bookIds[i])); !r)
            return r.error();
    }

    // Bills: a person records about 12 bills a day in the daily book and 6
    // in the family book; the shop book takes the rest of the size.
    Rng rng(m_seed);
    qint64 serial = 0;
    BillMaker maker(rng, serial);
    // Adds one because both the first and the last day get bills.
    const int days = static_cast<int>(firstDay().daysTo(lastDay())) + 1;
    // Aims to give personal books at most 60 percent of the size, capped at 12 and 6 bills a day.
    // Over 1000 days, 20000 bills give 12000 / 18000, a share of 0.67 and so 8 and 4 a day, while
    // 100000 bills reach the cap.
    const double personalShare = std::min(1.0, 0.6 * static_cast<double>(m_billCount) / (18.0 * days));
    const double dailyRate = 12.0 * personalShare;
    const double familyRate = 6.0 * personalShare;
    // Personal bills bring their refunds and reimbursement records with them.
    const double personalTotal = (dailyRate + familyRate) * days * 1.055;
    // In the example of 20000 bills over 1000 days, the personal books take 12 * 1000 * 1.055 =
    // 12660, which leaves 7.34 shop bills a day.
    const double shopRate = std::max(0.0, (static_cast<double>(m_billCount) - personalTotal) / days);
    // 29 days back, which makes 30 days with the last one. Daily-book bills from here on are
    // marked as changed and so wait for upload.
    const QDate queueFrom = lastDay().addDays(-29);

    BillRowWriter bills;
    QList<Bill> batch;
    batch.reserve(25000);
    double shopDue = 0;
    qint64 written = 0;
    // The total grows only when a batch is written, so the loop can stop early only right after a
    // write, with no bills left in the batch. The size is a target: the final count may lie
    // somewhat above or below it.
    for (QDate day = firstDay(); day <= lastDay() && written < m_billCount; day = day.addDays(1)) {
        const qint64 dayStart = QDateTime(day, QTime(0, 0)).toSecsSinceEpoch();
        // Falls between 07:00:00 and 22:59:59.
        auto timeOfDay = [&] { return dayStart + 7 * 3600 + rng.below(16 * 3600); };
        const int dailyStatus = day >= queueFrom ? Bill::kStatusChanged : Bill::kStatusSynced;
        // Varies the rate between half and one and a half times, then rounds: a rate of 12 gives 6
        // to 18 bills a day.
        const int dailyCount = static_cast<int>(dailyRate * (0.5 + rng.unit()) + 0.5);
        for (int k = 0; k < dailyCount; ++k)
            maker.personal(0, kDailyBook, timeOfDay(), dailyStatus, batch);
        const int familyCount = static_cast<int>(familyRate * (0.5 + rng.unit()) + 0.5);
        for (int k = 0; k < familyCount; ++k)
            maker.personal(1, kFamilyBook, timeOfDay(), Bill::kStatusSynced, batch);
        shopDue += shopRate;
        // Built from year and month: March 2024 gives 9000000 + 202400 + 3 = 9202403.
        const qint64 packId = 9000000 + day.year() * 100 + day.month();
        // The fraction is carried to the next day, so the rate holds over time. At 7.34 a day, the
        // first two days make 7 bills each and the third makes 8.
        for (; shopDue >= 1.0; shopDue -= 1.0)
            maker.shop(2, timeOfDay(), packId, batch);

        // Checked once a day, so a batch holds whole days and may exceed 20000. The last day
        // writes whatever is left.
        if (batch.size() >= 20000 || day == lastDay()) {
            if (const QString failed = bills.write(batch); !failed.isEmpty())
                return failed;
            written += batch.size();
            batch.clear();
        }
    }
    // Budgets draw nothing from the random numbers, so the bills stay the
    // same whatever budgets are written.
    if (const QString failed = writeBudgets(categories(0, kDailyBook)); !failed.isEmpty())
        return failed;
    // Uses the daily book's categories, built again with the ids stored above. Its error text is
    // the result of the whole write.
    return writeCyclePacks(categories(0, kDailyBook));
}

} // namespace zv::bench
