#pragma once

#include "db/db_result.h"
#include "model/asset.h"
#include "model/bill.h"
#include "model/book.h"

#include <QList>
#include <functional>
#include <optional>

namespace zv {

/// How the debt forms write their bills: every write of one save (the
/// bills, the debt or loan asset, the accounts) in one transaction; after
/// the commit the bill events, "asset.refresh_local" and
/// "asset.detail_change_single" with the debt or loan asset, then a push
/// that is started and not awaited. A refused or failed push leaves the
/// bills waiting (status 2) for the next one.
class DebtBillCommit final
{
public:
    DebtBillCommit() = delete;

    /// The local writes of one save; the accounts it touched are reported
    /// for the caller's own use.
    using Work = std::function<DbResult<void>()>;
    /// False (and nothing kept) when the transaction cannot begin, the work
    /// fails or the commit fails.
    static bool write(const Work& work);
    /// The events after a commit: "bill.add" (or "bill.edit") per bill in
    /// order, "asset.refresh_local", then "asset.detail_change_single" with
    /// the debt or loan asset when there is one.
    static void announce(const QList<Bill>& bills, bool edited, const std::optional<Asset>& debt);
    /// Starts the push; tests may replace it.
    static std::function<void()> push;
    static void resetPush();

    /// The book fields of a debt bill: the book's id and, for any book but
    /// the local default one, its name.
    static void applyBook(Bill& bill, const Book& book);
    /// The stored copy of an asset by id, else the given copy; none for none.
    static std::optional<Asset> freshCopy(const std::optional<Asset>& asset);
};

} // namespace zv
