#pragma once

#include "model/asset.h"
#include "ui/asset/debtloan/debt_bill_form_page.h"

#include <optional>

namespace zv {

class PayDebtForm;

/// The form of a repayment of a debt or a receipt on a loan, with optional
/// interest. A thin view over `PayDebtForm`; always a pushed page.
class PayDebtPage final : public DebtBillFormPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PayDebtPage)

public:
    PayDebtPage(Key key, const Asset& debt, QWidget* parent = nullptr);

    PayDebtForm* form() const { return m_form; }
    OptionEditItem* interestItem() const { return m_interest; }

protected:
    void save(ImagePanelState* images) override;

private:
    void build();
    void refreshRows();

    PayDebtForm* m_form = nullptr;
    OptionEditItem* m_interest = nullptr;
};

} // namespace zv
