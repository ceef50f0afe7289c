#pragma once

#include "model/filter/sort_filter.h"
#include "model/installment.h"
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
    /// `installment/submit`: "v" the plan's JSON form with its keys in the
    /// server's order ("id" first, "data" last; the data's keys from "cateid"
    /// to "billflag"). An `InstallmentSubmitBean`; a success reply without
    /// data is a failure (code -1).
    QCoro::Task<APIResult> submit(const QString& userId, const Installment& plan) const;
    /// The "v" text that `submit` sends for the plan.
    static QString submitText(const Installment& plan);
    /// `installment/delete`: no data.
    QCoro::Task<APIResult> deletePlan(const QString& userId, qint64 planId) const;
};

} // namespace zv
