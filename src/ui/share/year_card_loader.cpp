/*
 * Gathers the data of one card from the signed-in user, the statistics handed in and the local
 * database. Bills are read only if the statistics lack them; the figures are then computed and the
 * instalment plans applied on top. A failed read ends the load with an error text instead of a
 * partly filled card. The object form runs this once from the event loop and reports the outcome
 * by signal.
 */
#include "ui/share/year_card_loader.h"

#include "db/bill_dao.h"
#include "db/installment_dao.h"
#include "model/filter/book_filter.h"
#include "model/filter/date_filter.h"
#include "net/account_manager.h"

#include <QDebug>
#include <QTimer>

namespace zv {

YearCardLoader::YearCardLoader(ShareCardParams params, QObject* parent)
    : QObject(parent), m_params(std::move(params))
{
}

YearCardLoader::Result YearCardLoader::load(const ShareCardParams& params)
{
    const std::optional<User>& user = AccountManager::instance().user();
    if (!user)
        return {std::nullopt, QStringLiteral("nobody is signed in")};
    // The statistics of a period come without their bills; the card's
    // per-bill figures read the year's bills of its ledgers and members.
    std::optional<TimeRangeStatistics> withBills;
    if (!params.statistics.bills) {
        BookFilter books;
        for (const qint64 id : params.bookIds)
            books.addBook(Book(id, user->id));
        BillTimeListOptions options;
        // No members means no filter, so everybody's bills count. The lambda holds its own copy of
        // the ids.
        if (!params.memberIds.isEmpty())
            options.filter = [ids = params.memberIds](const Bill& bill) { return ids.contains(bill.userid); };
        DbResult<QList<Bill>> bills =
            BillDao().listByTime(user->id, books, DateFilter::newYearFilter(params.year), std::nullopt, options);
        if (!bills.ok())
            return {std::nullopt, QStringLiteral("bills of the year: ") + bills.error()};
        // The params are const, so the bills go into a copy of the statistics.
        withBills = params.statistics;
        withBills->bills = std::move(bills).value();
    }
    YearCardConfig config =
        YearCardConfig::fromTimeRangeStat(params.year, withBills ? *withBills : params.statistics, *user);
    const DbResult<QList<Installment>> plans = InstallmentDao().listByYear(user->id, params.year);
    if (!plans.ok())
        return {std::nullopt, QStringLiteral("installment plans: ") + plans.error()};
    // Must follow the bill figures, because a plan replaces the largest expense only when it
    // exceeds it.
    config.applyInstallments(plans.value(), params.bookIds);
    return {std::move(config), QString()};
}

void YearCardLoader::start()
{
    QTimer::singleShot(0, this, &YearCardLoader::run);
}

void YearCardLoader::run()
{
    // A second start queues another run; this check makes it do nothing once the load has ended.
    if (m_state != State::Loading)
        return;
    Result result = load(m_params);
    if (result.config) {
        m_config = std::move(result.config);
        m_state = State::Done;
    } else {
        m_error = result.error;
        qWarning().noquote() << "share card: no card data:" << m_error;
        m_state = State::Failed;
    }
    // Sent last, so a receiver already finds the new state with its config or error.
    Q_EMIT stateChanged(m_state);
}

} // namespace zv
