#pragma once

#include <QJsonObject>

namespace zv::test {

/// The journey's steps around the balances the screens show, as the
/// device's user sees them without opening any page first: the wait for
/// the service's balances the app took by itself, what start-up does with
/// them, and a credit card's debt as every page that shows it reads it.
class BalanceSteps final
{
public:
    BalanceSteps() = delete;

    /// Waits until the balances the app asked the service for (after a
    /// save, a synchronisation or at start) have reached the device.
    static QJsonObject settled(const QJsonObject& step);
    /// What start-up does once the window is up: the service's balances.
    static QJsonObject launched(const QJsonObject& step);
    /// A card's debt and available credit on the asset list's first frame
    /// (the stored list), after its service read, after a local refresh,
    /// and in the account chooser; the installment total of each.
    static QJsonObject cardFigures(const QJsonObject& step);
};

} // namespace zv::test
