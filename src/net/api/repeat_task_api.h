#pragma once

#include "model/filter/sort_filter.h"
#include "net/api_result.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

namespace zv {

/// Server calls of the "repeat_task" controller: the user's recurring-bill
/// templates, which the server keeps and whose bills it creates. Stateless.
class RepeatTaskAPI final
{
public:
    /// `repeat_task/list`: "page" always 0 and "flts" the sort text. `QList<RepeatTask>`.
    QCoro::Task<APIResult> list(const QString& userId, const SortFilter& sort) const;
    /// `repeat_task/submit`: "v" the template's JSON form. A `RepeatTaskSubmitBean`;
    /// a success reply without data is a failure (code -1).
    QCoro::Task<APIResult> submit(const QString& userId, const QJsonObject& taskJson) const;
    /// `repeat_task/toggle`: pauses or resumes. A `RepeatTaskSubmitBean`, as `submit`.
    QCoro::Task<APIResult> toggle(const QString& userId, qint64 taskId) const;
    /// `repeat_task/delete`: no data.
    QCoro::Task<APIResult> deleteTask(const QString& userId, qint64 taskId) const;
};

} // namespace zv
