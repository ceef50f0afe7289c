#pragma once

#include "model/stat/stat_set.h"

#include <QString>
#include <functional>
#include <optional>

namespace zv {

/// The header row of a group of a grouped bill list: a title, a summary
/// text and the totals of the group's bills. Built anew at every rebuild of
/// its list; only its collapse key ties it to the collapsed state of the
/// group it replaces.
class AbsBillGroup
{
public:
    std::optional<QString> currency; // none: the base currency
    /// The totals; in a list that reads its groups on demand, a closed
    /// group's totals stay empty until `totals()` reads them.
    StatSet stat;

    virtual ~AbsBillGroup() = default;

    /// The totals, read first when the group's bills were never read (the
    /// header of a closed group of a list that reads months on demand).
    const StatSet& totals();
    /// What `totals()` reads the totals with, once; cleared by the read.
    void setTotalsLoader(std::function<StatSet()> loader) { m_totalsLoader = std::move(loader); }
    bool hasPendingTotals() const { return bool(m_totalsLoader); }

    /// The key under which the list keeps the group's collapsed state; built
    /// on first use, then kept.
    QString getCollapseKey() const;
    double getTotalIncome() const { return stat.totalIncome(); }
    double getTotalSpend() const { return stat.totalSpend(); }

    virtual QString getTitle() const = 0;
    /// The summary: income, spending and reimbursable money when there is
    /// some, with the base currency sign when several currencies are on.
    virtual QString getTotal() const;

protected:
    AbsBillGroup() = default;
    Q_DISABLE_COPY_MOVE(AbsBillGroup)

    virtual QString buildCollapseKey() const = 0;

private:
    mutable std::optional<QString> m_collapseKey;
    std::function<StatSet()> m_totalsLoader;
};

} // namespace zv
