#include "db/bank_dao.h"

namespace zv {

DbResult<QList<Bank>> BankDao::search(const QString& keyword) const
{
    // The typed text is bound and escaped, so it can neither change the
    // statement nor act as a wildcard.
    const QString pattern = QLatin1Char('%') + escapeKeyword(keyword) + QLatin1Char('%');
    ListOptions options;
    options.whereEquals = false;
    return listAll({QStringLiteral("(name LIKE ? ESCAPE '/' OR name2 LIKE ? ESCAPE '/' OR name3 LIKE ? "
                                   "ESCAPE '/')")},
                   {pattern, pattern, pattern}, options);
}

} // namespace zv
