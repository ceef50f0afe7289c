#pragma once

#include "db/bill_dao.h"
#include "model/bill.h"
#include "model/filter/book_filter.h"
#include "model/filter/book_member_filter.h"
#include "model/filter/date_filter.h"
#include "ui/kit/sheet/abs_list_sheet_state.h"

#include <memory>

namespace zv {

/// A sheet of the local bills behind a figure: the bills of the chosen books
/// in the period that a kind's predicate keeps, newest first within each
/// book, drawn as bill rows with their dates. It never asks the server.
///
/// The sheet keeps copies of the filters it is given, so later changes of
/// the caller's filters do not move an open sheet. With a member filter that
/// holds members, only those members' bills are shown. "bill.edit" reloads
/// the list (an edited bill may now fall outside the predicate) without the
/// loading indicator; "bill.delete" removes the first shown row of that bill.
class AbsBillListByFilterSheet : public AbsListSheetState<Bill>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AbsBillListByFilterSheet)

public:
    ~AbsBillListByFilterSheet() override;

    const DateFilter& dateFilter() const { return m_date; }
    const BookFilter& bookFilter() const { return m_books; }
    /// None without a member filter.
    const BookMemberFilter* memberFilter() const { return m_members.get(); }
    /// Whether rows show the year: the period starts and ends in different years.
    bool fullDate() const { return m_fullDate; }
    /// Whether a period's first and last seconds fall in different calendar years.
    static bool spansYears(const DateFilter& date);

    /// Reloads from the local database without the loading indicator.
    void reload();
    /// Removes the first shown bill with the bill's id; nothing for none or an unknown id.
    void onDelete(const std::optional<Bill>& bill);

protected:
    AbsBillListByFilterSheet(Key key, Params params, const DateFilter& date, const BookFilter& books,
                             const BookMemberFilter* members, QWidget* parent = nullptr);

    /// The query's category and predicate; each kind gives its own.
    virtual BillTimeListOptions listOptions() const = 0;

    QCoro::Task<std::optional<Items>> loadFromDB() override;
    QCoro::Task<bool> needRefresh(std::optional<Items> local) override;
    QCoro::Task<std::optional<Items>> loadFromAPI() override;
    QWidget* buildItem(const Bill& item, int index) override;
    void onGetData(const std::optional<Items>& list) override;
    EventHandlers initEventBus() override;
    void initState() override;

    /// The sheet's parameters with the bill sheets' empty hint and a fill layout.
    static Params sheetParams(const std::optional<QString>& title);

private:
    DateFilter m_date;
    BookFilter m_books;
    std::unique_ptr<BookMemberFilter> m_members;
    bool m_fullDate = false;
};

} // namespace zv
