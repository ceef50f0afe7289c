/*
 * Reads the log entries for the chosen tag and derives the tag list from them. Each load replaces
 * the whole result before it emits changed, so listeners never see old and new data mixed.
 */
#include "ui/userlog/user_log_state.h"

#include "core/core_hooks.h"
#include "db/user_log_dao.h"

#include <QDebug>

namespace zv {

UserLogState::UserLogState(QObject* parent) : QObject(parent) {}

void UserLogState::selectTag(const std::optional<QString>& tag)
{
    // An empty tag counts as no tag.
    m_tag = tag && !tag->isEmpty() ? tag : std::nullopt;
    load();
}

void UserLogState::load()
{
    const DbResult<QList<UserLog>> read = UserLogDao().listRecent(CoreHooks::userId(), m_tag);
    m_loaded = true;
    m_logs.clear();
    m_tags.clear();
    // A failed read leaves both lists empty.
    m_error = !read;
    if (!read) {
        qWarning().noquote() << "user log:" << read.error();
    } else {
        m_logs = read.value();
        for (const UserLog& log : m_logs) {
            if (log.tag && !log.tag->isEmpty() && !m_tags.contains(*log.tag))
                m_tags << *log.tag;
        }
    }
    Q_EMIT changed();
}

} // namespace zv
