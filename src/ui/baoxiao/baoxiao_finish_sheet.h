#pragma once

#include "ui/baoxiao/baoxiao_finish_state.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QAbstractButton;
class QLabel;
class QVBoxLayout;

namespace zv {

class AmountLabel;
class IBxPresenter;
class ProcessButton;
class SelectBillNotifier;
class TapSurface;

/// The form that completes a reimbursement of the chosen bills: receiving
/// account, amount received and time, each changed from its row, then
/// "Complete Reimb.". Embedded in the reimbursement page's bottom panel, or
/// as a sheet (`asSheet`) that closes itself after a reimbursement the
/// server took. The completion refuses bills of several currencies, asks
/// the conversion dialog (bill type 21) whenever the amounts need another
/// currency, confirms, and calls the reimbursement service; a refusal of
/// the server keeps the form and its values.
class BoxiaoFinishSheet final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BoxiaoFinishSheet)

public:
    static constexpr int kConvertBillType = 21;

    BoxiaoFinishSheet(std::shared_ptr<SelectBillNotifier> selection, bool asSheet, QWidget* parent = nullptr);
    ~BoxiaoFinishSheet() override;

    /// The service the completion calls (tests give their own; a new
    /// `BxPresenterImpl` otherwise).
    void setPresenter(std::shared_ptr<IBxPresenter> presenter) { m_presenter = std::move(presenter); }

    BaoxiaoFinishState& state() { return m_state; }
    TapSurface* accountRow() const { return m_accountRow; }
    TapSurface* moneyRow() const { return m_moneyRow; }
    TapSurface* timeRow() const { return m_timeRow; }
    ProcessButton* doneButton() const { return m_done; }
    AmountLabel* moneyLabel() const { return m_money; }
    QLabel* accountLabel() const { return m_accountName; }
    QLabel* convertedLabel() const { return m_converted; }
    QLabel* timeLabel() const { return m_time; }

    /// The rows' actions (tests call them as a tap would).
    void chooseAccount();
    void onAccountChosen(const std::optional<Asset>& account);
    void showInputMoney();
    void applyCustomText(const QString& text);
    void showMoneyTipsSheet();
    void chooseTime();
    /// "Complete Reimb.".
    QCoro::Task<void> onNext();

    void refresh();

private:
    void build();
    void paintHelpIcon();
    QCoro::Task<void> doBaoXiao();

    std::shared_ptr<SelectBillNotifier> m_selection;
    bool m_asSheet;
    BaoxiaoFinishState m_state;
    std::shared_ptr<IBxPresenter> m_presenter;
    bool m_busy = false;
    TapSurface* m_accountRow = nullptr;
    QLabel* m_accountName = nullptr;
    QLabel* m_converted = nullptr;
    TapSurface* m_moneyRow = nullptr;
    QAbstractButton* m_moneyHelp = nullptr;
    AmountLabel* m_money = nullptr;
    QLabel* m_moneyTotal = nullptr;
    TapSurface* m_timeRow = nullptr;
    QLabel* m_time = nullptr;
    ProcessButton* m_done = nullptr;
};

} // namespace zv
