/*
 * Keeps one copy of each account: get() looks in the cache, then in the table, and stores what it
 * finds through put(). A missing row is not remembered.
 */
#include "db/asset_cache.h"

#include "db/asset_dao.h"

namespace zv {

Asset* AssetCache::cached(qint64 id)
{
    for (Asset& asset : m_assets) {
        if (asset.assetId == id)
            return &asset;
    }
    return nullptr;
}

Asset* AssetCache::put(const Asset& asset)
{
    if (Asset* known = cached(asset.assetId))
        return known;
    // Adding at the end of a deque leaves pointers to its elements valid.
    m_assets.push_back(asset);
    return &m_assets.back();
}

DbResult<Asset*> AssetCache::get(qint64 id)
{
    if (Asset* known = cached(id))
        return known;
    if (id < 1)
        return static_cast<Asset*>(nullptr);
    const DbResult<std::optional<Asset>> read = AssetDao().findById(id);
    if (!read)
        return DbError{read.error()};
    if (!read.value())
        return static_cast<Asset*>(nullptr);
    return put(*read.value());
}

} // namespace zv
