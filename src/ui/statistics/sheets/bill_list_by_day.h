#pragma once

#include "ui/statistics/sheets/stat_bill_list_sheet.h"

namespace zv {

class ListSheetActionButton;

/// The bills of one day in the chosen books (and of the chosen members).
/// Its header is a tile: the title, counted from five bills, and from five
/// bills the sort button at its end.
class BillListByDay final : public StatBillListSheet
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BillListByDay)

public:
    static constexpr int kCountFrom = 5;
    static constexpr int kTitleSize = 16;

    BillListByDay(Key key, const QString& title, const DateFilter& date, const BookFilter& books,
                  const BookMemberFilter* members = nullptr, QWidget* parent = nullptr);

    /// The title label of the tile.
    QLabel* titleLabel() const;
    /// The sort button; none below five bills.
    ListSheetActionButton* sortButton() const;

protected:
    QCoro::Task<std::optional<Items>> loadFromDB() override;
    QWidget* buildTitle(const QString& title, const std::optional<QString>& subTitle) override;
};

} // namespace zv
