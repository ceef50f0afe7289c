/*
 * Reads an import reply into a pack, with one JsonReader carrying failures from start to `finish`.
 * Bills and the info part are parsed by their own `fromJson`, and their failures are handed to
 * that reader with `failWith`. The lists of names share one helper, which reports to the same
 * reader.
 */
#include "model/import_pack.h"

#include "model/json_read.h"
#include "model/json_utils.h"

namespace zv {

namespace {

// A missing key gives an empty list; otherwise a list whose non-null
// entries are taken as texts (other kinds as their JSON text).
QStringList readTexts(JsonReader& r, const QString& key)
{
    QStringList out;
    if (!r.has(key))
        return out;
    const QJsonValue v = r.value(key);
    if (!v.isArray()) {
        // The empty list returned next is no success: the failure stays in the reader and reaches
        // the caller through `finish`.
        r.fail(key, QStringLiteral("must be a list, found %1").arg(json::kindName(v)));
        return out;
    }
    for (const QJsonValue& e : v.toArray()) {
        // Nulls are dropped, so the result can be shorter than the source: ["a", null, 5] gives
        // "a" and "5".
        if (e.isNull())
            continue;
        out << (e.isString() ? e.toString() : json::toText(e));
    }
    return out;
}

} // namespace

ReadResult<ImportPack> ImportPack::fromJson(const QJsonObject& json)
{
    JsonReader r(json, "ImportPack");
    ImportPack p;
    if (const auto list = r.listOrNull(QStringLiteral("billlist"))) {
        // Checking `r.ok()` ends the loop after the first bill that fails, so later entries are
        // not parsed. The index in the failure text counts from 0.
        for (qsizetype i = 0; i < list->size() && r.ok(); ++i) {
            const QJsonValue e = list->at(i);
            if (!e.isObject()) {
                r.fail(QStringLiteral("billlist"),
                       QStringLiteral("entry %1 must be an object, found %2").arg(i).arg(json::kindName(e)));
                break;
            }
            auto bill = ImportBill::fromJson(e.toObject());
            r.failWith(QStringLiteral("billlist"), bill);
            if (bill.hasValue())
                p.billlist << std::move(*bill);
        }
    }
    p.id = r.lenientInt(QStringLiteral("id"), -1);
    p.name = r.textOrNull(QStringLiteral("name"));
    p.time = r.integerOrNull(QStringLiteral("time"));
    p.spend_count = r.integerOrNull(QStringLiteral("spend_count"));
    p.income_count = r.integerOrNull(QStringLiteral("income_count"));
    p.transfer_count = r.integerOrNull(QStringLiteral("transfer_count"));
    p.count = r.integerOr(QStringLiteral("count"), 0);
    r.integerOrNull(QStringLiteral("baoxiao_count")); // checked, not kept
    p.new_accounts = readTexts(r, QStringLiteral("new_accounts"));
    p.new_spend_cates = readTexts(r, QStringLiteral("new_spend_cates"));
    p.new_income_cates = readTexts(r, QStringLiteral("new_income_cates"));
    if (const auto list = r.listOrNull(QStringLiteral("skipped"))) {
        for (const QJsonValue& e : *list) {
            // `toObject` gives an empty object for any other kind of value, so the check below
            // leaves out both those entries and a plain {}. An object lacking some keys is kept,
            // with row 0 or empty texts in their place.
            const QJsonObject o = e.toObject();
            if (!o.isEmpty()) {
                p.skipped << SkippedRow{o.value(QStringLiteral("row")).toInteger(0),
                                        o.value(QStringLiteral("reason")).toString(),
                                        o.value(QStringLiteral("text")).toString()};
            }
        }
    }
    if (const auto info = r.objectOrNull(QStringLiteral("info"))) {
        auto read = ImportPackInfo::fromJson(*info);
        r.failWith(QStringLiteral("info"), read);
        p.info = std::move(read).optional();
    }
    return r.finish(std::move(p));
}

} // namespace zv
