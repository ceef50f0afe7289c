#pragma once

#include "db/base_dao.h"
#include "model/common_question.h"

namespace zv {

/// The help page's questions in "common_question" (no key column: the
/// table is only ever replaced whole, with `saveAll` and clearing first).
class CommonQuestionDao final : public BaseDao<CommonQuestion>
{
public:
    CommonQuestionDao() : BaseDao(QStringLiteral("common_question"), QStringLiteral("title")) {}

    /// The questions whose title or keywords hold the keyword literally
    /// (its LIKE wildcards and quotes match only themselves), in table
    /// order; nothing for an empty keyword.
    DbResult<QList<CommonQuestion>> search(const QString& keyword) const;
};

} // namespace zv
