/*
 * Holds one month's sheet and loads it again in a coroutine on request. A full reload emits
 * changed() twice, first with the spinning row and then with the result.
 */
#include "ui/assetrecord/balancesheet/detail/balance_sheet_detail_state.h"

#include "core/clock.h"
#include "ui/assetrecord/assettrend/asset_trend_data_loader.h"

#include <QCoroTimer>
#include <QDateTime>
#include <QDebug>
#include <QPointer>

#include <chrono>

namespace zv {

BalanceSheetDetailState::BalanceSheetDetailState(DateFilter dateFilter, BalanceSheet sheet, QObject* parent)
    : QObject(parent), m_filter(std::move(dateFilter)), m_sheet(std::move(sheet))
{
}

QCoro::Task<void> BalanceSheetDetailState::reload(std::optional<qint64> assetId)
{
    QPointer<BalanceSheetDetailState> self(this);
    // Each call takes a new number, so an older reload that resumes later can tell it was
    // overtaken.
    const quint64 sequence = ++m_sequence;
    m_refreshing = assetId;
    Q_EMIT changed();
    // Lets the spinning row be drawn before the database work.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    // The object may be gone after the wait, so the pointer is tested before the member is read.
    if (!self || sequence != m_sequence)
        co_return;
    const DbResult<QList<BalanceSheet>> sheets = AssetTrendDataLoader().load(m_filter.year);
    bool found = false;
    if (sheets) {
        for (const BalanceSheet& s : sheets.value()) {
            const QDate d = QDateTime::fromSecsSinceEpoch(s.timeInSec).date();
            if (d.year() == m_filter.year && d.month() == m_filter.month) {
                m_sheet = s;
                found = true;
                break;
            }
        }
    } else {
        qWarning() << "balance sheet not reloaded:" << sheets.error();
    }
    // A failed load and a missing month both come here; a past month keeps its old sheet.
    if (!found) {
        const QDate today = Clock::instance().now().date();
        if (today.year() == m_filter.year && today.month() == m_filter.month)
            m_sheet = AssetTrendDataLoader::liveSheet();
    }
    // Must precede the signal, as the page reads the id while handling it.
    m_refreshing.reset();
    Q_EMIT changed();
}

} // namespace zv
