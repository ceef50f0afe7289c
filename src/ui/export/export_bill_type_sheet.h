#pragma once

#include "model/filter/types_filter.h"
#include "ui/kit/sheet/abs_list_sheet_state.h"

#include <QHash>
#include <QPointer>
#include <functional>
#include <optional>

namespace zv {

/// The bill-type chooser of the export: "All", then spending, income,
/// reimbursable spending, transfer, credit repayment, refund and
/// reimbursement record. It works on a copy of the page's filter; a tap
/// adds the type ("All" replaces the others, another type drops "All") and
/// choosing "All" confirms at once. Confirm hands over the working filter,
/// or none when nothing was tapped and the page had none. Closing the sheet
/// is left to the callback.
class ExportBillTypeSheet final : public AbsListSheetState<int>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExportBillTypeSheet)

public:
    using Callback = std::function<void(const std::optional<TypesFilter>& types)>;

    /// The rows, in order.
    static const QList<int>& types();

    ExportBillTypeSheet(Key key, const QString& title, const std::optional<TypesFilter>& current, Callback callback,
                        QWidget* parent = nullptr);

    const std::optional<TypesFilter>& working() const { return m_working; }
    bool isChosen(int type) const { return m_working && m_working->contains(type); }
    /// Taps the row of the type.
    void tapType(int type);
    void confirm();
    /// The row of the type (tests tap it); none while not built.
    QWidget* rowOf(int type) const;

protected:
    QCoro::Task<std::optional<Items>> loadFromDB() override;
    QCoro::Task<bool> needRefresh(std::optional<Items> local) override;
    QCoro::Task<std::optional<Items>> loadFromAPI() override;
    QWidget* buildItem(const int& type, int index) override;
    QList<ActionItem> buildActions() override;

private:
    std::optional<TypesFilter> m_working;
    Callback m_callback;
    QHash<int, QPointer<QWidget>> m_rows;
};

} // namespace zv
