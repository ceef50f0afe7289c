#pragma once

#include "model/asset.h"
#include "ui/kit/base_page.h"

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
    ListTileWithLongTrailing* accountRow() const { return m_accountRow; }
    ListTileWithLongTrailing* dateRow() const { return m_dateRow; }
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
    ListTileWithLongTrailing* m_bookRow = nullptr;
    ListTileWithLongTrailing* m_accountRow = nullptr;
    ListTileWithLongTrailing* m_dateRow = nullptr;
    ProcessButton* m_save = nullptr;
};

} // namespace zv
