/*
 * Fetches the currency list for a user with one request and reads the reply through
 * CurrencyListParser.
 */
#include "net/api/currency_api.h"

#include "net/common_request.h"
#include "net/parser/category_parsers.h"

namespace zv {

QCoro::Task<APIResult> CurrencyAPI::list(const QString& userId) const
{
    CommonRequest r;
    r.path(QStringLiteral("currency"), QStringLiteral("listv2")).userId(userId);
    r.parser = std::make_shared<CurrencyListParser>();
    return r.post();
}

} // namespace zv
