/*
 * Turns bus events and pulls into loads, and loaded lists into totals for the page. Both refresh
 * calls set the force flag and run doRefresh(); the presenter answers through updateList(),
 * possibly twice in one load: local rows, then the server's. Each answer ends in changed().
 */
#include "ui/asset/debtloan/home/debt_loan_home_state.h"

#include "core/event_bus.h"
#include "i18n/s.h"
#include "net/catcher/start_task.h"
#include "net/currency_rate_loader.h"

namespace zv {

// The presenter gets this object twice, as the guarded object and as the view.
DebtLoanHomeState::DebtLoanHomeState(int stype, int status, QObject* parent)
    : QObject(parent), m_stype(stype), m_status(status), m_presenter(stype, status, this, this)
{
    EventBus& bus = EventBus::eventBus();
    const auto broadcast = [this](const QVariant& value) { onBroadcast(value); };
    bus.addListener(QStringLiteral("asset.submit"), broadcast, this);
    bus.addListener(QStringLiteral("asset.delete"), broadcast, this);
    bus.addListener(
        QStringLiteral("asset.refresh_debt_local"),
        [this](const QVariant& value) {
            bool ok = false;
            const int stype = value.toInt(&ok);
            // A value that is not a number is ignored, so it cannot pass for kind 0.
            if (ok && stype == m_stype)
                startTask(autoRefresh());
        },
        this);
    bus.addListener(QStringLiteral("asset.detail_change_single"), broadcast, this);
}

DebtLoanHomeState::~DebtLoanHomeState()
{
    // The listeners capture this object, so they must leave the bus with it.
    EventBus::eventBus().removeOwner(this);
}

QString DebtLoanHomeState::title() const
{
    if (isFinishedList())
        return S::title_debtloan_finished();
    return isDebt() ? S::title_debt_list() : S::title_loan_list();
}

void DebtLoanHomeState::onBroadcast(const QVariant& value)
{
    if (!value.canConvert<Asset>())
        return;
    // Only the type is compared, not the kind: a changed loan also refreshes a page of debts.
    if (value.value<Asset>().type == Asset::kTypeDebtLoan)
        startTask(autoRefresh());
}

QCoro::Task<void> DebtLoanHomeState::autoRefresh()
{
    // The flag is handed on by value, so a later refresh does not alter a load already under way.
    m_force = false;
    auto task = doRefresh();
    co_await std::move(task);
}

QCoro::Task<void> DebtLoanHomeState::refreshByUser()
{
    m_force = true;
    auto task = doRefresh();
    co_await std::move(task);
}

QCoro::Task<void> DebtLoanHomeState::doRefresh()
{
    // Nothing of the state is touched after the wait: the presenter checks
    // its view itself.
    auto task = m_presenter.loadList(m_force, isDebt(), m_status);
    co_await std::move(task);
}

void DebtLoanHomeState::updateList(const QList<Asset>& list)
{
    ++m_updates;
    m_stat.setAssetList(list, isFinishedList() ? Asset::kStatusFinished : Asset::kStatusNormal, true, false,
                        CurrencyRateLoader::loadCurrencyMap(list), true, false);
    // Emitted last, since listeners read the new totals from assetStat().
    Q_EMIT changed();
}

} // namespace zv
