#pragma once

#include "model/asset.h"
#include "model/asset_stat.h"

#include <QCoroTask>
#include <QObject>

namespace zv {

/// The logic of the hidden assets page: the user's hidden assets (status 2)
/// grouped without stored group states, read from the local table and from
/// the server at most every 12 hours, unless the user asks or nothing is
/// stored. The stamp is renewed only after the server's list was stored.
class HideAssetListState final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HideAssetListState)

public:
    static constexpr int kListStatus = Asset::kStatusHidden;
    static constexpr qint64 kRefreshIntervalMs = 12LL * 3600 * 1000;

    /// Subscribes "asset.refresh_local" and "asset.submit" for its lifetime.
    explicit HideAssetListState(QObject* parent = nullptr);
    ~HideAssetListState() override;

    const AssetStat& assetStat() const { return m_stat; }
    bool isRefreshing() const { return m_running > 0; }

    /// The per-user stamp key: "time_last_refresh_asset_2".
    static QString refreshTimeKey();

    /// A refresh that asks the server only when due.
    QCoro::Task<void> autoRefresh() { return refresh(false); }
    /// The user's refresh: always asks the server.
    QCoro::Task<void> refresh(bool force);
    /// Collapses or expands a group for this page only.
    void toggleGroup(int headerIndex);

Q_SIGNALS:
    void changed();
    void refreshingChanged(bool running);

private:
    void updateList(const QList<Asset>& list);

    AssetStat m_stat;
    int m_running = 0;
    quint64 m_nextRequest = 0;
    quint64 m_shownRequest = 0;
};

} // namespace zv
