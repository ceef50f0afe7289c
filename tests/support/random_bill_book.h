#pragma once

#include "db/bill_dao.h"
#include "db/category_dao.h"
#include "model/bill.h"
#include "model/category.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QRandomGenerator>
#include <QStringList>

namespace zv::test {

/// A random book for tests that compare two ways of reading the same bills:
/// three books and the local default one, members with and without names,
/// categories on both levels (a sub-category whose parent is missing, a
/// category of an unexpected level), every bill type, refunds and
/// reimbursements in both forms (some of their sub-bills deleted, missing,
/// or in another month or book), amounts in other currencies, fees and
/// coupons, both flags, images, deleted bills and bills at the edges of
/// months. Written through the bill and category DAOs, so the database's
/// triggers see every bill.
class RandomBillBook final
{
public:
    static constexpr qint64 kBooks[] = {501, 502, 503, -1};
    static inline const QStringList kUsers{QStringLiteral("u-me"), QStringLiteral("u-other"),
                                           QStringLiteral("u-third"), QString()};

    explicit RandomBillBook(quint32 seed) : m_random(seed) {}

    /// Writes the categories; false on a database error.
    bool writeCategories()
    {
        QList<Category> categories;
        for (const qint64 book : kBooks) {
            for (int i = 0; i < 4; ++i) {
                Category top(QStringLiteral("Top %1 %2").arg(book).arg(i), i == 3 ? Category::kTypeIncome
                                                                                  : Category::kTypeSpend);
                top.id = categoryId(book, i, 0);
                top.level = 1;
                top.parentid = -1;
                top.bookId = book;
                categories << top;
                for (int j = 1; j <= 3; ++j) {
                    Category sub(QStringLiteral("Sub %1 %2 %3").arg(book).arg(i).arg(j), top.type);
                    sub.id = categoryId(book, i, j);
                    sub.level = 2;
                    sub.parentid = *top.id;
                    sub.bookId = book;
                    categories << sub;
                }
            }
            // A sub-category whose parent is gone, and one of a level no screen expects.
            Category orphan(QStringLiteral("Orphan %1").arg(book), Category::kTypeSpend);
            orphan.id = categoryId(book, 5, 1);
            orphan.level = 2;
            orphan.parentid = categoryId(book, 5, 0);
            orphan.bookId = book;
            categories << orphan;
            Category odd(QStringLiteral("Odd %1").arg(book), Category::kTypeSpend);
            odd.id = categoryId(book, 6, 0);
            odd.level = 3;
            odd.parentid = categoryId(book, 0, 1);
            odd.bookId = book;
            categories << odd;
        }
        for (const Category& c : std::as_const(categories)) {
            if (!CategoryDao().insertOrReplace(c).ok())
                return false;
        }
        return true;
    }

    /// A new random bill (not written) with a fresh id.
    Bill newBill()
    {
        static const int types[] = {Bill::kSpend,       Bill::kSpend,     Bill::kSpend,    Bill::kIncome,
                                    Bill::kIncome,      Bill::kTransfer,  Bill::kCreditRepay, Bill::kDebtReceive,
                                    Bill::kBaoxiao,     Bill::kBaoxiao,   Bill::kDebtBorrow,  Bill::kDebtLend,
                                    Bill::kDebtRepay,   Bill::kDebtInterestOut, Bill::kDebtInterestIn,
                                    Bill::kRefund,      Bill::kBaoxiaoRecord};
        Bill b;
        b.id = m_nextId++;
        b.bookId = kBooks[pick(4)];
        b.userid = kUsers.at(pick(b.bookId == -1 ? 2 : 3));
        b.type = types[pick(int(std::size(types)))];
        b.money = pick(20) == 0 ? 0 : double(pick(100000)) / 100.0 - (pick(30) == 0 ? 50 : 0);
        b.status = pick(12) == 0 ? Bill::kStatusDeleted : (pick(2) ? Bill::kStatusSynced : Bill::kStatusChanged);
        b.time = randomTime();
        b.packId = pick(6) == 0 ? 7000 + pick(5) : -1;
        b.userName = pick(4) == 0 ? std::optional<QString>() : std::optional<QString>(names().at(pick(4)));
        if (b.type == Bill::kSpend || b.type == Bill::kIncome || b.type == Bill::kBaoxiao ||
            b.type == Bill::kDebtInterestOut || b.type == Bill::kDebtInterestIn) {
            const int top = b.type == Bill::kIncome || b.type == Bill::kDebtInterestIn ? 3 : pick(3);
            const int kind = pick(10);
            if (kind < 6)
                b.cateid = categoryId(b.bookId, top, pick(4));
            else if (kind == 6)
                b.cateid = categoryId(b.bookId, 5, 1);
            else if (kind == 7)
                b.cateid = categoryId(b.bookId, 6, 0);
            else if (kind == 8)
                b.cateid = 999999; // no such category
        }
        if (pick(3) == 0) {
            BillExtra extra;
            if (pick(3) == 0)
                extra.flag = 1 + pick(3);
            if (pick(4) == 0)
                extra.transfee = double(pick(2000)) / 100.0 - 10;
            if (pick(4) == 0) {
                CurrencyExtra curr;
                curr.srcSymbol = pick(2) ? QStringLiteral("USD") : QStringLiteral("CNY");
                curr.srcValue = double(pick(50000)) / 100.0;
                curr.targetSymbol = pick(2) ? QStringLiteral("CNY") : QStringLiteral("EUR");
                curr.targetValue = double(pick(50000)) / 100.0;
                curr.baseSymbol = QStringLiteral("CNY");
                curr.baseValue = double(pick(50000)) / 100.0;
                extra.curr = curr;
            }
            if (b.type == Bill::kBaoxiao && pick(3) == 0) {
                extra.baoxiaoed = 1;
                extra.baoxiaov = pick(2) ? -1 : double(pick(10000)) / 100.0;
            }
            b.extra = extra;
        }
        if (pick(5) == 0)
            b.images = QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}.mid(0, 1 + pick(2));
        // Accounts follow from the id, so the draws above stay as they were;
        // now and then a bill names one account in two columns.
        b.assetid = b.id % 5 == 0 ? -1 : 1 + b.id % 3;
        if (b.type == Bill::kTransfer || b.type == Bill::kCreditRepay || b.type == Bill::kDebtLend ||
            b.type == Bill::kDebtRepay)
            b.fromid = 1 + (b.id / 3) % 3;
        if (b.type == Bill::kTransfer || b.type == Bill::kCreditRepay || b.type == Bill::kDebtReceive ||
            b.type == Bill::kDebtBorrow || b.type == Bill::kBaoxiao)
            b.targetid = 1 + (b.id / 2) % 3;
        return b;
    }

