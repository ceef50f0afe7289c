#pragma once

#include "model/bill.h"
#include "ui/bill/refund/refund_submit_state.h"
#include "ui/kit/base_page.h"

#include <QCoroTask>
#include <QPointer>
#include <functional>

class QVBoxLayout;

namespace zv {

class ImagePanelWidget;
class ListTileWithLongTrailing;
class OptionEditItem;
class ProcessButton;

/// Records a refund against a spending or reimbursable bill, or edits a
/// recorded refund: the source bill's row, the account the money returns
/// to, the time (never before the source bill), the amount (empty: the
/// remaining refundable amount), a remark and images, then the server's
/// refund action. On success the reply is stored, the balances move and
/// the page closes; a refusal keeps the page with its input.
class RefundSubmitPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RefundSubmitPage)

public:
    /// Opens a new refund of `bill` after the sign-in, owner and type checks.
    static RefundSubmitPage* newRefund(QWidget* context, const Bill& bill);
    /// Opens a refund bill (type 20) for editing after the sign-in check.
    static RefundSubmitPage* editRefund(QWidget* context, const Bill& bill);
    /// Registers the named "RefundSubmitPage" ("bill", and "isNew" for a new
    /// refund of it), which the preview's Refund and a refund's Edit open.
    static void registerPages();

    /// `isNew`: `bill` is the source bill; else the refund bill.
    RefundSubmitPage(Key key, const Bill& bill, bool isNew, QWidget* parent = nullptr);

    RefundSubmitState& state() { return m_state; }
    ListTileWithLongTrailing* accountRow() const { return m_accountRow; }
    ListTileWithLongTrailing* timeRow() const { return m_timeRow; }
    OptionEditItem* amountItem() const { return m_amount; }
    OptionEditItem* remarkItem() const { return m_remark; }
    ImagePanelWidget* imagePanel() const { return m_panel; }
    ProcessButton* saveButton() const { return m_save; }
    bool isSaving() const { return m_saving; }

    void onChangeAsset(const std::optional<Asset>& asset);
    void showDatePicker();
    void toggleImagePanel();
    /// The save flow; completes when the server answered (or a check refused).
    QCoro::Task<void> onSave();

protected:
    void initState() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Takes the keyboard from the field that has it.
    void dropFocus();
    void rebuildSource();
    void refreshRows();
    void setSaving(bool saving);
    void showCurrencyDialog();

    RefundSubmitState m_state;
    QWidget* m_form = nullptr;
    QVBoxLayout* m_sourceBox = nullptr;
    ListTileWithLongTrailing* m_accountRow = nullptr;
    QVBoxLayout* m_accountBox = nullptr;
    ListTileWithLongTrailing* m_timeRow = nullptr;
    QVBoxLayout* m_timeBox = nullptr;
    OptionEditItem* m_amount = nullptr;
    OptionEditItem* m_remark = nullptr;
    ImagePanelWidget* m_panel = nullptr;
    ProcessButton* m_save = nullptr;
    bool m_panelOpen = false;
    bool m_saving = false;
    bool m_withTime = false;
};

} // namespace zv
