#include "ui/home/frames/home_page_data_loader.h"

#include "db/bill_dao.h"
#include "db/db_provider.h"
#include "db/month_reading.h"
#include "db/write_record.h"
#include "model/billlist/home_page_data_list.h"
#include "model/home/home_state.h"
#include "net/account_manager.h"
#include "net/book_manager.h"

#include <QDebug>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace zv {

namespace {

/// The reading the shown home data was built from, with the last write,
/// when that write followed right on the reading and nothing came after it.
struct Followed
{
    std::shared_ptr<const MonthReading> reading;
    WriteRecord write;
};

bool sameBills(const QList<std::shared_ptr<Bill>>& a, const QList<std::shared_ptr<Bill>>& b)
{
    return a.size() == b.size() && std::equal(a.cbegin(), a.cend(), b.cbegin());
}

bool stillAt(const StatementCache::ContentStamp& stamp)
{
    return DBProvider::db().statements().contentStamp() == stamp;
}

std::optional<Followed> followedWrite(const HomeState& state, const QString& userId, const Book& book,
                                      const DateFilter& filter)
{
    const std::optional<WriteRecord> write = WriteRecord::last();
    if (!write || !write->whole || !stillAt(write->after))
        return std::nullopt;
    std::shared_ptr<const MonthReading> reading = MonthReading::last();
    if (!reading || !reading->isListingOf(userId, book, filter) || reading->stamp() != write->before)
        return std::nullopt;
    const std::shared_ptr<const HomePageDataList> data = state.homeData();
    if (!data || !data->list || !HomePageDataLoader::samePeriod(data->filter, filter) ||
        !sameBills(data->list->bills, reading->bills()))
        return std::nullopt;
    return Followed{std::move(reading), *write};
}

QList<qint64> subBillIds(const Bill& bill)
{
    if (!bill.extra)
        return {};
    return bill.extra->getRefundBillIds() + bill.extra->getBaoxiaoEDBillIds();
}

/// Whether the listed bills take the bills `ids` as they are, with no
/// refund or reimbursement link to or from them: a bill's sub-bills are
/// completed from the list around it.
bool standAlone(const QList<std::shared_ptr<Bill>>& listed, const QSet<qint64>& ids,
                const QList<std::shared_ptr<Bill>>& read)
{
    for (const auto& bill : read) {
        if (bill->type == Bill::kRefund || bill->type == Bill::kBaoxiaoRecord || !subBillIds(*bill).isEmpty())
            return false;
    }
    for (const auto& bill : listed) {
        const bool isOne = ids.contains(bill->id);
        if (isOne && (bill->type == Bill::kRefund || bill->type == Bill::kBaoxiaoRecord))
            return false;
        for (qint64 sub : subBillIds(*bill)) {
            if (isOne || ids.contains(sub))
                return false;
        }
    }
    return true;
}

/// Whether two readings of one bill row give the same bill.
bool sameBill(const Bill& a, const Bill& b)
{
    const auto categoryOf = [](const Bill& x) {
        return x.category ? x.category->id : std::optional<qint64>();
    };
    return a.toDbJson() == b.toDbJson() && categoryOf(a) == categoryOf(b) &&
           bool(a.parentCategory) == bool(b.parentCategory) &&
           a.refundBills.has_value() == b.refundBills.has_value() &&
           a.baoxiaoBills.has_value() == b.baoxiaoBills.has_value();
}

void publish(const Followed& followed, QList<std::shared_ptr<Bill>> bills)
{
    MonthReading::setLast(std::make_shared<const MonthReading>(
        followed.reading->following(std::move(bills), followed.write.after)));
}

/// Puts the saved bill's row into the followed reading; false when the
/// month must be read whole instead.
bool insertSaved(HomeState& state, const DateFilter& filter, const QString& userId, const Book& book,
                 const Followed& followed, qint64 id)
{
    DbResult<QList<std::shared_ptr<Bill>>> read = BillDao().listSharedByMonth(userId, book, filter, {id});
    // The reading itself notices what another program committed meanwhile.
    if (!read || !stillAt(followed.write.after))
        return false;
    QList<std::shared_ptr<Bill>> bills = followed.reading->bills();
    if (read.value().isEmpty()) {
        // Another month's or book's bill: the month is as it was.
        publish(followed, std::move(bills));
        return true;
    }
    const std::shared_ptr<Bill> added = read.value().first();
    if (!standAlone(bills, {id}, read.value()))
        return false;
    // The listing's order is time, then pack and id, newest first: a bill
    // of a second no other bill has goes before the first older one.
    for (const auto& bill : std::as_const(bills)) {
        if (bill->time == added->time || bill->id == id)
            return false;
    }
    const auto at = std::find_if(bills.cbegin(), bills.cend(),
                                 [&added](const std::shared_ptr<Bill>& b) { return b->time < added->time; });
    bills.insert(at - bills.cbegin(), added);
    auto list = std::make_shared<HomePageDataList>(filter);
    list->refreshShared(QList(bills), filter);
    publish(followed, std::move(bills));
    state.setHomeData(std::move(list));
    return true;
}

} // namespace

