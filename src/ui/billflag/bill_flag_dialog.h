#pragma once

#include <QWidget>
#include <functional>

class QLabel;

namespace zv {

class ZVCheckBox;
class ZVSwitchWidget;

/// Edits the flag bits of one bill ("Bill Mark"): 1 leaves it out of the
/// income and spending totals, 2 out of budgets (not offered for income).
/// Its header switch turns the whole feature off after a question. Nothing
/// about the bill is stored here: `onChanged` hears (true, bits) after
/// Confirm, or (false, 0) once the feature was switched off; any other way
/// of closing says nothing.
class BillFlagDialog final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BillFlagDialog)

public:
    using OnChanged = std::function<void(bool flagOn, int flag)>;

    static constexpr int kNotCount = 1;
    static constexpr int kNotBudget = 2;
    /// The help page, under the deployment's "help_site_url".
    static constexpr const char* kGuidePath = "ji-zhang-jie-mian/not_include.html";

    BillFlagDialog(int flag, int billType, OnChanged onChanged, QWidget* parent = nullptr);

    int flag() const { return m_flag; }
    bool switchOn() const { return m_switchOn; }
    ZVSwitchWidget* switchWidget() const { return m_switch; }
    /// The check rows: the budget row is none for income.
    QWidget* notCountRow() const { return m_notCountRow; }
    QWidget* notBudgetRow() const { return m_notBudgetRow; }
    QWidget* confirmButton() const { return m_confirm; }
    QLabel* guideLabel() const { return m_guide; }

    /// Flips a bit while the feature switch is on.
    void toggleFlag(int bit);
    void onConfirm();
    /// The header switch changed.
    void onClose();
    void onGuide();
    static QString guideUrl();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildCheckRow(const QString& title, int bit, ZVCheckBox** box);
    void refresh();
    void updateApiConfig();
    void restoreSwitch();

    int m_flag;
    int m_billType;
    OnChanged m_onChanged;
    bool m_switchOn = true;
    bool m_confirmedOff = false;
    ZVSwitchWidget* m_switch = nullptr;
    QWidget* m_notCountRow = nullptr;
    QWidget* m_notBudgetRow = nullptr;
    ZVCheckBox* m_notCountBox = nullptr;
    ZVCheckBox* m_notBudgetBox = nullptr;
    QWidget* m_confirm = nullptr;
    QLabel* m_guide = nullptr;
};

} // namespace zv
