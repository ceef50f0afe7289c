#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zv::server {

/// The pictures the local service serves for its default categories, asset
/// kinds and banks: small SVG pictograms drawn for this project, each a
/// white figure on a coloured disc, served at "icons/<name>.svg".
class DefaultIcons final
{
public:
    /// The SVG of the named icon; empty when there is no such icon.
    static QByteArray svg(const QString& name);
    /// The path the service answers the icon under ("icons/<name>.svg").
    static QString path(const QString& name);
    static QStringList names();
};

} // namespace zv::server
