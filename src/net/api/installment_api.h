#pragma once

#include "model/filter/sort_filter.h"
#include "net/api_result.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

namespace zv {

/// Server calls of the "installment" controller: the user's credit-card
/// installment plans, which the server keeps and whose bills it creates. Stateless.
class InstallmentAPI final
{
public:
    /// `installment/list`: "flts" the sort text; no page (the reply is the
    /// whole list). `QList<Installment>`.
    QCoro::Task<APIResult> list(const QString& userId, const SortFilter& sort) const;
    /// `installment/submit`: "v" the plan's JSON form. An `InstallmentSubmitBean`;
    /// a success reply without data is a failure (code -1).
    QCoro::Task<APIResult> submit(const QString& userId, const QJsonObject& planJson) const;
    /// `installment/delete`: no data.
    QCoro::Task<APIResult> deletePlan(const QString& userId, qint64 planId) const;
};

} // namespace zv
