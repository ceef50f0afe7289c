#include "db/common_question_dao.h"

namespace zv {

DbResult<QList<CommonQuestion>> CommonQuestionDao::search(const QString& keyword) const
{
    if (keyword.isEmpty())
        return QList<CommonQuestion>();
    const QString pattern = QLatin1Char('%') + escapeKeyword(keyword) + QLatin1Char('%');
    ListOptions options;
    options.whereEquals = false;
    // The conditions are fixed text; the pattern is bound.
    return listAll({QStringLiteral("(title LIKE ? ESCAPE '/' OR keywords LIKE ? ESCAPE '/')")},
                   {pattern, pattern}, options);
}

} // namespace zv
