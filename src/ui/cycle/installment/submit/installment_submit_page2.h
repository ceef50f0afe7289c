#pragma once

#include "ui/cycle/installment/submit/base_installment_submit_page.h"

#include <QCoroTask>
#include <functional>

class QLabel;
class QVBoxLayout;

namespace zv {

class ListTileWithLongTrailing;
class OptionEditItem;
class OptionItem;
class ProcessButton;
class ZVSwitchWidget;

/// Step 2 of the installment editor: the amounts and rules. Whether the
/// plan counts in the card's debt, the start date (its executed periods
/// worked out from today), the principal (2 decimals, 12 characters), the
/// periods (4 digits), the interest and its rule, the remainder rule, and
/// the tips that split the amounts as the plan will. "Billing Plan" shows
/// the payment plan; Save appears one second after the first plan that
/// passed the checks, asks for confirmation, sends the plan and stores the
/// reply. A failed save keeps every value.
class InstallmentSubmitPage2 final : public BaseInstallmentSubmitPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InstallmentSubmitPage2)

public:
    using OnSaved = std::function<void()>;

    static constexpr int kRevealSaveMs = 1000;

    InstallmentSubmitPage2(InstallmentSubmitState& state, OnSaved onSaved, QWidget* parent = nullptr);

    ZVSwitchWidget* inCountSwitch() const { return m_inCount; }
    OptionItem* startRow() const { return m_startRow; }
    OptionEditItem* principalItem() const { return m_principal; }
    OptionEditItem* periodsItem() const { return m_periods; }
    OptionEditItem* interestItem() const { return m_interest; }
    ListTileWithLongTrailing* executedRow() const { return m_executedRow; }
    OptionItem* feeRuleRow() const { return m_feeRuleRow; }
    OptionItem* leftRuleRow() const { return m_leftRuleRow; }
    QLabel* moneyTipsLabel() const { return m_moneyTips; }
    /// Shown while the start lies more periods back than the plan has.
    QLabel* executedWarningLabel() const { return m_executedWarning; }
    QLabel* feeTipsLabel() const { return m_feeTips; }
    ProcessButton* planButton() const { return m_plan; }
    ProcessButton* saveButton() const { return m_save; }

    void showDatePicker();
    /// Stores the picked start and fills the executed periods.
    void setStartDate(const QDateTime& start);
    void showExecutedInfo();
    void showFeeRuleSheet();
    void showLeftRuleSheet();
    void setFeeType(int index);
    void setLeftType(int index);
    /// The "Billing Plan" press.
    void showPlan();
    /// The "Save" press: the checks, then the confirmation.
    void onSave();
    /// The confirmed save; completes when the reply was handled.
    QCoro::Task<void> doSave();

private:
    /// Brings the tips, the rule rows and the buttons up to date.
    void refresh();
    void rebuildRows();
    void setSaving(bool saving);

    OnSaved m_onSaved;
    bool m_withTime = false;
    bool m_revealPending = false;
    ZVSwitchWidget* m_inCount = nullptr;
    QVBoxLayout* m_startBox = nullptr;
    OptionItem* m_startRow = nullptr;
    OptionEditItem* m_principal = nullptr;
    OptionEditItem* m_periods = nullptr;
    QVBoxLayout* m_executedBox = nullptr;
    ListTileWithLongTrailing* m_executedRow = nullptr;
    QLabel* m_executedWarning = nullptr;
    QLabel* m_moneyTips = nullptr;
    OptionEditItem* m_interest = nullptr;
    QVBoxLayout* m_feeRuleBox = nullptr;
    OptionItem* m_feeRuleRow = nullptr;
    QLabel* m_feeTips = nullptr;
    QVBoxLayout* m_leftRuleBox = nullptr;
    OptionItem* m_leftRuleRow = nullptr;
    ProcessButton* m_plan = nullptr;
    ProcessButton* m_save = nullptr;
};

} // namespace zv
