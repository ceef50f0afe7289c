#pragma once

#include "model/asset.h"
#include "model/asset_snapshot.h"
#include "model/asset_type_wrapper.h"
#include "model/bank.h"
#include "net/parser/record_list_parser.h"

namespace zv {

/// `list of Asset` from "list" (asset, debt and loan lists).
using AssetListParser = RecordListParser<Asset>;
/// `list of Bank` (the bank catalogue).
using BankListParser = RecordListParser<Bank>;
/// `list of AssetTypeWrapper` (the asset-type catalogue, headings included).
using AssetTypeWrapperListParser = RecordListParser<AssetTypeWrapper>;
/// `list of AssetSnapshot` (stored month-end values).
using AssetLineListParser = RecordListParser<AssetSnapshot>;

} // namespace zv
