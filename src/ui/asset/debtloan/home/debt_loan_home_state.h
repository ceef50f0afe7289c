#pragma once

#include "model/asset_stat.h"
#include "ui/asset/debtloan/home/debt_loan_home_presenter_impl.h"
#include "ui/asset/debtloan/home/debt_loan_home_view.h"

#include <QCoroTask>
#include <QObject>

namespace zv {

/// The logic of the debt and loan home of one kind (51 debts, 52 loans) and
/// status (0 open, 1 finished): the listed accounts and their totals in an
/// `AssetStat`, and when they are read again. "asset.submit", "asset.delete"
/// and "asset.detail_change_single" with a debt or loan, and
/// "asset.refresh_debt_local" with this kind, refresh it from the table
/// (and the server when due); a pull asks the server at once.
class DebtLoanHomeState final : public QObject, public DebtLoanHomeView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DebtLoanHomeState)

public:
    DebtLoanHomeState(int stype, int status, QObject* parent = nullptr);
    ~DebtLoanHomeState() override;

    int stype() const { return m_stype; }
    int status() const { return m_status; }
    bool isDebt() const { return m_stype == Asset::kSTypeDebt; }
    bool isFinishedList() const { return m_status == Asset::kStatusFinished; }
    /// "Finished Debt/Loan", else "Debt Management" or "Loan Management".
    QString title() const;

    const AssetStat& assetStat() const { return m_stat; }
    DebtLoanHomePresenterImpl& presenter() { return m_presenter; }
    /// Set by a pull, cleared by an automatic refresh.
    bool isForced() const { return m_force; }
    /// How many lists were shown (tests).
    int updateCount() const { return m_updates; }

    /// An automatic refresh: the table first, the server when due.
    QCoro::Task<void> autoRefresh();
    /// The pull: the server at once.
    QCoro::Task<void> refreshByUser();

    void updateList(const QList<Asset>& list) override;

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> doRefresh();
    void onBroadcast(const QVariant& value);

    int m_stype;
    int m_status;
    bool m_force = false;
    int m_updates = 0;
    AssetStat m_stat;
    DebtLoanHomePresenterImpl m_presenter;
};

} // namespace zv
