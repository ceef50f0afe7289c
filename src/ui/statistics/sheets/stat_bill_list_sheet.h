#pragma once

#include "ui/bill/list/abs_bill_list_by_filter_sheet.h"
#include "ui/kit/sheet/action_item.h"

namespace zv {

/// Base of the statistics' bill sheets: the bills of a period behind one
/// figure, newest first as read, which the user may reorder by amount
/// (largest first, equal amounts newest first) and back. The order chosen
/// holds while the sheet is open, also over reloads; the title counts the
/// bills from a threshold of each sheet's own.
class StatBillListSheet : public AbsBillListByFilterSheet
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatBillListSheet)

public:
    /// From this many bills a sheet offers the sort.
    static constexpr int kSortFrom = 5;

    bool sortByMoney() const { return m_sortByMoney; }
    /// Flips the order and reorders the shown bills.
    void sort();

    /// The title with the count in full-width parentheses when count >= from.
    static QString countedTitle(const QString& title, int count, int from);
    /// Orders bills by amount (ties newest first) or newest first.
    static void applyOrder(QList<Bill>& bills, bool byMoney);

protected:
    StatBillListSheet(Key key, const QString& title, const DateFilter& date, const BookFilter& books,
                      const BookMemberFilter* members, QWidget* parent = nullptr);

    /// Each sheet reads its own query; the time list's options are unused.
    BillTimeListOptions listOptions() const override { return {}; }
    void onGetData(const std::optional<Items>& list) override;
    EventHandlers initEventBus() override;
    /// The sheet's header with the title counted from `from` bills on; a
    /// counted title is marked as a figure (the count must show whole).
    QWidget* buildCountedTitle(const QString& title, const std::optional<QString>& subTitle, int from);
    /// The sort action of a header; with a semantics label when asked.
    ActionItem sortAction(bool withSemanticsLabel);
    /// Closes the sheet and opens the single-item statistics page with the args.
    void openSingleStat(const QVariantMap& args);
    /// The signed-in user's id, empty when signed out.
    static QString userId();

private:
    bool m_sortByMoney = false;
};

} // namespace zv
