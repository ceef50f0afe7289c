#pragma once

#include "db/db_result.h"
#include "model/asset.h"

#include <deque>

namespace zv {

/// The accounts one balance operation works on, each read from the table
/// once and kept in the order first asked for, so that several amounts
/// taken off one account end in one write. Pointers handed out stay valid
/// for the cache's lifetime.
class AssetCache final
{
public:
    /// The account of the id, read on the first ask; null when the id is
    /// below 1 or no row holds it.
    DbResult<Asset*> get(qint64 id);
    /// The account when it is already cached, else null (nothing is read).
    Asset* cached(qint64 id);
    /// Adds an account read elsewhere; an id already cached keeps its copy.
    Asset* put(const Asset& asset);

    const std::deque<Asset>& assets() const { return m_assets; }

private:
    std::deque<Asset> m_assets;
};

} // namespace zv
