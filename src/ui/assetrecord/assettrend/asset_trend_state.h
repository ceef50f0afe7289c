#pragma once

#include "model/balance_sheet.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <optional>

namespace zv {

/// What the asset trend page shows and does, apart from drawing: the
/// balance sheets of the chosen year (newest first, the live sheet the page
/// was opened with last of all in the current year), the loading state the
/// chart card and the year switch read, and the download of the user's
/// adjusted months.
///
/// A database load runs after the current event, so the busy state is drawn
/// first; a load for a year that is no longer chosen when it runs is
/// dropped. A download that the server refuses leaves the list and the
/// local months as they are and the stamp unrenewed, so the next opening
/// asks again.
class AssetTrendState final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssetTrendState)

public:
    /// Per-user stamp (epoch ms) of the last download of the adjusted months.
    static inline const QString kRefreshStampKey = QStringLiteral("asset_snap_ref");
    /// Per-user flag: the hint about debts without an end date was acknowledged.
    static inline const QString kTipsKey = QStringLiteral("asset_trend_tipsv4_3");
    static constexpr qint64 kRefreshIntervalMs = 7'200'000;
    static constexpr qint64 kPeakRefreshIntervalMs = 21'600'000;

    explicit AssetTrendState(std::optional<BalanceSheet> liveSheet, QObject* parent = nullptr);

    int year() const { return m_year; }
    /// Newest first.
    const QList<BalanceSheet>& sheets() const { return m_sheets; }
    bool isLoading() const { return m_loading; }
    /// Whether the refresh button spins: a database load or a download runs.
    bool isRefreshing() const { return m_spinners > 0; }
    bool debtWithoutEndDate() const { return m_debtWithoutEndDate; }
    /// Whether the hint card shows.
    bool showsTips() const;
    /// The user acknowledged the hint: it stays away for good.
    void acknowledgeTips();

    /// Chooses another year and loads it from the database; refused (false)
    /// while a load runs, and for a year after the current one.
    bool setYear(int year);

    /// Loads the chosen year from the database; with the server check, then
    /// downloads the adjusted months when their stamp has expired.
    QCoro::Task<void> refreshFromDB(bool withServerCheck);
    /// Downloads the user's adjusted months; on success they replace the
    /// user's local ones and the year is loaded again.
    QCoro::Task<void> refreshFromAPI();

    /// The interval after which the adjusted months are downloaded again.
    static qint64 refreshInterval();

Q_SIGNALS:
    /// The sheets or the hint changed.
    void changed();
    void loadingChanged(bool loading);
    void refreshingChanged(bool refreshing);

private:
    void loadFromDB();
    void setLoading(bool loading);
    void startSpinner();
    void stopSpinner();

    std::optional<BalanceSheet> m_liveSheet;
    QList<BalanceSheet> m_sheets;
    int m_year = 0;
    quint64 m_loadSequence = 0;
    int m_spinners = 0;
    bool m_loading = false;
    bool m_debtWithoutEndDate = false;
};

} // namespace zv
