#pragma once

#include "model/installment.h"
#include "model/repeat_task.h"
#include "net/parser/abs_parser.h"
#include "net/parser/installment_submit_bean.h"
#include "net/parser/record_list_parser.h"
#include "net/parser/repeat_task_submit_bean.h"

namespace zv {

/// `list of Installment` from "list".
using InstallmentListParser = RecordListParser<Installment>;
/// `list of RepeatTask` from "list".
using RepeatTaskListParser = RecordListParser<RepeatTask>;

/// The reply of `installment/submit`: "install" and "bills" of the data
/// object. No data object gives none.
class InstallmentSubmitParser final : public AbsParser
{
public:
    QVariant parseFromJson(const QJsonValue& payload) const override;
};

/// The reply of `repeat_task/submit` and `repeat_task/toggle`: "task" and
/// "bills" of the data object. No data object gives none.
class RepeatTaskSubmitParser final : public AbsParser
{
public:
    QVariant parseFromJson(const QJsonValue& payload) const override;
};

} // namespace zv
