#pragma once

#include <QWidget>

namespace zv {

class InstallmentSubmitState;

/// The base of the installment editor's three step views: each shows the
/// step indicator at its top and works on the editor's one state.
class BaseInstallmentSubmitPage : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BaseInstallmentSubmitPage)

public:
    /// The three numbered steps with their labels on the card colour, the
    /// current one in the accent colour, the others in the hint colour.
    static QWidget* buildPageIndicator(int step, QWidget* parent);

    InstallmentSubmitState& state() { return m_state; }

protected:
    BaseInstallmentSubmitPage(InstallmentSubmitState& state, QWidget* parent);

    /// Takes the keyboard from the field that has it.
    void dropFocus();

    InstallmentSubmitState& m_state;
};

} // namespace zv
