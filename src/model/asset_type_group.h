#pragma once

#include "model/asset_type.h"
#include "model/asset_type_wrapper.h"

#include <QList>
#include <QString>
#include <optional>

namespace zv {

/// A heading of the asset type chooser with its kinds. Built from the stored
/// catalogue; it has no JSON form.
class AssetTypeGroup final
{
public:
    std::optional<QString> name;
    std::optional<QList<AssetType>> list; // null until the first kind is added

    explicit AssetTypeGroup(std::optional<QString> name = std::nullopt) : name(std::move(name)) {}

    void add(const AssetType& type);

    /// The groups of a catalogue in order: a heading starts a group, a kind
    /// joins the current one; kinds before the first heading are skipped.
    static QList<AssetTypeGroup> fromCatalogue(const QList<AssetTypeWrapper>& catalogue);
};

} // namespace zv
