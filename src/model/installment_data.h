#pragma once

#include "model/category.h"
#include "model/ibean.h"
#include "model/read_result.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace zv {

/// The extension of an installment plan: what the period bills carry and the
/// two rules that split the amounts over the periods.
class InstallmentData final : public IBean
{
public:
    std::optional<qint64> cateid;
    std::optional<QString> remark;
    std::optional<QStringList> images;
    /// How the total fee is spread: "ave", "first" or "last".
    std::optional<QString> feetype;
    /// Where the rounding remainder goes: "first", "last", "rndf" or "rnd".
    std::optional<QString> lefttype;
    std::optional<Category> category;
    std::optional<QString> asset; // display text of the card, filled by the server
    int billflag = 0;

    /// None for an empty object. "category" may be an object or its JSON
    /// text; "images" a list or its JSON text. Wrong kinds fail.
    static ReadResult<InstallmentData> fromJson(const QJsonObject& json);

    /// Every key; "category" is always JSON text ("null" without one), in the
    /// server form as in the row form.
    QJsonObject toJson() const override;

    /// Display name of a fee rule; "--" for an unknown one.
    static QString getFeeTypeName(const std::optional<QString>& feetype);
    /// Display name of a remainder rule; "--" for an unknown one.
    static QString getLeftTypeName(const std::optional<QString>& lefttype);
};

} // namespace zv
