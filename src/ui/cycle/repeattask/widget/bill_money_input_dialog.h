#pragma once

#include "core/pair.h"

#include <QWidget>
#include <functional>

class QAbstractButton;
class QLabel;
class QLineEdit;

namespace zv {

class OptionEditItem;
class ZVDialogButton;

/// The amount of a recurring bill in one dialog: the total and, by bill
/// type, a coupon (every type but income) and a fee (transfers and credit
/// repayments). The pair it takes and gives is (total, fee), a coupon being
/// a negative fee; fee and coupon empty each other as they are typed, and a
/// coupon wins when both reach Confirm.
///
/// Confirm refuses (with a toast, keeping the texts) a total that is not
/// above 0, and a fee or a coupon above the total (moving the focus to it);
/// otherwise it closes the dialog and calls back once. Cancel, Escape and a
/// tap outside close it without an answer. Enter in a field moves on to the
/// next one and confirms from the last.
class BillMoneyInputDialog final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BillMoneyInputDialog)

public:
    using MoneyPair = Pair<double, double>;
    using OnConfirm = std::function<void(const MoneyPair& pair)>;

    /// The most characters an amount field takes.
    static constexpr int kMoneyLength = 12;

    BillMoneyInputDialog(int billType, const MoneyPair& pair, OnConfirm onConfirm, QWidget* parent = nullptr);

    /// Opens the dialog over the window of `context`, the total focused.
    static BillMoneyInputDialog* show(QWidget* context, int billType, const MoneyPair& pair,
                                      OnConfirm onConfirm);

    static bool showsCoupon(int billType);
    static bool showsFee(int billType);
    /// The starting text of a field: the amount without thousands
    /// separators, whole amounts without decimals; empty unless above 0.
    static QString startText(double amount);

    int billType() const { return m_billType; }
    QLineEdit* totalField() const;
    /// None for income.
    QLineEdit* couponField() const;
    /// None but for transfers and credit repayments.
    QLineEdit* feeField() const;
    /// None unless both coupon and fee are shown.
    QLabel* subTitleLabel() const { return m_subTitle; }
    QAbstractButton* helpButton() const { return m_help; }
    ZVDialogButton* cancelButton() const { return m_cancel; }
    ZVDialogButton* confirmButton() const { return m_confirm; }

    /// Confirm: false when refused (a toast says why).
    bool confirm();
    /// The tips on fee and coupon, in a sheet.
    void showTipsSheet();

private:
    OptionEditItem* buildInputWidget(const QString& title, const QString& name, double amount);
    void chainFields();
    double read(const OptionEditItem* item) const;
    void refuse(const QString& message, OptionEditItem* focus);

    int m_billType;
    OnConfirm m_onConfirm;
    OptionEditItem* m_total = nullptr;
    OptionEditItem* m_coupon = nullptr;
    OptionEditItem* m_fee = nullptr;
    QLabel* m_subTitle = nullptr;
    QAbstractButton* m_help = nullptr;
    ZVDialogButton* m_cancel = nullptr;
    ZVDialogButton* m_confirm = nullptr;
};

} // namespace zv
