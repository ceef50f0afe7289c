#pragma once

#include <QJsonObject>
#include <QList>

namespace zv::server {

/// The catalogues the local service answers to everyone: the currencies
/// with fixed example prices (no live rates: the service works offline),
/// the asset kinds under their group headings, and a list of banks, named
/// in Chinese or English, in server form.
class DefaultCatalogues final
{
public:
    static QList<QJsonObject> currencies(bool chinese);
    static QList<QJsonObject> assetTypes(bool chinese);
    static QList<QJsonObject> banks(bool chinese);
    /// The category icon catalogue: group headers ("group") each followed
    /// by its icons with a suggested category name.
    static QList<QJsonObject> categoryIcons(bool chinese);
};

} // namespace zv::server
