#pragma once

#include "model/user_log.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <optional>

namespace zv {

/// The user-log page's data: the chosen tag (none at first) and the newest
/// entries of the signed-in user under it, with the tags met among them in
/// order of first appearance.
class UserLogState final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UserLogState)

public:
    explicit UserLogState(QObject* parent = nullptr);

    const std::optional<QString>& selectedTag() const { return m_tag; }
    /// Chooses a tag (none: all) and loads again.
    void selectTag(const std::optional<QString>& tag);
    void load();

    bool isLoaded() const { return m_loaded; }
    bool hasError() const { return m_error; }
    const QList<UserLog>& logs() const { return m_logs; }
    const QStringList& tags() const { return m_tags; }

Q_SIGNALS:
    void changed();

private:
    std::optional<QString> m_tag;
    bool m_loaded = false;
    bool m_error = false;
    QList<UserLog> m_logs;
    QStringList m_tags;
};

} // namespace zv
