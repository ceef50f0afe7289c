#pragma once

#include "model/asset.h"
#include "model/bill.h"
#include "ui/asset/debtloan/debt_bill_form_page.h"

#include <optional>

namespace zv {

class AppendDebtForm;

/// The form that adds a borrowing to a debt or a lending to a loan, or
/// edits such a bill. A thin view over `AppendDebtForm`; always a pushed page.
class AppendDebtPage final : public DebtBillFormPage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppendDebtPage)

public:
    /// Adding to `debt`.
    AppendDebtPage(Key key, const Asset& debt, QWidget* parent = nullptr);
    /// Editing `bill` (type 6 or 7).
    AppendDebtPage(Key key, const Bill& bill, QWidget* parent = nullptr);

    AppendDebtForm* form() const { return m_form; }

protected:
    void initState() override;
    void save(ImagePanelState* images) override;

private:
    AppendDebtPage(Key key, std::optional<Asset> debt, std::optional<Bill> bill, QWidget* parent);
    void build();
    void refreshRows();

    AppendDebtForm* m_form = nullptr;
};

} // namespace zv
