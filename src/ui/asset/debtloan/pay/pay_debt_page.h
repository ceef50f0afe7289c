#pragma once

#include "model/asset.h"
#include "ui/asset/debtloan/debt_bill_row_set.h"
#include "ui/kit/base_page.h"

#include <optional>

namespace zv {

class ImagePanelWidget;
class ListTileWithLongTrailing;
class OptionEditItem;
class PayDebtForm;
class ProcessButton;

/// The form of a repayment of a debt or a receipt on a loan, with optional
/// interest. A thin view over `PayDebtForm`; always a pushed page.
class PayDebtPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PayDebtPage)

public:
    PayDebtPage(Key key, const Asset& debt, QWidget* parent = nullptr);

    PayDebtForm* form() const { return m_form; }
    OptionEditItem* nameItem() const { return m_name; }
    OptionEditItem* amountItem() const { return m_amount; }
    OptionEditItem* interestItem() const { return m_interest; }
    OptionEditItem* remarkItem() const { return m_remark; }
    ImagePanelWidget* imagePanel() const { return m_imagePanel; }
    ListTileWithLongTrailing* bookRow() const { return m_billRows ? m_billRows->bookRow() : nullptr; }
    ListTileWithLongTrailing* accountRow() const { return m_billRows ? m_billRows->accountRow() : nullptr; }
    ListTileWithLongTrailing* dateRow() const { return m_billRows ? m_billRows->dateRow() : nullptr; }
    ProcessButton* saveButton() const { return m_save; }

    void onSave();
    void toggleImagePanel();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void build();
    void refreshRows();
    void refreshImageIndicator();
    void hideSoftKeyboard();

    PayDebtForm* m_form = nullptr;
    OptionEditItem* m_name = nullptr;
    OptionEditItem* m_amount = nullptr;
    OptionEditItem* m_interest = nullptr;
    OptionEditItem* m_remark = nullptr;
    QWidget* m_imageIndicatorHolder = nullptr;
    ImagePanelWidget* m_imagePanel = nullptr;
    std::optional<DebtBillRowSet> m_billRows;
    ProcessButton* m_save = nullptr;
};

} // namespace zv
