#pragma once

#include "model/asset.h"
#include "model/asset_stat.h"
#include "model/balance_sheet.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <optional>

namespace zv {

/// The logic of the asset list: the signed-in user's shown assets grouped
/// in an `AssetStat`, the month's balance sheet made from them, and when
/// they are read again (the local table, or the server's `asset/list`).
///
/// Refreshes may overlap; each server request carries a number, and a reply
/// older than one already shown is dropped unread, so an early slow reply
/// never replaces a newer list. Rates are fetched after a fill when they
/// cannot convert yet or several currencies are shown; a conversion that
/// returns after the list moved on applies the fresh stored rates to the
/// list then shown instead of its own map.
class AssetListState final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssetListState)

public:
    /// Back from the background after more than this asks the server again.
    static constexpr qint64 kResumeRefreshMs = 3600LL * 1000;

    /// Subscribes the list's events for the state's lifetime.
    explicit AssetListState(QObject* parent = nullptr);
    ~AssetListState() override;

    const AssetStat& assetStat() const { return m_stat; }
    const BalanceSheet& balanceSheet() const { return m_sheet; }
    /// Whether a refresh is running (the refresh button spins meanwhile).
    bool isRefreshing() const { return m_running > 0; }
    /// Whether the balance-sheet entry is shown (the user's switch).
    bool balanceSheetOn() const { return m_balanceSheetOn; }

    /// The main refresh: signed out an empty list; not forced the local
    /// table; forced the server (after the local table when nothing is
    /// shown yet). Server failures change nothing and say nothing.
    QCoro::Task<void> doRefresh(bool force);
    /// Reads the local table and regroups.
    void refreshLocal();
    /// Collapses or expands a group, remembered for the user.
    void toggleGroup(int headerIndex);
    /// The application came back after `awayMs` in the background.
    void onResume(qint64 awayMs);
    /// Hides a shown asset (or shows a hidden one): stored locally and the
    /// lists told at once, then the server told without waiting; its answer
    /// changes nothing here. False, and nothing sent, when the local write
    /// fails.
    static bool hideAsset(Asset asset);

Q_SIGNALS:
    /// The rows or totals changed: the view rebuilds.
    void changed();
    void refreshingChanged(bool running);

private:
    void updateList(const QList<Asset>& list, const CurrencyConvertor::PriceMap& prices);
    void makeSheet();
    QCoro::Task<void> convert(CurrencyConvertor::PriceMap prices, quint64 listVersion);
    void beginRefresh();
    void endRefresh();

    AssetStat m_stat;
    BalanceSheet m_sheet{0};
    QList<Asset> m_list;
    bool m_balanceSheetOn = false;
    int m_running = 0;
    quint64 m_listVersion = 0;
    quint64 m_nextRequest = 0;
    quint64 m_shownRequest = 0;
};

} // namespace zv
