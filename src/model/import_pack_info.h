#pragma once

#include "model/read_result.h"

#include <QJsonObject>
#include <QString>
#include <optional>

namespace zv {

/// The info part of an import pack.
class ImportPackInfo final
{
public:
    std::optional<QString> name;

    static ReadResult<ImportPackInfo> fromJson(const QJsonObject& json);
};

} // namespace zv
