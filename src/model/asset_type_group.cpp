/*
 * Folds the flat catalogue into headed groups in a single pass, with entry order alone deciding
 * membership.
 */
#include "model/asset_type_group.h"

namespace zv {

void AssetTypeGroup::add(const AssetType& type)
{
    if (!list)
        list.emplace();
    list->append(type);
}

QList<AssetTypeGroup> AssetTypeGroup::fromCatalogue(const QList<AssetTypeWrapper>& catalogue)
{
    QList<AssetTypeGroup> groups;
    for (const AssetTypeWrapper& entry : catalogue) {
        // Past this test `type` is known to be set, so it can be dereferenced below.
        if (entry.isHeading())
            groups.append(AssetTypeGroup(entry.name));
        else if (!groups.isEmpty())
            groups.last().add(*entry.type);
    }
    return groups;
}

} // namespace zv
