/*
 * Reads one item's bills from the local database and groups them for display. load chains the two
 * steps: readBills picks the query by the item's kind, then group chooses the list class by the
 * period and fills it. A failed read ends the chain and its error is passed on.
 */
#include "ui/statistics/single/single_stat_loader.h"

#include "core/core_hooks.h"
#include "db/bill_dao.h"
#include "model/billlist/range_bill_list_day.h"
#include "model/billlist/range_bill_list_month.h"
#include "model/book_config.h"
#include "model/filter/book_filter.h"

namespace zv {

namespace {

QString signedInUser()
{
    // The hook may be unset, in which case the user id is empty.
    return CoreHooks::userId ? CoreHooks::userId() : QString();
}

} // namespace

DbResult<QList<Bill>> SingleStatLoader::readBills(const SingleStatItem& item, const DateFilter& date)
{
    const BillDao dao;
    switch (item.kind) {
    case SingleStatItem::Kind::Category: {
        const Category& c = item.category;
        return dao.listByCategory(c.userid.value_or(QString()), c.bookId.value_or(-1), c.id.value_or(-1),
                                  date, std::nullopt, true);
    }
    case SingleStatItem::Kind::Member: {
        const BookFilter books(Book(item.member.bookid, QString()));
        return dao.listByMember(signedInUser(), item.member.id, date, books);
    }
    case SingleStatItem::Kind::Asset: {
        // This query takes a start and an end instead of a DateFilter, so the period is resolved
        // first.
        const auto [start, end] = BookConfig::getTimeRangeByDateFilter(date, std::nullopt);
        return dao.listByAsset(signedInUser(), item.asset.assetId, start, end);
    }
    }
    return QList<Bill>();
}

std::shared_ptr<AbsRangeBillList> SingleStatLoader::group(const DateFilter& date, QList<Bill> bills)
{
    std::shared_ptr<AbsRangeBillList> list;
    // SingleStatFigures recognises a day-grouped list by this class and divides by days or months
    // accordingly, so the choice here also sets the unit of the averages.
    if (date.isMonthFilter())
        list = std::make_shared<RangeBillListDay>(false);
    else
        list = std::make_shared<RangeBillListMonth>();
    list->refresh(std::move(bills));
    return list;
}

DbResult<std::shared_ptr<AbsRangeBillList>> SingleStatLoader::load(const SingleStatItem& item,
                                                                   const DateFilter& date)
{
    DbResult<QList<Bill>> bills = readBills(item, date);
    if (!bills)
        return DbError{bills.error()};
    return group(date, std::move(bills).value());
}

} // namespace zv
