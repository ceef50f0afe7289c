#pragma once

#include <QWidget>
#include <functional>

class QLabel;

namespace zv {

class AssetStat;
class TapSurface;

/// The entry to debts and loans under the totals card: what the user still
/// owes and is owed, as amounts without sign; nothing while signed out. A
/// half opens the debt and loan home of its kind through `openDebtLoanHome`
/// (sub-type 51 debts, 52 loans), which that screen fills.
class DebtLoanEntryWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DebtLoanEntryWidget)

public:
    /// Opens the unfinished debts (51) or loans (52).
    static inline std::function<void(QWidget* context, int subType)> openDebtLoanHome;

    explicit DebtLoanEntryWidget(const AssetStat& stat, QWidget* parent = nullptr);

    bool isShown() const { return m_debt != nullptr; }
    QLabel* debtLabel() const { return m_debt; }
    QLabel* loanLabel() const { return m_loan; }
    TapSurface* debtHalf() const { return m_debtHalf; }
    TapSurface* loanHalf() const { return m_loanHalf; }

    /// A tap on a half.
    void open(int subType);

private:
    TapSurface* buildHalf(const QString& icon, const QString& caption, double amount, bool start, QLabel** value);

    QLabel* m_debt = nullptr;
    QLabel* m_loan = nullptr;
    TapSurface* m_debtHalf = nullptr;
    TapSurface* m_loanHalf = nullptr;
};

} // namespace zv
