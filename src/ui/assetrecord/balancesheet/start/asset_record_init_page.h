#pragma once

#include "net/api_result.h"
#include "ui/kit/base_page.h"

#include <QCoroTask>
#include <functional>

class QLabel;
class QStackedWidget;

namespace zv {

class ActivityIndicator;

/// Prepares the net-worth records of the account on the server
/// ("assetline/init") once the page shows. On success it marks the account
/// as initialised, switches the records on (both before anything else
/// happens), closes itself and runs the callback. A refused or failed call
/// stores nothing and shows the failure with Close and Retry.
class AssetRecordInitPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssetRecordInitPage)

public:
    /// Per-user flag: the net-worth records of the account were initialised.
    static inline const QString kInitDoneKey = QStringLiteral("asset_record_init_done");
    static inline const QString kSwitchName = QStringLiteral("assetrecord");
    /// The server call with the user id; `AssetLineAPI::init` when unset.
    /// Screenshots hold it back to draw the waiting page.
    static inline std::function<QCoro::Task<APIResult>(const QString& userId)> initRequest;

    AssetRecordInitPage(Key key, std::function<void()> callback, QWidget* parent = nullptr);

    bool isBusy() const { return m_busy; }
    bool hasFailed() const { return m_failed; }
    QWidget* busyView() const;
    QWidget* failedView() const;

    /// Asks the server; a second call while one runs does nothing.
    QCoro::Task<void> checkInit();
    /// Marks the records as initialised and switched on for the user.
    static void markInitialised();

protected:
    void initState() override;

private:
    void refresh();

    std::function<void()> m_callback;
    QStackedWidget* m_stack = nullptr;
    bool m_busy = false;
    bool m_failed = false;
};

} // namespace zv
