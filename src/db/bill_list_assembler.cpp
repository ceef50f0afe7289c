#include "db/bill_list_assembler.h"

#include "db/bill_dao.h"
#include "db/category_dao.h"
#include "db/db_provider.h"
#include "db/kept_readings.h"

#include <QSet>

#include <algorithm>

#include <vector>

namespace zv {

namespace {

Bill* billOf(Bill& bill)
{
    return &bill;
}

Bill* billOf(const std::shared_ptr<Bill>& bill)
{
    return bill.get();
}

/// The bills of a list from `from` on, in place.
template <typename List> std::vector<Bill*> billsFrom(List& list, qsizetype from)
{
    std::vector<Bill*> bills;
    bills.reserve(static_cast<size_t>(list.size() - from));
    for (qsizetype i = from; i < list.size(); ++i)
        bills.push_back(billOf(list.data()[i]));
    return bills;
}

bool isSubBillType(int type)
{
    return type == Bill::kRefund || type == Bill::kBaoxiaoRecord;
}

/// The sub-bills of one bill, gathered before any bill is changed so that
/// every copy is the bill as it was read.
struct SubBills
{
    std::optional<QList<Bill>> refunds;
    std::optional<QList<Bill>> records;

    template <typename Fn> void forEach(Fn&& fn)
    {
        for (std::optional<QList<Bill>>* list : {&refunds, &records}) {
            if (*list) {
                for (Bill& sub : **list)
                    fn(sub);
            }
        }
    }
};

} // namespace

DbResult<void> BillListAssembler::loadCategories(const QList<qint64>& ids)
{
    KeptReadings& kept = KeptReadings::instance();
    const bool keeping = m_keeping && kept.follow(DBProvider::db().statements().contentStamp());
    QList<qint64> missing;
    for (qint64 id : ids) {
        if (m_categories.contains(id))
            continue;
        std::shared_ptr<const Category> known;
        if (keeping && kept.findCategory(id, known))
            m_categories.insert(id, std::move(known));
        else
            missing << id;
    }
    if (missing.isEmpty())
        return {};
    const DbResult<QList<Category>> read = CategoryDao().listByIds(missing);
    if (!read)
        return DbError{read.error()};
    for (const Category& c : read.value()) {
        if (c.id)
            m_categories.insert(*c.id, std::make_shared<const Category>(c));
    }
    // A missing category is remembered too: the answer cannot change within one reading.
    for (qint64 id : missing) {
        const auto found = m_categories.constFind(id);
        if (found == m_categories.constEnd()) {
            m_categories.insert(id, nullptr);
            if (keeping)
                kept.keepCategory(id, nullptr);
        } else if (keeping) {
            kept.keepCategory(id, *found);
        }
    }
    return {};
}

DbResult<QList<Bill>> BillListAssembler::assemble(QList<Bill> bills)
{
    if (const DbResult<void> done = assembleTail(bills, 0); !done)
        return DbError{done.error()};
    return bills;
}

DbResult<void> BillListAssembler::assembleTail(QList<Bill>& list, qsizetype from)
{
    if (list.size() <= from)
        return {};
    // The bills of this reading; those before `from` are left alone.
    return assembleFrom(list, from);
}

DbResult<void> BillListAssembler::assembleShared(QList<std::shared_ptr<Bill>>& list)
{
    if (list.isEmpty())
        return {};
    return assembleFrom(list, 0);
}

template <typename List> DbResult<void> BillListAssembler::assembleFrom(List& list, qsizetype from)
{
    std::vector<Bill*> bills = billsFrom(list, from);
    const DbResult<std::vector<bool>> keep = completeSubBills(bills);
    if (!keep)
        return DbError{keep.error()};
    if (m_options.filter) {
        // The kept bills move up in place: a month's list is large enough
        // that a second list of it costs more than the filtering.
        qsizetype kept = from;
        for (qsizetype i = from; i < list.size(); ++i) {
            if (!keep.value()[size_t(i - from)])
                continue;
            if (kept != i)
                list.data()[kept] = std::move(list.data()[i]);
            ++kept;
        }
        list.resize(kept);
        bills = billsFrom(list, from);
    }
    return completeCategories(bills);
}

DbResult<std::vector<bool>> BillListAssembler::completeSubBills(const std::vector<Bill*>& bills)
{
    const auto count = static_cast<qsizetype>(bills.size());
    const bool withRecords = m_options.loadSubBaoxiaoBills;
    const auto subIds = [withRecords](const Bill& b) {
        QList<qint64> ids = b.extra->getRefundBillIds();
        if (withRecords)
            ids << b.extra->getBaoxiaoEDBillIds();
        return ids;
    };

    // The positions of the bills that are some bill's sub-bill: only those
    // are ever looked up, and a map of every bill of a long list cost more
    // than the rest of the assembly. Ids are the table's key, so each bill
    // has one position.
    QSet<qint64> subIdSet;
    for (const Bill* b : bills) {
        if (b->extra) {
            for (qint64 id : subIds(*b))
                subIdSet.insert(id);
        }
    }
    QHash<qint64, qsizetype> position;
    if (!subIdSet.isEmpty()) {
        position.reserve(subIdSet.size());
        for (qsizetype i = 0; i < count; ++i) {
            if (subIdSet.contains(bills[size_t(i)]->id))
                position.insert(bills[size_t(i)]->id, i);
        }
    }
    // Whether the owner's sub-bill stands for the row read by id (with its
    // category) rather than the list's own copy of an earlier sub-bill.
    const auto readById = [&position](qsizetype owner, const Bill& sub) {
        const qsizetype at = position.value(sub.id, -1);
        return !(at >= 0 && at <= owner && isSubBillType(sub.type));
    };

    QList<qint64> outsideIds;
    for (const Bill* b : bills) {
        if (!b->extra)
            continue;
        for (qint64 id : subIds(*b)) {
            if (!position.contains(id))
                outsideIds << id;
        }
    }
    // Sub-bills outside the list, as read by id: kept from earlier listings
    // while the database is unchanged, the others read now. The stamp is
    // taken after the list's own statement ran, which noticed any commit of
    // another connection before it.
    KeptReadings& readings = KeptReadings::instance();
    m_keeping = readings.follow(DBProvider::db().statements().contentStamp());
    QHash<qint64, std::shared_ptr<const Bill>> outside;
    QList<qint64> unread;
    for (qint64 id : outsideIds) {
        std::shared_ptr<const Bill> known;
        if (m_keeping && readings.findBill(id, known))
            outside.insert(id, std::move(known));
        else
            unread << id;
    }
    if (!unread.isEmpty()) {
        DbResult<QList<Bill>> read = BillDao().listByIds(unread);
        if (!read)
            return DbError{read.error()};
        for (Bill& b : read.value()) {
            const qint64 id = b.id;
            outside.insert(id, std::make_shared<const Bill>(std::move(b)));
        }
        for (qint64 id : unread) {
            if (!outside.contains(id))
                outside.insert(id, nullptr);
            if (m_keeping)
                readings.keepBill(id, outside.value(id));
        }
    }

    const auto collect = [&](const QList<qint64>& ids) -> std::optional<QList<Bill>> {
        if (ids.isEmpty())
            return std::nullopt;
        QList<Bill> subs;
        for (qint64 id : ids) {
            const qsizetype at = position.value(id, -1);
            if (at >= 0) {
                subs << *bills[size_t(at)];
                continue;
            }
            const auto found = outside.constFind(id);
            if (found != outside.constEnd() && *found)
                subs << **found;
        }
        return subs;
    };

    std::vector<SubBills> subs(bills.size());
    QList<qint64> wanted;
    for (qsizetype i = 0; i < count; ++i) {
        const Bill& b = *bills[size_t(i)];
        if (b.extra) {
            subs[i].refunds = collect(b.extra->getRefundBillIds());
            if (withRecords)
                subs[i].records = collect(b.extra->getBaoxiaoEDBillIds());
            subs[i].forEach([&](const Bill& sub) {
                if (readById(i, sub) && sub.cateid && *sub.cateid > 0)
                    wanted << *sub.cateid;
            });
        }
        // Without a filter every bill stays: its category joins the same statement.
        if (!m_options.filter) {
            if (const auto id = categoryId(b))
                wanted << *id;
        }
    }
    if (const DbResult<void> loaded = loadCategories(wanted); !loaded)
        return DbError{loaded.error()};

    std::vector<bool> keep(bills.size(), true);
    for (qsizetype i = 0; i < count; ++i) {
        Bill& b = *bills[size_t(i)];
        if (b.extra) {
            subs[i].forEach([&](Bill& sub) {
                if (readById(i, sub) && sub.cateid && *sub.cateid > 0)
                    sub.category = category(*sub.cateid);
            });
            b.refundBills = std::move(subs[i].refunds);
            if (withRecords)
                b.baoxiaoBills = std::move(subs[i].records);
        }
        if (m_options.filter && !m_options.filter(b))
            keep[size_t(i)] = false;
    }
    return keep;
}

std::optional<qint64> BillListAssembler::categoryId(const Bill& b) const
{
    if (m_options.withCategory && b.cateid && *b.cateid != 0)
        return b.cateid;
    return std::nullopt;
}

DbResult<void> BillListAssembler::completeCategories(const std::vector<Bill*>& bills)
{
    if (m_options.filter) {
        QList<qint64> keptIds;
        for (const Bill* b : bills) {
            if (const auto id = categoryId(*b))
                keptIds << *id;
        }
        if (const DbResult<void> loaded = loadCategories(keptIds); !loaded)
            return DbError{loaded.error()};
    }
    QList<qint64> parents;
    for (Bill* b : bills) {
        giveCategory(*b);
        if (const auto parent = parentId(*b))
            parents << *parent;
    }
    if (!m_options.loadParentCategory || parents.isEmpty())
        return {};
    if (const DbResult<void> loaded = loadCategories(parents); !loaded)
        return DbError{loaded.error()};
    for (Bill* b : bills) {
        if (const auto parent = parentId(*b))
            b->parentCategory = category(*parent);
    }
    return {};
}

void BillListAssembler::giveCategory(Bill& b) const
{
    if (const auto id = categoryId(b))
        b.category = category(*id);
}

std::optional<qint64> BillListAssembler::parentId(const Bill& b) const
{
    if (categoryId(b) && b.category && b.category->parentid.value_or(-1) > 0)
        return b.category->parentid;
    return std::nullopt;
}

DbResult<void> BillListAssembler::completeCategory(Bill& bill)
{
    // Most bills name a category read for an earlier one: only a new id
    // costs a list and a statement.
    if (const auto id = categoryId(bill); id && !m_categories.contains(*id)) {
        if (const DbResult<void> loaded = loadCategories({*id}); !loaded)
            return loaded;
    }
    giveCategory(bill);
    if (!m_options.loadParentCategory)
        return {};
    const auto parent = parentId(bill);
    if (!parent)
        return {};
    if (!m_categories.contains(*parent)) {
        if (const DbResult<void> loaded = loadCategories({*parent}); !loaded)
            return loaded;
    }
    bill.parentCategory = category(*parent);
    return {};
}

DbResult<QList<Bill>> BillListAssembler::readInOrder(const BillDao& dao, const QList<qint64>& ids)
{
    DbResult<QList<Bill>> read = dao.listByIds(ids);
    if (!read)
        return DbError{read.error()};
    QHash<qint64, qsizetype> order;
    for (qsizetype i = 0; i < ids.size(); ++i)
        order.insert(ids.at(i), i);
    QList<Bill> found = std::move(read).value();
    std::sort(found.begin(), found.end(),
              [&order](const Bill& a, const Bill& b) { return order.value(a.id) < order.value(b.id); });
    return assemble(std::move(found));
}

} // namespace zv
