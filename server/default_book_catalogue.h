#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QStringList>

namespace zv::server {

/// The book catalogues the local service answers: the kinds of book offered
/// when a book is created, and a few cover pictures drawn for this project
/// (soft diagonal gradients as SVG), served at "covers/<n>.svg".
class DefaultBookCatalogue final
{
public:
    /// "type", "name", "desc", "icon" (a path below the service's address).
    static QList<QJsonObject> bookTypes(bool chinese);
    /// The paths of the cover pictures, in catalogue order.
    static QStringList coverPaths();
    /// The SVG of the cover at that path; empty for another path.
    static QByteArray coverSvg(const QString& path);
};

} // namespace zv::server
