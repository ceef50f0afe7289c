#pragma once

#include "ui/security/local_auth_page.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

class QStackedLayout;

namespace zv {

class HomePage;
class PageNavigator;

class PageLifecycleListener;

/// The root state beneath the application frame: it keeps the window's page
/// stack, with the home page at its root, for the whole run and covers it
/// with the lock page while the app lock asks
/// for verification, that is whenever it is rebuilt more than 60,000 ms
/// after the reference time (the last unlock, or the last time the
/// application left the foreground while unlocked). With the user's
/// "isQuickOpen" on, it opens the bill editor 250 ms after start (when no
/// lock is set) and after every successful unlock.
class MainAppWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainAppWidget)

public:
    using BillEditorOpener = std::function<void(QWidget* context)>;

    static constexpr int kQuickOpenDelayMs = 250;

    explicit MainAppWidget(QWidget* parent = nullptr);
    ~MainAppWidget() override;

    /// Shows the home page, covered by the lock page when the lock is due.
    void rebuild();

    HomePage* homePage() const { return m_home; }
    /// The window's page stack; the home page is its root.
    PageNavigator* navigator() const { return m_navigator; }
    /// The lock page while it covers the home page, else null.
    LocalAuthPage* lockPage() const { return m_lock; }
    bool isLocked() const { return m_lock != nullptr; }
    qint64 referenceTime() const { return m_referenceTime; }
    /// The pending quick open (tests read its interval and state).
    const QTimer& quickOpenTimer() const { return m_quickOpenTimer; }

    /// Replaces what quick open calls (tests; the default opens the editor).
    void setBillEditorOpener(BillEditorOpener opener) { m_opener = std::move(opener); }
    /// The lifecycle reports of the application land here.
    void handleApplicationState(Qt::ApplicationState state);

private:
    void onAuthFinished(bool success);
    void loadQuickOpen();

    HomePage* m_home = nullptr;
    PageNavigator* m_navigator = nullptr;
    QPointer<LocalAuthPage> m_lock;
    QStackedLayout* m_stack = nullptr;
    PageLifecycleListener* m_lifecycle = nullptr;
    qint64 m_referenceTime = -1;
    QTimer m_quickOpenTimer;
    BillEditorOpener m_opener;
};

} // namespace zv
