#pragma once

#include "model/asset.h"
#include "model/bill.h"
#include "ui/asset/debtloan/debt_bill_row_set.h"
#include "ui/kit/base_page.h"

#include <optional>

namespace zv {

class AppendDebtForm;
class ImagePanelWidget;
class ListTileWithLongTrailing;
class OptionEditItem;
class ProcessButton;

/// The form that adds a borrowing to a debt or a lending to a loan, or
/// edits such a bill. A thin view over `AppendDebtForm`; always a pushed page.
class AppendDebtPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppendDebtPage)

public:
    /// Adding to `debt`.
    AppendDebtPage(Key key, const Asset& debt, QWidget* parent = nullptr);
    /// Editing `bill` (type 6 or 7).
    AppendDebtPage(Key key, const Bill& bill, QWidget* parent = nullptr);

    AppendDebtForm* form() const { return m_form; }
    OptionEditItem* nameItem() const { return m_name; }
    OptionEditItem* amountItem() const { return m_amount; }
    OptionEditItem* remarkItem() const { return m_remark; }
    ImagePanelWidget* imagePanel() const { return m_imagePanel; }
    ListTileWithLongTrailing* bookRow() const { return m_billRows ? m_billRows->bookRow() : nullptr; }
    ListTileWithLongTrailing* accountRow() const { return m_billRows ? m_billRows->accountRow() : nullptr; }
    ListTileWithLongTrailing* dateRow() const { return m_billRows ? m_billRows->dateRow() : nullptr; }
    ProcessButton* saveButton() const { return m_save; }

    void onSave();
    void toggleImagePanel();

protected:
    void initState() override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    AppendDebtPage(Key key, std::optional<Asset> debt, std::optional<Bill> bill, QWidget* parent);
    void build();
    void refreshRows();
    void refreshImageIndicator();
    void hideSoftKeyboard();

    AppendDebtForm* m_form = nullptr;
    OptionEditItem* m_name = nullptr;
    OptionEditItem* m_amount = nullptr;
    OptionEditItem* m_remark = nullptr;
    QWidget* m_imageIndicatorHolder = nullptr;
    ImagePanelWidget* m_imagePanel = nullptr;
    std::optional<DebtBillRowSet> m_billRows;
    ProcessButton* m_save = nullptr;
};

} // namespace zv
