#pragma once

namespace zv {

/// Registers the statistics' bill sheets under their names, opened as
/// sheets: "SubCateStatListSheet", "BillListByCategorySheet",
/// "BillListByDay", "BillListByMemberSheet" and "BillListByAsset" (args
/// "title", "filter", "asset" and "showInitValue").
class StatSheets final
{
public:
    StatSheets() = delete;

    static void registerPages();
};

} // namespace zv
