/*
 * Builds the recurring-bill requests: each method sets path and user, adds its own fields and a
 * parser, and posts. Calls that must bring back a record go through RequiredRecord, the others
 * return the plain result.
 */
#include "net/api/repeat_task_api.h"

#include "net/api/json_text.h"
#include "net/api/required_record.h"
#include "net/common_request.h"
#include "net/parser/empty_parser.h"
#include "net/parser/plan_parsers.h"

namespace zv {

namespace {

const QString kCtrl = QStringLiteral("repeat_task");

} // namespace

QCoro::Task<APIResult> RepeatTaskAPI::list(const QString& userId, const SortFilter& sort) const
{
    CommonRequest r;
    r.path(kCtrl, QStringLiteral("list")).userId(userId).pageIndex();
    // The sort text is built here, before the post, so the request does not need `sort`
    // afterwards.
    r.param(QStringLiteral("flts"), SortFilter::buildFilterParams({&sort}));
    r.parser = std::make_shared<RepeatTaskListParser>();
    return r.post();
}

QCoro::Task<APIResult> RepeatTaskAPI::submit(const QString& userId, const QJsonObject& taskJson) const
{
    CommonRequest r;
    r.path(kCtrl, QStringLiteral("submit")).userId(userId).value(jsonText(taskJson));
    r.parser = std::make_shared<RepeatTaskSubmitParser>();
    // The text names the missing record in the toast shown when a success brings none.
    return RequiredRecord::post(r, QStringLiteral("recurring bill reply"));
}

QCoro::Task<APIResult> RepeatTaskAPI::toggle(const QString& userId, qint64 taskId) const
{
    CommonRequest r;
    // The request names the template by id and carries no wanted state.
    r.path(kCtrl, QStringLiteral("toggle")).userId(userId).dataId(taskId);
    // Uses the same parser and guard as submit, so callers can handle both replies alike.
    r.parser = std::make_shared<RepeatTaskSubmitParser>();
    return RequiredRecord::post(r, QStringLiteral("recurring bill reply"));
}

QCoro::Task<APIResult> RepeatTaskAPI::deleteTask(const QString& userId, qint64 taskId) const
{
    CommonRequest r;
    r.path(kCtrl, QStringLiteral("delete")).userId(userId).dataId(taskId);
    r.parser = std::make_shared<EmptyParser>();
    // Posted without the record guard, because a delete has no record to bring back.
    return r.post();
}

} // namespace zv
