/*
 * Posts the reimbursement calls, each setting path, user id, value and parser directly on its own
 * request. Replies are handed back as parsed, without a check that data is present.
 */
#include "net/api/baoxiao_api.h"

#include "net/api/json_text.h"
#include "net/common_request.h"
#include "net/parser/baoxiao_result_parser.h"
#include "net/parser/int_list_parser.h"
#include "net/parser/int_value_parser.h"

namespace zv {

namespace {

const QString kCtrl = QStringLiteral("baoxiao");

} // namespace

QCoro::Task<APIResult> BaoxiaoAPI::baoxiao(const QString& userId, qint64 accountId, const QDateTime& time,
                                           const QJsonObject& parts) const
{
    CommonRequest r;
    r.path(kCtrl, QStringLiteral("baoxiao")).userId(userId).value(jsonText(parts));
    // An id of 0 or below means no receiving account, and the parameter is then left out.
    if (accountId > 0)
        r.dataId(accountId);
    // Truncated toward zero, as the server keeps whole seconds.
    r.param(QStringLiteral("bxtime"), time.toMSecsSinceEpoch() / 1000);
    r.parser = std::make_shared<BaoxiaoResultParser>();
    return r.post();
}

// The bill ids must already be JSON array text, such as [4,9]; they are passed on as they are,
// without `jsonText`, which the parts in `baoxiao` go through.
QCoro::Task<APIResult> BaoxiaoAPI::cancelBaoXiao(const QString& userId, const QString& billIds) const
{
    CommonRequest r;
    r.path(kCtrl, QStringLiteral("cancelbaoxiao")).userId(userId).value(billIds);
    r.parser = std::make_shared<IntListParser>();
    return r.post();
}

QCoro::Task<APIResult> BaoxiaoAPI::upgradeV2(const QString& userId) const
{
    CommonRequest r;
    r.path(kCtrl, QStringLiteral("upgradev2")).userId(userId);
    r.parser = std::make_shared<IntValueParser>();
    return r.post();
}

} // namespace zv
