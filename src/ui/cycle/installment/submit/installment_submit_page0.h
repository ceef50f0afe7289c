#pragma once

#include "model/asset.h"
#include "ui/cycle/installment/submit/base_installment_submit_page.h"

#include <functional>
#include <optional>

class QVBoxLayout;

namespace zv {

class ListTileWithLongTrailing;
class OptionEditItem;
class ProcessButton;

/// Step 0 of the installment editor: the plan's name (at most 20
/// characters) and the credit card it is paid from.
class InstallmentSubmitPage0 final : public BaseInstallmentSubmitPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InstallmentSubmitPage0)

public:
    /// Gets the name and the card after the step's checks.
    using OnNext = std::function<void()>;

    InstallmentSubmitPage0(InstallmentSubmitState& state, OnNext onNext, QWidget* parent = nullptr);

    OptionEditItem* nameItem() const { return m_name; }
    ListTileWithLongTrailing* accountRow() const { return m_accountRow; }
    ProcessButton* nextButton() const { return m_next; }
    const std::optional<Asset>& account() const { return m_account; }

    void setAccount(const std::optional<Asset>& account);
    void openAccountChooser();
    /// The "Next step" press.
    void next();

private:
    void rebuildAccountRow();

    OnNext m_onNext;
    OptionEditItem* m_name = nullptr;
    ListTileWithLongTrailing* m_accountRow = nullptr;
    QVBoxLayout* m_accountBox = nullptr;
    ProcessButton* m_next = nullptr;
    std::optional<Asset> m_account;
};

} // namespace zv
