#pragma once

#include "core/sync_state.h"

#include <QDate>
#include <QObject>
#include <QString>

namespace zv {

/// The shared values of the screens, created before the first view and never
/// destroyed. Each value has one change signal; setters emit only when the
/// value really changed. Observers connect with themselves as context and
/// read the value once right after connecting. Services outside the view
/// tree (the synchroniser, the window set-up) read and change state here too.
class AppState final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppState)
    Q_PROPERTY(QString themeId READ themeId WRITE setThemeId NOTIFY themeIdChanged)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
    Q_PROPERTY(QDate homeMonth READ homeMonth WRITE setHomeMonth NOTIFY homeMonthChanged)
    Q_PROPERTY(
        QString selectedNavKey READ selectedNavKey WRITE setSelectedNavKey NOTIFY selectedNavKeyChanged)
    Q_PROPERTY(zv::SyncState syncState READ syncState WRITE setSyncState NOTIFY syncStateChanged)
    Q_PROPERTY(qint64 homeBudgetRefresh READ homeBudgetRefresh NOTIFY homeBudgetRefreshChanged)
    Q_PROPERTY(int statRefresh READ statRefresh NOTIFY statRefreshChanged)

public:
    /// The process-wide instance, made on first use.
    static AppState& instance();

    /// A separate state (tests); the application uses instance().
    explicit AppState(QObject* parent = nullptr);

    /// The empty text follows the system, "white" is light, "dblack" dark.
    QString themeId() const { return m_themeId; }
    void setThemeId(const QString& id);

    /// The chosen language code ("en", "zh"); empty for none chosen.
    QString language() const { return m_language; }
    void setLanguage(const QString& language);

    /// The month the home views show, as its first day; invalid until set.
    QDate homeMonth() const { return m_homeMonth; }
    /// Any day of the month; stored as the month's first day.
    void setHomeMonth(const QDate& month);

    /// The selected navigation key of the left navigation, "bills" at start.
    QString selectedNavKey() const { return m_selectedNavKey; }
    void setSelectedNavKey(const QString& key);

    SyncState syncState() const { return m_syncState; }
    void setSyncState(const SyncState& state);

    /// Reload trigger of the home budget card; starts at the epoch
    /// milliseconds of its creation.
    qint64 homeBudgetRefresh() const { return m_homeBudgetRefresh; }
    /// Adds 1, which makes the home budget card reload.
    void bumpHomeBudgetRefresh();
    /// Starts again from now (the home month or the budget switch changed).
    void resetHomeBudgetRefresh();

    /// Reload trigger of the statistics page; starts at 0.
    int statRefresh() const { return m_statRefresh; }
    void bumpStatRefresh();

Q_SIGNALS:
    void themeIdChanged(const QString& themeId);
    void languageChanged(const QString& language);
    void homeMonthChanged(const QDate& month);
    void selectedNavKeyChanged(const QString& key);
    void syncStateChanged(const zv::SyncState& state);
    void homeBudgetRefreshChanged(qint64 value);
    void statRefreshChanged(int value);

private:
    QString m_themeId;
    QString m_language;
    QDate m_homeMonth;
    QString m_selectedNavKey;
    SyncState m_syncState;
    qint64 m_homeBudgetRefresh = 0;
    int m_statRefresh = 0;
};

} // namespace zv
