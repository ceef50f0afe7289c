/*
 * Gathers assets without repeats through add, which the constructor uses too, and turns them into
 * an id set or a comma-joined text.
 */
#include "model/filter/assets_filter.h"

#include <QStringList>

namespace zv {

AssetsFilter::AssetsFilter(const std::optional<Asset>& asset, const QList<Asset>& selects)
{
    if (asset)
        add(*asset);
    for (const Asset& a : selects)
        add(a);
}

void AssetsFilter::add(const Asset& asset)
{
    if (!m_assets.contains(asset))
        m_assets.append(asset);
}

std::optional<Asset> AssetsFilter::getSingle() const
{
    // first() must not be called on an empty list.
    if (m_assets.isEmpty())
        return std::nullopt;
    return m_assets.first();
}

// Empty when no asset is chosen, which here stands for every asset, so test isAll before matching
// against it.
QSet<qint64> AssetsFilter::ids() const
{
    QSet<qint64> out;
    for (const Asset& a : m_assets)
        out.insert(a.assetId);
    return out;
}

QString AssetsFilter::getKey() const
{
    return QStringLiteral("assets");
}

QString AssetsFilter::getValue() const
{
    QStringList parts;
    for (const Asset& a : m_assets)
        parts << QString::number(a.assetId);
    return parts.join(QLatin1Char(','));
}

} // namespace zv
