#pragma once

#include "core/sync_state.h"

#include <QObject>
#include <QString>

namespace zv {

/// The shared values of the screens, created before the first view and never
/// destroyed. Each value has one change signal; setters emit only when the
/// value really changed. Observers connect with themselves as context and
/// read the value once right after connecting. Services outside the view
/// tree (the synchroniser, the window set-up) read and change state here too.
/// The home views keep their own shared values in HomeState.
class AppState final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppState)
    Q_PROPERTY(QString themeId READ themeId WRITE setThemeId NOTIFY themeIdChanged)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
    Q_PROPERTY(zv::SyncState syncState READ syncState WRITE setSyncState NOTIFY syncStateChanged)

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

    SyncState syncState() const { return m_syncState; }
    void setSyncState(const SyncState& state);

Q_SIGNALS:
    void themeIdChanged(const QString& themeId);
    void languageChanged(const QString& language);
    void syncStateChanged(const zv::SyncState& state);

private:
    QString m_themeId;
    QString m_language;
    SyncState m_syncState;
};

} // namespace zv
