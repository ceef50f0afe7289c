#pragma once

#include "ui/kit/base_page.h"
#include "ui/kit/local_work_progress.h"

#include <QCoroTask>

class QScrollArea;

namespace zv {

class LabsState;
class ZVAppBar;
class ZVListTile;

/// The network and diagnosis tools: the region, the API route, the HTTP
/// proxy, the frame-rate display, the reset of the sync state (signed in
/// only) and the bills waiting for upload. Two taps on the title open the
/// user log.
class LabsPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LabsPage)

public:
    explicit LabsPage(Key key, QWidget* parent = nullptr);
    ~LabsPage() override;

    /// The opener of the link router's labs page and the named page "LabsPage".
    static void registerPages();

    LabsState* state() const { return m_state; }
    ZVAppBar* appBar() const { return m_appBar; }
    /// The rows by name: "route", "proxy", "fps", "reset", "unsync"; null when absent.
    ZVListTile* row(const QString& name) const;

    void tapTitle();
    void showNetworkHost();
    void toggleFps();
    void showResetSyncDialog();
    /// The reset after its confirmation, under the busy dialog of its progress.
    QCoro::Task<void> confirmReset();
    const LocalWorkProgress& localProgress() const { return m_localProgress; }
    void showProxySettings();
    void openUnSyncBills();

private:
    void rebuild();
    QWidget* buildContent();

    LabsState* m_state;
    ZVAppBar* m_appBar = nullptr;
    QScrollArea* m_scroll = nullptr;
    LocalWorkProgress m_localProgress{this};
};

} // namespace zv
