/*
 * Holds the shared screen values and announces their changes. Setters store before they emit, so a
 * slot calling the getter sees the new value, and a slot setting the same value again causes no
 * further signal.
 */
#include "core/app_state.h"

namespace zv {

AppState& AppState::instance()
{
    // Never destroyed: services may still read it while the process ends.
    static AppState* state = new AppState;
    return *state;
}

AppState::AppState(QObject* parent) : QObject(parent) {}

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

void AppState::setSyncState(const SyncState& state)
{
    if (m_syncState == state)
        return;
    m_syncState = state;
    Q_EMIT syncStateChanged(m_syncState);
}

} // namespace zv
