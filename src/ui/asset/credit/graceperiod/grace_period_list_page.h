#pragma once

#include "model/grace_period.h"
#include "ui/kit/base_page.h"

#include <QList>
#include <optional>

class QVBoxLayout;

namespace zv {

class ZVSwitchWidget;

/// The grace period list: every credit card with its statement and
/// repayment days and its current and longest interest-free days
/// ("47 days/51 days"). In setting mode each card has a check box that
/// leaves it out of the feature, and a switch turns the whole feature off
/// (after a confirmation); "Confirm" stores the left-out cards. The rows
/// are read once after the first frame; changes live in the page until
/// they are confirmed.
class GracePeriodListPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GracePeriodListPage)

public:
    static inline const QString kGuidePath = QStringLiteral("assets/credit/grace_period.html");

    explicit GracePeriodListPage(Key key, QWidget* parent = nullptr);

    /// "Statement 05 Repayment 25": the statement day and the repayment day
    /// as two digits; for "Nd" the day N days after this month's statement day.
    static QString getStateDate(int stateDay, const std::optional<QString>& payDate);

    /// Reads the rows: the user's cards while the feature is on, else none.
    void loadList();
    const std::optional<QList<GracePeriod>>& rows() const { return m_rows; }
    bool isSettingMode() const { return m_settingMode; }
    bool switchValue() const { return m_switchOn; }
    /// The rows as shown (outside setting mode the left-out cards are hidden).
    QList<int> shownRowIndexes() const;

    /// "Settings".
    void enterSettingMode();
    /// A row's tap or check box in setting mode with the switch on.
    void toggleRow(int index);
    /// The switch in setting mode: on stores at once; off asks first.
    void onSwitchChanged(bool on);
    /// "Confirm": stores the left-out cards and leaves setting mode.
    void saveConfigs();
    /// The question before the feature goes off.
    void closeConfirm();
    /// "View details": the guide sheet.
    void showGuide();

protected:
    void initState() override;

private:
    void rebuild();
    QWidget* buildHeader();
    QWidget* buildRow(int index);
    QWidget* buildSettingEntry();

    bool m_settingMode = false;
    bool m_switchOn = true;
    std::optional<QList<GracePeriod>> m_rows;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_body = nullptr;
};

} // namespace zv
