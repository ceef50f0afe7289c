#pragma once

#include "model/filter/book_filter.h"
#include "model/filter/book_member_filter.h"
#include "model/filter/date_filter.h"

#include <QObject>
#include <optional>

namespace zv {

/// The shared selection of one statistics page: the period (first the
/// current month), the chosen ledgers (first the current one), the chosen
/// members (first none: all) and a reload counter. The page owns it and
/// hands it to its switcher, title switch and summary grid, so a new page
/// starts again from these first values.
///
/// Writers set the filters, then `bumpRefresh`; the page reloads on
/// `refreshChanged`, never on a filter signal alone.
class StatPageState final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatPageState)

public:
    explicit StatPageState(QObject* parent = nullptr);

    /// The period a page opened with `given` shows: its copy on a fresh filter.
    static DateFilter openingFilter(const DateFilter& given);

    const DateFilter& dateFilter() const { return m_date; }
    /// Emits `dateFilterChanged` when the period is another one.
    void setDateFilter(const DateFilter& date);
    BookFilter& bookFilter() { return m_books; }
    const BookFilter& bookFilter() const { return m_books; }
    BookMemberFilter& memberFilter() { return m_members; }
    const BookMemberFilter& memberFilter() const { return m_members; }

    int refreshCount() const { return m_refresh; }
    void bumpRefresh();

    /// A filter result: each given filter replaces the page's, then one reload.
    void applyFilters(const std::optional<DateFilter>& date, const BookFilter* books,
                      const BookMemberFilter* members);

Q_SIGNALS:
    void dateFilterChanged();
    /// The ledgers or the members changed.
    void selectionChanged();
    void refreshChanged(int count);

private:
    DateFilter m_date;
    BookFilter m_books;
    BookMemberFilter m_members;
    int m_refresh = 0;
};

} // namespace zv
