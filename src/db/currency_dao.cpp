/*
 * Stores the currency list while carrying over the choices already in the table, and looks
 * currencies up by choice or keyword. Saving first merges the stored choices into the list and
 * only then writes it; if reading them fails, nothing is written.
 */
#include "db/currency_dao.h"

#include <QHash>

namespace zv {

// The list is taken by value, so the merged choices do not reach the caller's copy;
// keepStoredChoices is there for that.
DbResult<void> CurrencyDao::saveAll(QList<Currency> currencies) const
{
    if (currencies.isEmpty())
        return {};
    const DbResult<void> kept = keepStoredChoices(currencies);
    if (!kept)
        return kept;
    return BaseDao::saveAll(currencies);
}

DbResult<void> CurrencyDao::keepStoredChoices(QList<Currency>& currencies) const
{
    if (currencies.isEmpty())
        return {};
    // One read of the stored choices serves the whole list.
    ListOptions options;
    options.columns = {QStringLiteral("symbol"), QStringLiteral("iscommon")};
    const DbResult<QList<QVariantMap>> rows = listAllRaw({}, {}, options);
    if (!rows)
        return DbError{rows.error()};
    QHash<QString, int> stored;
    for (const QVariantMap& row : rows.value())
        stored.insert(row.value(QStringLiteral("symbol")).toString(),
                      row.value(QStringLiteral("iscommon")).toInt());
    for (Currency& c : currencies) {
        const auto it = stored.constFind(c.symbol);
        if (it == stored.constEnd())
            continue;
        // With -1 stored and 1 sent, the currency ends up with -1. A stored 0, or a NULL that
        // toInt reads as 0, leaves the sent value.
        if (*it == 1 || *it == -1)
            c.iscommon = *it;
    }
    return {};
}

DbResult<QList<Currency>> CurrencyDao::listSelected() const
{
    return listAll({QStringLiteral("iscommon")}, {1});
}

DbResult<QList<Currency>> CurrencyDao::search(const QString& keyword) const
{
    // The typed text is bound and escaped, so it can neither change the
    // statement nor act as a wildcard.
    const QString pattern = QLatin1Char('%') + escapeKeyword(keyword) + QLatin1Char('%');
    ListOptions options;
    options.whereEquals = false;
    // Both placeholders take the same pattern; an empty keyword gives "%%", which matches any
    // text.
    return listAll({QStringLiteral("(symbol LIKE ? ESCAPE '/' OR name LIKE ? ESCAPE '/')")},
                   {pattern, pattern}, options);
}

} // namespace zv
