#pragma once

#include "model/ibean.h"
#include "model/read_result.h"

#include <QString>
#include <optional>

namespace zv {

/// One entry of the category icon catalogue; an entry with a non-empty group
/// name is the header of an icon group rather than an icon.
class CategoryIcon final : public IBean
{
public:
    std::optional<QString> groupname; // "group" from the server, "groupname" in the table
    std::optional<QString> name;
    std::optional<QString> icon;

    /// Takes the group name from "group" when present and not null, else from "groupname".
    static ReadResult<CategoryIcon> fromJson(const QJsonObject& json);
    /// "icon" always; "groupname" and "name" only when not null. Also the row
    /// form and the form sent to create categories from chosen icons.
    QJsonObject toJson() const override;

    bool isGroup() const { return groupname && !groupname->isEmpty(); }
};

} // namespace zv
