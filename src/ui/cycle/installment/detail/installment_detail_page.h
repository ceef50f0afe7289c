#pragma once

#include "model/installment.h"
#include "ui/cycle/installment/detail/installment_detail_header.h"
#include "ui/kit/base_page.h"
#include "ui/kit/option/tap_surface.h"

#include <QCoroTask>
#include <QColor>
#include <QPointer>
#include <QLabel>

class QAbstractButton;

namespace zv {

class CyclePackBills;
class DialogOverlay;
class MonthBillListView;
class ZVAppBar;

/// One installment plan as it was opened: its six figures, its progress
/// (a tap opens the payment plan) and the bills booked for it, read again
/// after every bill event. "Delete" asks twice (the dialog, then a typed-back
/// code), deletes the plan on the server, removes its row, tells the lists
/// ("install_refresh_loc") and closes; the plan's bills stay.
class InstallmentDetailPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InstallmentDetailPage)

public:
    static inline const QString kRefreshEvent = QStringLiteral("install_refresh_loc");

    InstallmentDetailPage(Key key, const Installment& plan, QWidget* parent = nullptr);
    ~InstallmentDetailPage() override;

    const Installment& plan() const { return m_plan; }
    ZVAppBar* appBar() const { return m_appBar; }
    QAbstractButton* deleteAction() const { return m_delete; }
    MonthBillListView* list() const { return m_list; }
    CyclePackBills* bills() const { return m_bills; }
    InstallmentDetailHeader* header() const { return m_header; }
    TapSurface* planRow() const { return m_planRow; }
    QLabel* statusLabel() const { return m_status; }
    bool isDeleting() const { return m_deleting; }
    QAbstractScrollArea* primaryScrollArea() const override;

    /// The progress line and its colour for the plan's status.
    static QString statusText(const Installment& plan);
    static QColor statusColor(const Installment& plan);

    /// "Delete": the first question.
    DialogOverlay* showDeleteDialog();
    /// Opens the payment plan sheet.
    void openPlan();

protected:
    EventHandlers initEventBus() override;
    void initState() override;

private:
    void rebuild();
    QWidget* buildPlanRow();
    void askCode();
    QCoro::Task<void> doDelete();

    Installment m_plan;
    CyclePackBills* m_bills;
    ZVAppBar* m_appBar = nullptr;
    QAbstractButton* m_delete = nullptr;
    MonthBillListView* m_list = nullptr;
    QPointer<InstallmentDetailHeader> m_header;
    QPointer<TapSurface> m_planRow;
    QPointer<QLabel> m_status;
    bool m_deleting = false;
};

} // namespace zv
