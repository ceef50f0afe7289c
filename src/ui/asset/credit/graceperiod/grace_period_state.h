#pragma once

#include "model/grace_period.h"

#include <QList>
#include <QObject>
#include <optional>

namespace zv {

/// The grace-period values the asset screens share: the user's feature
/// switch ("graceperiod", on by default, read from the user's settings at
/// every look) and the rows of the user's credit cards, computed while the
/// switch is on and absent while it is off. The rows are computed again by
/// `reload`: when an entry is made, on "grace_period.refresh", after the
/// list page saves and after an account is saved.
class GracePeriodState final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GracePeriodState)

public:
    static GracePeriodState& instance();

    bool switchOn() const;
    /// Stores the user's switch and computes the rows again.
    void setSwitchOn(bool on);

    /// None while the switch is off or before the first load.
    const std::optional<QList<GracePeriod>>& rows() const { return m_rows; }
    /// The rows of the local asset table now (a failed read gives none).
    void reload();

signals:
    void rowsChanged();

private:
    GracePeriodState() = default;

    std::optional<QList<GracePeriod>> m_rows;
};

} // namespace zv
