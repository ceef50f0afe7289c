#pragma once

#include "ui/cycle/installment/submit/installment_submit_state.h"
#include "ui/kit/base_page.h"

class QVBoxLayout;

namespace zv {

class BaseInstallmentSubmitPage;

/// Records a new credit-card installment plan in three forward-only steps
/// on one page: the name and card, what the bills carry, then the amounts
/// and rules with the payment plan and Save. The back action leaves the
/// whole page; a saved plan closes it.
class InstallmentSubmitPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InstallmentSubmitPage)

public:
    explicit InstallmentSubmitPage(Key key, QWidget* parent = nullptr);

    /// Registers the page under its name ("InstallmentSubmitPage").
    static void registerPages();

    InstallmentSubmitState& state() { return m_state; }
    /// The view of the current step.
    BaseInstallmentSubmitPage* stepView() const { return m_step; }

private:
    /// Builds the current step's view anew.
    void showStep();

    InstallmentSubmitState m_state;
    QVBoxLayout* m_body = nullptr;
    BaseInstallmentSubmitPage* m_step = nullptr;
    /// What the page's layout holds: the step, or the column around it.
    QWidget* m_stepHost = nullptr;
};

} // namespace zv
