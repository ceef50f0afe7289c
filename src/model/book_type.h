#pragma once

#include "model/ibean.h"
#include "model/read_result.h"

#include <QString>
#include <optional>

namespace zv {

/// One kind of book offered when a book is created (from the server's list).
class BookType final : public IBean
{
public:
    std::optional<int> type;
    std::optional<QString> name;
    std::optional<QString> desc;
    std::optional<QString> icon;

    /// None for an object without the key "type"; every value an integer
    /// ("type") or a text, or null.
    static ReadResult<BookType> fromJson(const QJsonObject& json);
    /// "type", "name", "desc", "icon"; also the row form.
    QJsonObject toJson() const override;
};

} // namespace zv
