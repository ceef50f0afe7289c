#pragma once

#include "model/asset.h"
#include "model/asset_snapshot.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPair>

namespace zv {

/// What the balance history page shows and does, apart from drawing: one
/// asset's month-end balances over a window of years, and adjust mode, in
/// which typed months carry forward over the computed months after them
/// until they are saved to the server, reset or cancelled.
///
/// Loads run after the current event (so the busy indicator shows first) and
/// are numbered: a load for an older window that finishes late is dropped.
/// A failed load leaves the history unloaded. Save and reset are server
/// calls: while one runs the other and a second tap do nothing; a refused
/// call leaves adjust mode on with the typed values.
class AssetLineState final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssetLineState)

public:
    /// The per-user flag that keeps "Click to view" under the earliest month.
    static inline const QString kClickHintKey = QStringLiteral("asset_line_click");
    static inline const QString kRefreshEvent = QStringLiteral("asset_trend.refresh");

    explicit AssetLineState(Asset asset, QObject* parent = nullptr);

    const Asset& asset() const { return m_asset; }
    /// (first year, last year); the five years up to this year at first.
    QPair<int, int> range() const { return m_range; }
    /// Ascending by month, the live month last.
    const QList<AssetSnapshot>& history() const { return m_history; }
    bool isLoaded() const { return m_loaded; }
    bool isLoading() const { return m_loading; }
    bool adjusting() const { return m_adjusting; }
    bool saving() const { return m_saving; }
    bool resetting() const { return m_resetting; }
    bool changed() const { return m_changed; }
    bool newestFirst() const { return m_newestFirst; }
    bool showClickHint() const { return m_showClickHint; }

    /// Reads the history of the current window (after the current event).
    void load();
    /// A new window of years; reloads.
    void setRange(int firstYear, int lastYear);
    void toggleOrder();
    /// The first tap on a month's discrepancy turns the hint off for good.
    void hideClickHint();

    void startAdjust();
    /// The amount typed for the month at `index`: nothing when the month
    /// already shows it (or for the live month or outside adjust mode);
    /// otherwise the month shows it as an edited month and the computed
    /// months after it follow. True when something changed.
    bool adjustValue(int index, double amount);
    /// Leaves adjust mode: every typed value goes and each month is again
    /// stored or computed as it was when adjust mode began.
    void cancelAdjust();

    /// The months to send on save: the typed ones, each at its typed value.
    QList<AssetSnapshot> adjustedSnapshots() const;
    /// The data ids to send on reset: stored months and typed ones.
    QStringList resetDataIds() const;

    /// Sends the typed months; on success stores the server's copy of this
    /// user's months, announces "asset_trend.refresh" and leaves adjust mode.
    QCoro::Task<void> save();
    /// Asks the server to drop the stored and typed months shown; on success
    /// deletes them locally, reloads, announces and leaves adjust mode.
    QCoro::Task<void> reset();

Q_SIGNALS:
    /// Flags or range changed.
    void stateChanged();
    /// The months or their shown values changed.
    void historyChanged();

private:
    void runLoad(quint64 sequence);
    void setFlag(bool& flag, bool value);
    void carryForward(int from);

    Asset m_asset;
    QPair<int, int> m_range;
    QList<AssetSnapshot> m_history;
    /// Each month's `isComputed` when adjust mode began.
    QList<bool> m_computedAtStart;
    quint64 m_loadSequence = 0;
    bool m_loaded = false;
    bool m_loading = false;
    bool m_adjusting = false;
    bool m_saving = false;
    bool m_resetting = false;
    bool m_changed = false;
    bool m_newestFirst = false;
    bool m_showClickHint = true;
};

} // namespace zv
