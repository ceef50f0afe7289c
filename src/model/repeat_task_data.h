#pragma once

#include "model/category.h"
#include "model/read_result.h"
#include "model/repeat_config.h"
#include "model/repeat_end.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace zv {

/// Everything of a recurring bill template but its bookkeeping fields: the
/// bill to make (book, category or assets, amounts, remark, images, flags)
/// and when (start, rule, end).
class RepeatTaskData final
{
public:
    std::optional<QString> start;       // first date, year-month-day
    std::optional<RepeatEnd> end;       // none: never ends
    std::optional<RepeatConfig> repeat; // required when read
    std::optional<qint64> cateid;
    std::optional<qint64> fromid; // asset of the bill, or source of a transfer; -1 none
    std::optional<qint64> targetid;
    std::optional<QString> remark; // null rather than empty
    std::optional<QStringList> images;
    std::optional<qint64> bookId;
    double money = 0;
    double fee = 0;              // negative: a coupon
    std::optional<QString> time; // time of day, "HH:mm"
    std::optional<Category> category;
    int billflag = 0;

    /// "repeat" must be an object; "end" an object or null; "category" an
    /// object, its JSON text or null; "money" and "fee" numbers or number
    /// texts (null 0); "billflag" absent or null 0. A value of another kind
    /// fails.
    static ReadResult<RepeatTaskData> fromJson(const QJsonObject& json);
    /// Every key; "end", "repeat" and "category" as nested objects or null.
    QJsonObject toJson() const;
};

} // namespace zv