    /// `count` new bills, some with refunds and reimbursement records
    /// (written with them); false on a database error.
    bool writeBills(int count)
    {
        QList<Bill> bills;
        for (int i = 0; i < count; ++i) {
            Bill b = newBill();
            if ((b.type == Bill::kSpend || b.type == Bill::kBaoxiao) && pick(5) == 0)
                addSubBills(b, b.type == Bill::kBaoxiao && pick(2) ? Bill::kBaoxiaoRecord : Bill::kRefund, bills);
            bills << b;
        }
        m_written << bills;
        return BillDao().saveAll(bills).ok();
    }

    /// A random change of a written bill: an edit of its amount, time,
    /// book, category (with its extension and accounts), status, member
    /// name or remark, a
    /// replacement of its row, or its deletion.
    bool changeOne()
    {
        if (m_written.isEmpty())
            return writeBills(1);
        const qsizetype at = pick(int(m_written.size()));
        Bill b = m_written.at(at);
        switch (pick(8)) {
        case 0:
            b.money = double(pick(100000)) / 100.0;
            break;
        case 1:
            b.time = randomTime();
            break;
        case 2:
            b.bookId = kBooks[pick(3)];
            break;
        case 3:
            b.status = b.status == Bill::kStatusDeleted ? Bill::kStatusSynced : Bill::kStatusDeleted;
            break;
        case 4:
            b.userName = names().at(pick(4));
            break;
        case 5: {
            const Bill fresh = newBill();
            b.extra = fresh.extra;
            b.cateid = fresh.cateid;
            b.assetid = fresh.assetid;
            b.fromid = fresh.fromid;
            b.targetid = fresh.targetid;
            break;
        }
        case 6:
            m_written.removeAt(at);
            return BillDao().deleteById(b.id).ok();
        default:
            b.remark = QStringLiteral("changed %1").arg(pick(1000));
            break;
        }
        m_written[at] = b;
        return BillDao().insertOrReplace(b).ok();
    }

    const QList<Bill>& written() const { return m_written; }
    int pick(int n) { return n <= 0 ? 0 : int(m_random.bounded(quint32(n))); }

    /// Category ids of a book: top i, sub j (0 for the top itself).
    static qint64 categoryId(qint64 book, int i, int j) { return (book < 0 ? 900 : book) * 100 + i * 10 + j; }

private:
    static const QStringList& names()
    {
        static const QStringList all{QString(), QStringLiteral("Anna"), QStringLiteral("Ben"),
                                     QStringLiteral("\u5F20\u4E09")};
        return all;
    }

    qint64 randomTime()
    {
        // Three years, with a share at the first and last second of a month.
        const QDate month = QDate(2022, 1, 1).addMonths(pick(36));
        switch (pick(6)) {
        case 0:
            return month.startOfDay().toSecsSinceEpoch();
        case 1:
            return month.addMonths(1).startOfDay().toSecsSinceEpoch() - 1;
        default:
            return month.startOfDay().toSecsSinceEpoch() + pick(27 * 86400);
        }
    }

    void addSubBills(Bill& owner, int type, QList<Bill>& out)
    {
        if (!owner.extra)
            owner.extra = BillExtra();
        BillIdAmounts links;
        for (int k = 0; k <= pick(2); ++k) {
            Bill sub = newBill();
            sub.type = type;
            sub.cateid.reset();
            sub.time = pick(3) == 0 ? randomTime() : owner.time;
            if (pick(4) == 0)
                sub.bookId = owner.bookId;
            links.append({sub.id, sub.money});
            // Some named sub-bills are never written.
            if (pick(6) != 0)
                out << sub;
        }
        if (type == Bill::kRefund)
            owner.extra->rfds = links;
        else
            owner.extra->bxs = links;
    }

    QRandomGenerator m_random;
    qint64 m_nextId = 1000;
    QList<Bill> m_written;
};

} // namespace zv::test
