#pragma once

#include "model/asset.h"
#include "model/filter/base_filter.h"

#include <QList>
#include <QSet>
#include <optional>

namespace zv {

/// The assets a list or export covers; two assets are the same when their
/// ids are equal. No asset chosen means every asset. Assets keep the order
/// they were added in. Key "assets", value the asset ids joined by ",".
class AssetsFilter final : public BaseFilter<QString>
{
public:
    /// A filter holding `asset` (when given) and then every asset of `selects`.
    explicit AssetsFilter(const std::optional<Asset>& asset = std::nullopt, const QList<Asset>& selects = {});

    const QList<Asset>& assets() const { return m_assets; }
    /// Adds an asset not chosen yet.
    void add(const Asset& asset);
    /// The first asset chosen, none when empty.
    std::optional<Asset> getSingle() const;
    bool isAll() const { return m_assets.isEmpty(); }
    QSet<qint64> ids() const;

    QString getKey() const override;
    QString getValue() const override;

private:
    QList<Asset> m_assets; // no id twice
};

} // namespace zv
