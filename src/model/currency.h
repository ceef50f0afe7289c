#pragma once

#include "model/ibean.h"
#include "model/read_result.h"

#include <QString>
#include <optional>

namespace zv {

/// One entry of the currency catalogue, cached in the currency table keyed
/// by its code. The rate between two currencies is the ratio of their
/// `baseprice` values; a price of 0 or less means no price.
class Currency final : public IBean
{
public:
    QString symbol; // code: "CNY", "USD"
    QString name;
    QString sign;
    int iscommon = 0; // 1 chosen as common by the user, -1 removed by the user
    int type = 0;     // kind number from the server, sent back as received
    double baseprice = 0;
    std::optional<qint64> pricetime;
    std::optional<QString> logo;

    /// None for an empty object. "symbol", "name" and "sign" must be present
    /// texts; "baseprice" text that is not a number and wrong kinds fail.
    static ReadResult<Currency> fromJson(const QJsonObject& json);
    /// "symbol", "name", "sign", "iscommon", "type", "baseprice", "pricetime",
    /// "logo", nulls included; also the row form.
    QJsonObject toJson() const override;
    /// The JSON text of toJson(), for debug output.
    QString toString() const;

    void setSelected(bool selected) { iscommon = selected ? 1 : -1; }
};

} // namespace zv