bool HomePageDataLoader::samePeriod(const DateFilter& a, const DateFilter& b)
{
    return a.year == b.year && a.month == b.month && a.start == b.start && a.end == b.end;
}

bool HomePageDataLoader::loadData(HomeState& state, const DateFilter& filter)
{
    auto list = std::make_shared<HomePageDataList>(filter);
    const QString userId = AccountManager::instance().userId();
    DbResult<MonthReading> read = MonthReading::read(userId, BookManager::instance().currentBook(), filter);
    if (!read) {
        qWarning() << "home month not loaded:" << read.error();
        return false;
    }
    // The read may finish after the user moved to another month.
    if (!samePeriod(filter, state.homeMonth()))
        return false;
    list->refreshShared(QList(read.value().bills()), filter);
    // The budget card reads the same month right after: it takes these
    // bills while nothing changed.
    MonthReading::setLast(std::make_shared<const MonthReading>(std::move(read).value()));
    state.setHomeData(std::move(list));
    return true;
}

bool HomePageDataLoader::loadAfterSave(HomeState& state, const DateFilter& filter, const Bill& saved)
{
    const QString userId = AccountManager::instance().userId();
    const Book& book = BookManager::instance().currentBook();
    if (samePeriod(filter, state.homeMonth())) {
        const std::optional<Followed> followed = followedWrite(state, userId, book, filter);
        if (followed && followed->write.inserted == QList<qint64>{saved.id} &&
            followed->write.updated.isEmpty() && followed->write.deleted.isEmpty() &&
            insertSaved(state, filter, userId, book, *followed, saved.id))
            return true;
    }
    return loadData(state, filter);
}

void HomePageDataLoader::followMarks(HomeState& state, const QList<qint64>& marked)
{
    const QString userId = AccountManager::instance().userId();
    const Book& book = BookManager::instance().currentBook();
    const DateFilter filter = state.homeMonth();
    const std::optional<Followed> followed = followedWrite(state, userId, book, filter);
    if (!followed || !followed->write.inserted.isEmpty() || !followed->write.deleted.isEmpty())
        return;
    const QSet<qint64> ids(marked.cbegin(), marked.cend());
    if (ids.isEmpty() ||
        QSet<qint64>(followed->write.updated.cbegin(), followed->write.updated.cend()) != ids)
        return;
    const QList<std::shared_ptr<Bill>>& bills = followed->reading->bills();
    QHash<qint64, std::shared_ptr<Bill>> listed;
    for (const auto& bill : bills) {
        if (ids.contains(bill->id))
            listed.insert(bill->id, bill);
    }
    const DbResult<QList<std::shared_ptr<Bill>>> read =
        BillDao().listSharedByMonth(userId, book, filter, QList<qint64>(ids.cbegin(), ids.cend()));
    if (!read || !stillAt(followed->write.after) || read.value().size() != listed.size() ||
        !standAlone(bills, ids, read.value()))
        return;
    for (const auto& bill : read.value()) {
        const std::shared_ptr<Bill> held = listed.value(bill->id);
        if (!held || !sameBill(*bill, *held))
            return;
    }
    publish(*followed, bills);
}

} // namespace zv
