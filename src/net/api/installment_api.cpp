/*
 * Builds the installment plan requests: listing with a sort order, submitting a plan and deleting
 * one. Submitting first turns the plan into JSON text with a fixed key order through submitText,
 * then sends that text as the value and demands a record in the reply. The other two post
 * directly.
 */
#include "net/api/installment_api.h"

#include "net/api/ordered_json_text.h"
#include "net/api/required_record.h"
#include "net/common_request.h"
#include "net/parser/empty_parser.h"
#include "net/parser/plan_parsers.h"

namespace zv {

namespace {

const QString kCtrl = QStringLiteral("installment");

} // namespace

QCoro::Task<APIResult> InstallmentAPI::list(const QString& userId, const SortFilter& sort) const
{
    CommonRequest r;
    r.path(kCtrl, QStringLiteral("list")).userId(userId);
    // The sort travels as the single entry of the filter list.
    r.param(QStringLiteral("flts"), SortFilter::buildFilterParams({&sort}));
    r.parser = std::make_shared<InstallmentListParser>();
    return r.post();
}

QString InstallmentAPI::submitText(const Installment& plan)
{
    // QJsonObject sorts its keys by name, so toJson() cannot carry this order; the lists spell it
    // out, with "id" before "assetid" although sorting would put it after.
    static const QStringList planKeys{
        QStringLiteral("id"),         QStringLiteral("name"),       QStringLiteral("userid"),
        QStringLiteral("assetid"),    QStringLiteral("type"),       QStringLiteral("starttime"),
        QStringLiteral("updatetime"), QStringLiteral("createtime"), QStringLiteral("totalcount"),
        QStringLiteral("count"),      QStringLiteral("totalmoney"), QStringLiteral("totalfee"),
        QStringLiteral("money"),      QStringLiteral("fee"),        QStringLiteral("status"),
        QStringLiteral("packid"),     QStringLiteral("incount"),    QStringLiteral("data")};
    static const QStringList dataKeys{QStringLiteral("cateid"),   QStringLiteral("remark"),
                                      QStringLiteral("images"),   QStringLiteral("feetype"),
                                      QStringLiteral("lefttype"), QStringLiteral("category"),
                                      QStringLiteral("asset"),    QStringLiteral("billflag")};
    // The map names the nested object that has an order of its own: dataKeys applies to what lies
    // under "data".
    return orderedJsonText(plan.toJson(), planKeys, {{QStringLiteral("data"), dataKeys}});
}

QCoro::Task<APIResult> InstallmentAPI::submit(const QString& userId, const Installment& plan) const
{
    CommonRequest r;
    r.path(kCtrl, QStringLiteral("submit")).userId(userId).value(submitText(plan));
    r.parser = std::make_shared<InstallmentSubmitParser>();
    return RequiredRecord::post(r, QStringLiteral("installment reply"));
}

QCoro::Task<APIResult> InstallmentAPI::deletePlan(const QString& userId, qint64 planId) const
{
    CommonRequest r;
    r.path(kCtrl, QStringLiteral("delete")).userId(userId).dataId(planId);
    r.parser = std::make_shared<EmptyParser>();
    return r.post();
}

} // namespace zv
