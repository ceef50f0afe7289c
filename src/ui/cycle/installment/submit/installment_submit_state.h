#pragma once

#include "db/db_result.h"
#include "model/asset.h"
#include "model/category.h"
#include "model/installment.h"
#include "net/parser/installment_submit_bean.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace zv {

/// The logic of the three-step installment editor: the plan being built
/// (`Installment::newInstance`), the step, the values of the last step and
/// the checks of each step. The views read and write it; it touches the
/// tables and the event bus only in `applyReply`.
class InstallmentSubmitState final
{
public:
    InstallmentSubmitState();

    int step() const { return m_step; }
    const Installment& plan() const { return m_plan; }
    Installment& plan() { return m_plan; }

    /// Step 0: the trimmed name and the credit card. An error text to show
    /// (the name first), else the plan takes them and step 1 follows.
    std::optional<QString> acceptStep0(const QString& name, const std::optional<Asset>& account);
    /// Step 1's remark when it opens: the plan's remark, else its name.
    QString initialRemark() const;
    /// Step 1: the category, the remark as typed, the keys of the images and
    /// the bill flag. An error text when there is no category; else step 2.
    std::optional<QString> acceptStep1(const std::optional<Category>& category, const QString& remark,
                                       const QStringList& imageKeys, int billFlag);

    // Step 2.
    bool inCount() const { return m_inCount; }
    void setInCount(bool on) { m_inCount = on; }
    const std::optional<QDateTime>& startDate() const { return m_startDate; }
    /// Stores the start and counts the periods already behind `today`.
    void setStartDate(const QDateTime& start, const QDate& today);
    int executedCount() const { return m_executed; }
    /// The executed-periods field: empty for 0.
    QString executedText() const { return m_executed > 0 ? QString::number(m_executed) : QString(); }
    bool saveHidden() const { return m_saveHidden; }
    void revealSave() { m_saveHidden = false; }
    bool isSaving() const { return m_saving; }
    void setSaving(bool on) { m_saving = on; }

    /// The tip under the principal for the fields' texts; empty for none.
    QString moneyTips(const QString& principalText, const QString& periodsText) const;
    /// The tip under the interest; empty for none.
    QString feeTips(const QString& interestText, const QString& periodsText) const;

    /// Whether more periods lie behind the start than the periods field
    /// gives the plan (none while the field is empty).
    bool executedOverPeriods(const QString& periodsText) const;

    /// The check before the plan is shown or saved: an error text, else the
    /// plan takes the totals, the start and the executed periods.
    std::optional<QString> preCheck(const QString& principalText, const QString& periodsText,
                                    const QString& interestText);
    /// The plan as sent: the user and the debt flag set.
    Installment planToSubmit(const QString& userId) const;
    /// Stores a successful reply: the plan (when there is one), the bills,
    /// then the refresh events ("asset.refresh_force" and
    /// "bill.main_refresh_local" only with bills, "install_refresh_loc"
    /// always).
    DbResult<void> applyReply(const InstallmentSubmitBean& reply) const;

    static int parsePeriods(const QString& text);

private:
    Installment m_plan;
    int m_step = 0;
    bool m_inCount = true;
    bool m_saveHidden = true;
    bool m_saving = false;
    std::optional<QDateTime> m_startDate;
    int m_executed = 0;
};

} // namespace zv
