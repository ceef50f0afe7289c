#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QPlainTextEdit;

namespace zv {

class BillEditorState;

/// The line above the editor's chips: the remark field (one to three lines,
/// no border) and the amount as the keypad's text, in the colour of the
/// current bill type. It steps aside while the fee or the coupon is being
/// typed; the editor shows its fee layout in its place then. The remark
/// field lives with the page, so hiding the line keeps what was typed.
class SubmitRemarkAndMoneyWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SubmitRemarkAndMoneyWidget)

public:
    static constexpr int kMaxRemarkLines = 3;

    SubmitRemarkAndMoneyWidget(BillEditorState& entry, std::function<void()> onMoneyTap,
                               QWidget* parent = nullptr);

    QPlainTextEdit* remarkField() const { return m_remark; }
    QLabel* moneyLabel() const { return m_money; }
    QString remark() const;
    void setRemark(const QString& text);
    /// Puts the currency chip before the amount.
    void setCurrencyChip(QWidget* chip);
    QWidget* currencyChip() const { return m_currencyChip; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateVisibility();
    void updateMoney();
    void fitRemarkHeight();

    BillEditorState& m_entry;
    std::function<void()> m_onMoneyTap;
    QPlainTextEdit* m_remark = nullptr;
    QLabel* m_money = nullptr;
    QWidget* m_currencyChip = nullptr;
};

} // namespace zv
