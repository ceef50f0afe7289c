#pragma once

#include "model/read_result.h"

#include <QJsonObject>
#include <QString>
#include <optional>

namespace zv {

/// A platform whose bill files the server can import.
class ImportPlatform final
{
public:
    std::optional<QString> name; // display name
    std::optional<QString> icon; // address of its icon
    std::optional<qint64> id;    // sent as the source platform of an upload

    /// "name" and "icon" texts or null, "id" an integer or null.
    static ReadResult<ImportPlatform> fromJson(const QJsonObject& json);
};

} // namespace zv
