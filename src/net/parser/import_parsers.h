#pragma once

#include "model/import_pack.h"
#include "model/import_platform.h"
#include "net/parser/abs_parser.h"
#include "net/parser/import_result.h"
#include "net/parser/record_list_parser.h"

namespace zv {

/// `list of ImportPlatform` from "list".
using ImportPlatformListParser = RecordListParser<ImportPlatform>;
/// `list of ImportPack` from "list": the past imports.
using ImportPackListParser = RecordListParser<ImportPack>;

/// The pack the server parsed from an uploaded file, read from the data's
/// "pack"; none when it is missing or unreadable (the call then fails).
class ImportPackParser final : public AbsParser
{
public:
    QVariant parseFromJson(const QJsonValue& payload) const override;
};

/// The reply of a confirmation as an `ImportResult` from the data's "cates";
/// entries that are no category are skipped. No data object gives none.
class ImportResultParser final : public AbsParser
{
public:
    QVariant parseFromJson(const QJsonValue& payload) const override;
};

} // namespace zv
