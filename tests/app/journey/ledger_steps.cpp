#include "ledger_steps.h"

#include "book_steps.h"
#include "device_steps.h"

#include "core/core_hooks.h"
#include "db/bill_dao.h"
#include "db/book_dao.h"
#include "model/billlist/bill_list_totals.h"
#include "model/filter/book_filter.h"
#include "model/filter/date_filter.h"
#include "model/stat/stat_set.h"
#include "net/sync/data_syncer_v2.h"
#include "ui/bill/bill_handler.h"
#include "ui/book/detail/book_detail_state.h"

#include <QCoroTask>
#include <QDate>
#include <QTest>

namespace zv::test {

// A book's spending and income of this year as the statistics count them:
// refunds and reimbursements taken off the bills they belong to.
QJsonObject LedgerSteps::totals(const QJsonObject& step)
{
    const BookFilter books(BookSteps::deviceBook(step.value(QStringLiteral("book")).toInteger()));
    const DbResult<QList<Bill>> bills =
        BillDao().listByTime(BookSteps::signedInUser(), books, DateFilter::newYearFilter(QDate::currentDate().year()));
    if (!bills.ok())
        throw StepFailed(bills.error());
    StatSet total;
    StatSet group;
    for (const Bill& b : bills.value())
        BillListTotals::add(b, group, &total, nullptr, -1, std::nullopt);
    return {{"spend", total.totalSpend()}, {"income", total.totalIncome()}, {"count", bills.value().size()}};
}

// The bill preview's delete, confirmed, and the push it asks for.
QJsonObject LedgerSteps::deleteBill(QWidget* context, const QJsonObject& step)
{
    const qint64 id = step.value(QStringLiteral("id")).toString().toLongLong();
    const DbResult<std::optional<Bill>> found = BillDao().findById(id);
    if (!found.ok() || !found.value())
        throw StepFailed(QStringLiteral("no bill %1 on the device").arg(id));
    bool pushed = false;
    BillHandler::requestPush = [&pushed] { pushed = true; };
    const bool deleted = BillHandler::deleteBill(context, *found.value());
    BillHandler::requestPush = nullptr;
    if (!deleted)
        throw StepFailed(QStringLiteral("the bill was not deleted"));
    return {{"push_asked", pushed}};
}

// A member's own row on the book's page: "Quit", confirmed.
QJsonObject LedgerSteps::leaveBook(const QJsonObject& step)
{
    BookDetailState page(BookSteps::deviceBook(step.value(QStringLiteral("book")).toInteger()));
    if (!QCoro::waitFor(page.doQuitBook(BookDetailState::me())))
        throw StepFailed(QStringLiteral("the book was not left"));
    return {};
}

} // namespace zv::test
