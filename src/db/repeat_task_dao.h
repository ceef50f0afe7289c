#pragma once

#include "db/base_dao.h"
#include "model/repeat_task.h"

namespace zv {

/// The cached recurring-bill templates in "user_repeattask". The list from
/// the server replaces every row: `saveAll(tasks, true)`, whose clearing runs
/// in the same transaction as the save.
class RepeatTaskDao final : public BaseDao<RepeatTask>
{
public:
    RepeatTaskDao() : BaseDao(QStringLiteral("user_repeattask")) {}
};

} // namespace zv
