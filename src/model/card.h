#pragma once

#include "model/ibean.h"
#include "model/read_result.h"

#include <QString>
#include <optional>

namespace zv {

/// One of the user's saved cards, kept on the server and cached in the card table.
class Card final : public IBean
{
public:
    qint64 id = -1;   // -1: not yet saved on the server
    QString userid;   // empty while nobody is signed in
    int type = 0;     // kind chosen on the card page
    std::optional<QString> cardno; // without spaces
    std::optional<QString> bank;
    std::optional<QString> owner;
    std::optional<QString> remark;
    std::optional<qint64> createtime;
    std::optional<int> sort = 0; // position in the user's order

    /// None for an object without "id"; "id" is read leniently (default 0),
    /// "userid" must be a present text and "type" a present integer.
    static ReadResult<Card> fromJson(const QJsonObject& json);
    /// "id", "userid", "type", "cardno", "bank", "owner", "remark",
    /// "createtime", "sort", nulls included; also the row form.
    QJsonObject toJson() const override;
};

} // namespace zv
