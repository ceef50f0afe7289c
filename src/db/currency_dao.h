#pragma once

#include "db/base_dao.h"
#include "model/currency.h"

namespace zv {

/// The currency catalogue in "currency3", keyed by "symbol". The list comes
/// from the server; the user's choice of each currency (`iscommon` 1 chosen,
/// -1 removed) lives only here and survives every refresh.
class CurrencyDao final : public BaseDao<Currency>
{
public:
    CurrencyDao() : BaseDao(QStringLiteral("currency3"), QStringLiteral("symbol")) {}

    /// Stores the server's list without clearing the table. A currency that
    /// is stored with `iscommon` 1 or -1 keeps that value whatever the server
    /// sent; one not stored yet keeps the server's value.
    DbResult<void> saveAll(QList<Currency> currencies) const;
    /// Gives each currency of the list that is stored with `iscommon` 1 or
    /// -1 that stored value, as `saveAll` keeps it, so a list shown after a
    /// refresh shows the user's choice.
    DbResult<void> keepStoredChoices(QList<Currency>& currencies) const;
    /// The currencies the user chose (`iscommon` 1), in the store's own order.
    DbResult<QList<Currency>> listSelected() const;
    /// The currencies whose `symbol` or `name` contains the keyword
    /// literally ("%" and "_" are no wildcards); all for an empty one.
    DbResult<QList<Currency>> search(const QString& keyword) const;
};

} // namespace zv
