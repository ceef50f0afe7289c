#pragma once

#include "model/bill.h"
#include "model/installment.h"
#include "ui/kit/sheet/abs_list_sheet_state.h"

class QLabel;

namespace zv {

class HeaderMoneyItemWidget;

/// The payment plan of one installment plan: a header with the title (and
/// the 120-period note for longer plans) over the principal, the interest
/// and their sum, and one numbered row per period as `generatePlanBills`
/// computes it, periods still ahead numbered in the accent colour. Nothing
/// is loaded from the server and nothing is stored.
class InstallmentPlanBillsSheet final : public AbsListSheetState<Bill>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InstallmentPlanBillsSheet)

public:
    InstallmentPlanBillsSheet(Key key, const Installment& plan, QWidget* parent = nullptr);

    /// Opens the sheet for the plan with `showSheet`.
    static void show(QWidget* context, const Installment& plan);

    const Installment& plan() const { return m_plan; }
    /// The header's note on the 120 shown periods; none for shorter plans.
    QLabel* limitNote() const { return m_limitNote; }
    QList<HeaderMoneyItemWidget*> figures() const { return m_figures; }

protected:
    QCoro::Task<std::optional<Items>> loadFromDB() override;
    QCoro::Task<bool> needRefresh(std::optional<Items> local) override;
    QCoro::Task<std::optional<Items>> loadFromAPI() override;
    QWidget* buildItem(const Bill& bill, int index) override;
    QWidget* buildTitle(const QString& title, const std::optional<QString>& subTitle) override;

private:
    Installment m_plan;
    QLabel* m_limitNote = nullptr;
    QList<HeaderMoneyItemWidget*> m_figures;
};

} // namespace zv
