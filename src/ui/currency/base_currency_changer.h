#pragma once

#include <QCoroTask>
#include <QString>

class QWidget;

namespace zv {

/// Changes the signed-in user's base currency. The same code as now does
/// nothing; otherwise the user confirms the consequences, a loading dialog
/// shows while `user/updateconfig` {"basecur": code} runs, and only on code
/// 200 the code is stored, announced on `HomeState` (`baseCurrencyChanged`)
/// and "asset.refresh_local" then "bill.main_refresh_local" are sent. A
/// refused call changes nothing (the request layer shows its toast).
class BaseCurrencyChanger final
{
public:
    BaseCurrencyChanger() = delete;

    /// Asks first; the change runs once the user confirms.
    static void choose(QWidget* context, const QString& code);
    /// The confirmed change; true when the server took it.
    static QCoro::Task<bool> change(QWidget* context, QString code);
};

} // namespace zv
