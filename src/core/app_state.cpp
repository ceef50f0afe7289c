#include "core/app_state.h"

#include "core/clock.h"

namespace zv {

AppState& AppState::instance()
{
    // Never destroyed: services may still read it while the process ends.
    static AppState* state = new AppState;
    return *state;
}

AppState::AppState(QObject* parent)
    : QObject(parent), m_selectedNavKey(QStringLiteral("bills")),
      m_homeBudgetRefresh(Clock::instance().nowMs())
{
}

void AppState::setThemeId(const QString& id)
{
    if (m_themeId == id)
        return;
    m_themeId = id;
    Q_EMIT themeIdChanged(m_themeId);
}

void AppState::setLanguage(const QString& language)
{
    if (m_language == language)
        return;
    m_language = language;
    Q_EMIT languageChanged(m_language);
}

void AppState::setHomeMonth(const QDate& month)
{
    const QDate first = month.isValid() ? QDate(month.year(), month.month(), 1) : QDate();
    if (m_homeMonth == first)
        return;
    m_homeMonth = first;
    Q_EMIT homeMonthChanged(m_homeMonth);
}

void AppState::setSelectedNavKey(const QString& key)
{
    if (m_selectedNavKey == key)
        return;
    m_selectedNavKey = key;
    Q_EMIT selectedNavKeyChanged(m_selectedNavKey);
}

void AppState::setSyncState(const SyncState& state)
{
    if (m_syncState == state)
        return;
    m_syncState = state;
    Q_EMIT syncStateChanged(m_syncState);
}

void AppState::bumpHomeBudgetRefresh()
{
    ++m_homeBudgetRefresh;
    Q_EMIT homeBudgetRefreshChanged(m_homeBudgetRefresh);
}

void AppState::resetHomeBudgetRefresh()
{
    const qint64 now = Clock::instance().nowMs();
    if (now == m_homeBudgetRefresh)
        return;
    m_homeBudgetRefresh = now;
    Q_EMIT homeBudgetRefreshChanged(m_homeBudgetRefresh);
}

void AppState::bumpStatRefresh()
{
    ++m_statRefresh;
    Q_EMIT statRefreshChanged(m_statRefresh);
}

} // namespace zv
