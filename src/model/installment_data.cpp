/*
 * Converts the extension of an installment plan between JSON and the typed record, and turns its
 * two rule codes into display names. Reading runs through one JsonReader: a wrong kind does not
 * stop it, the remaining fields are still read, and finish() then gives the first error instead of
 * the record. Writing puts out each key even when the field is empty, with "category" as JSON text
 * that nested() decodes on the next read.
 */
#include "model/installment_data.h"

#include "i18n/s.h"
#include "model/json_read.h"
#include "model/json_utils.h"

#include <QJsonArray>

namespace zv {

ReadResult<InstallmentData> InstallmentData::fromJson(const QJsonObject& json)
{
    if (json.isEmpty())
        return ReadResult<InstallmentData>::none();
    JsonReader r(json, "InstallmentData");
    InstallmentData d;
    d.cateid = r.integerOrNull(QStringLiteral("cateid"));
    d.remark = r.textOrNull(QStringLiteral("remark"));
    // A written plan without images holds null; it reads back as none.
    if (!r.value(QStringLiteral("images")).isNull())
        d.images = r.images();
    d.feetype = r.textOrNull(QStringLiteral("feetype"));
    d.lefttype = r.textOrNull(QStringLiteral("lefttype"));
    if (const auto cat = r.nested(QStringLiteral("category"))) {
        auto c = Category::fromJson(*cat);
        // Must come before the move below, which takes the content out of c. A failure inside the
        // category fails the whole plan, unless an earlier key already did.
        r.failWith(QStringLiteral("category"), c);
        d.category = std::move(c).optional();
    }
    d.asset = r.textOrNull(QStringLiteral("asset"));
    d.billflag = r.int32Or(QStringLiteral("billflag"), 0);
    return r.finish(std::move(d));
}

QJsonObject InstallmentData::toJson() const
{
    // An empty image list is written as [] and a missing one as null, so the two stay apart when
    // read back.
    return QJsonObject{
        {QStringLiteral("cateid"), json::fromInteger(cateid)},
        {QStringLiteral("remark"), json::fromText(remark)},
        {QStringLiteral("images"), images ? QJsonValue(QJsonArray::fromStringList(*images)) : QJsonValue()},
        {QStringLiteral("feetype"), json::fromText(feetype)},
        {QStringLiteral("lefttype"), json::fromText(lefttype)},
        {QStringLiteral("category"), convert_to_json(category, true)},
        {QStringLiteral("asset"), json::fromText(asset)},
        {QStringLiteral("billflag"), billflag},
    };
}

QString InstallmentData::getFeeTypeName(const std::optional<QString>& feetype)
{
    // An empty optional equals no text, so a null rule falls through to "--" without a test of its
    // own.
    if (feetype == QStringLiteral("ave"))
        return S::installment_fee_type_average();
    if (feetype == QStringLiteral("first"))
        return S::installment_fee_type_first();
    if (feetype == QStringLiteral("last"))
        return S::installment_fee_type_last();
    return QStringLiteral("--");
}

QString InstallmentData::getLeftTypeName(const std::optional<QString>& lefttype)
{
    if (lefttype == QStringLiteral("first"))
        return S::installment_left_ave_first();
    if (lefttype == QStringLiteral("last"))
        return S::installment_left_ave_last();
    if (lefttype == QStringLiteral("rndf"))
        return S::installment_left_round_first();
    if (lefttype == QStringLiteral("rnd"))
        return S::installment_left_round_last();
    return QStringLiteral("--");
}

} // namespace zv
