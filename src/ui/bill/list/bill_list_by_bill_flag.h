#pragma once

#include "model/filter/category_filter.h"
#include "ui/bill/list/abs_bill_list_by_filter_sheet.h"

namespace zv {

class SwitchButton;

/// The named arguments of BillListByBillFlag.
struct BillFlagSheetNamed
{
    /// Only the bills of its single category, when it holds one.
    std::optional<CategoryFilter> cateFilter{};
    /// 0: start on the not-counted list, else on the not-in-budget one.
    int initTab = 0;
    std::optional<QString> subTitle{};
};

/// The bills of a period kept out of income and expense (flag filter 1) or
/// out of budgets (flag filter 2), optionally of one category.
///
/// The two amounts are the period's totals of those bills; they only choose
/// the header. Both non-zero: two segments to switch between the lists,
/// starting on the one `initTab` names (0 the first, else the second). One
/// non-zero: that list, titled after it. Both zero: the given title, the
/// list `initTab` names. Segments too wide for the sheet take the short names.
class BillListByBillFlag final : public AbsBillListByFilterSheet
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BillListByBillFlag)

public:
    static constexpr int kNotCount = 1;
    static constexpr int kNotBudget = 2;

    using Named = BillFlagSheetNamed;

    BillListByBillFlag(Key key, const QString& title, const DateFilter& date, const BookFilter& books,
                       const BookMemberFilter* members, double notBudgetMoney, double notCountMoney,
                       Named named = {}, QWidget* parent = nullptr);

    /// Whether the bill carries the flag of the filter (1 or 2).
    static bool matches(const Bill& bill, int flagFilter);
    /// The flag filter a sheet opens with.
    static int initialFlag(double notBudgetMoney, double notCountMoney, int initTab);
    /// The header title; none when the header is the two segments.
    static std::optional<QString> headerTitle(const QString& title, double notBudgetMoney,
                                              double notCountMoney);

    int flagFilter() const { return m_flag; }
    /// Switches the list: segment 0 the not-counted bills, 1 the not-in-budget ones.
    void selectSegment(int segment);
    /// The segments; none unless both amounts are non-zero.
    SwitchButton* segments() const { return m_segments; }

protected:
    BillTimeListOptions listOptions() const override;
    QWidget* buildTitle(const QString& title, const std::optional<QString>& subTitle) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    /// The full segment names, or the short ones where those do not fit.
    void fitSegments();

    double m_notBudget;
    double m_notCount;
    qint64 m_categoryId = -1;
    int m_flag;
    SwitchButton* m_segments = nullptr;
};

} // namespace zv
