#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

namespace zv::bench {

/// Writes a deterministic, realistic book into an empty database with the
/// project's own data-access objects (the bills' rows as BillDao makes them:
/// BillRowWriter) and schema: one signed-in user with three books
/// (a personal "Daily" book, a shared "Family" book of three members and a
/// "Shop" book fed by imports), two-level categories (12 x 6 for spending,
/// 4 x 3 for income) in each book, 20 accounts of which 4 are credit cards,
/// 4 currencies, and bills over 10 years: spending, income, transfers,
/// credit-card repayments, reimbursable spending with its reimbursement
/// records, and refunds; the daily book has a month budget (total and
/// category budgets) for every month of the last year and a year budget.
///
/// People record by hand at a human rate, so the two personal books get a
/// fixed number of bills a day whatever the size; the rest of the size goes
/// to the shop book, as an import of a till would. The newest bills of the
/// daily book wait for the push (status 2); every other bill is synchronised.
///
/// The same size and seed always give the same rows.
class BookGenerator final
{
public:
    static constexpr const char* kUserId = "20240001";
    static constexpr qint64 kDailyBook = 880001;
    static constexpr qint64 kFamilyBook = 880002;
    static constexpr qint64 kShopBook = 880003;
    /// Bills of the daily book that wait for the push.
    static constexpr int kQueued = 1000;
    /// Reimbursement records are claimed in packs of this many, numbered
    /// from this id up.
    static constexpr int kReimbursePackSize = 24;
    static constexpr qint64 kReimbursePackBase = 7000000;
    /// Installment plans and recurring-bill templates of the daily book;
    /// their bills carry pack ids from these bases, with ids from kCycleBillBase.
    static constexpr int kPlanCount = 8;
    static constexpr qint64 kPlanPackBase = 8100000;
    static constexpr int kTemplateCount = 4;
    static constexpr qint64 kTemplatePackBase = 8200000;
    static constexpr qint64 kCycleBillBase = 1600000000000000000LL;

    BookGenerator(qint64 billCount, quint64 seed) : m_billCount(billCount), m_seed(seed) {}

    /// The last day of the ten years (the generated "today").
    static QDate lastDay() { return QDate(2026, 11, 30); }
    static QDate firstDay() { return lastDay().addYears(-10).addDays(1); }

    /// Writes everything into the new file of DBProvider::db() in one
    /// build (BookBuildScope) and brings its derived tables up to date; an
    /// error text, empty on success.
    QString generate() const;

private:
    /// The rows, inside the build's transaction.
    QString write() const;

    qint64 m_billCount;
    quint64 m_seed;
};

} // namespace zv::bench
