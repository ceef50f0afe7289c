#pragma once

#include <QString>
#include <optional>

namespace zv {

/// One row of a tile tips sheet: a title, an optional text below it and an
/// optional SVG picture in front (an address on the resource host).
struct TileItem
{
    QString title;
    std::optional<QString> text;
    std::optional<QString> iconUrl;
};

} // namespace zv
