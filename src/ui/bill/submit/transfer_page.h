#pragma once

#include "model/bill.h"
#include "ui/bill/submit/transfer_state.h"

#include <QWidget>
#include <optional>

class QLabel;

namespace zv {

class BillEditorState;
class ElidedLabel;
class ZVSwitchWidget;

/// The transfer tab of the bill editor: the out account row, the swap
/// button, the in account row and, while the in account is a credit card
/// (or an edited bill is a repayment), the "Mark as repayment" row. A row
/// opens the account chooser for its side. The logic is `TransferState`.
class TransferPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TransferPage)

public:
    TransferPage(BillEditorState& entry, std::optional<qint64> initOutId, std::optional<qint64> initInId,
                 TransferState::OnHuanKuan onHuanKuan, std::optional<Bill> editBill,
                 QWidget* parent = nullptr);

    TransferState& state() const { return *m_state; }
    QWidget* outRow() const { return m_outRow; }
    QWidget* inRow() const { return m_inRow; }
    QWidget* swapButton() const { return m_swap; }
    QWidget* huanKuanRow() const { return m_huanKuanRow; }
    ZVSwitchWidget* huanKuanSwitch() const { return m_switch; }
    /// The name and balance texts of a side's row.
    QString nameText(bool isOut) const;
    QString moneyText(bool isOut) const;

    /// Opens the chooser for a side.
    void showChooseAssetSheet(bool isOut);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row
    {
        QWidget* icon = nullptr;
        ElidedLabel* name = nullptr;
        QLabel* money = nullptr;
    };

    QWidget* buildAssetRow(bool isOut, Row& row);
    void refresh();
    void refreshRow(Row& row, const std::optional<Asset>& asset, bool isOut);
    void showHuanKuanTips();

    TransferState* m_state = nullptr;
    QWidget* m_outRow = nullptr;
    QWidget* m_inRow = nullptr;
    QWidget* m_swap = nullptr;
    QWidget* m_huanKuanRow = nullptr;
    ZVSwitchWidget* m_switch = nullptr;
    Row m_out;
    Row m_in;
    std::optional<qint64> m_outIconAsset;
    std::optional<qint64> m_inIconAsset;
};

} // namespace zv
