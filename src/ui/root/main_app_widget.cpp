#include "ui/root/main_app_widget.h"

#include "core/clock.h"
#include "core/event_bus.h"
#include "core/kv.h"
#include "core/kv_type_error.h"
#include "core/local_auth_kit.h"
#include "ui/bill/submit_bill_page.h"
#include "ui/home/home_page.h"
#include "ui/kit/page_lifecycle_listener.h"
#include "ui/kit/page_navigator.h"
#include "ui/security/local_auth_page.h"

#include <QDebug>
#include <QStackedLayout>

namespace zv {

MainAppWidget::MainAppWidget(QWidget* parent) : QWidget(parent), m_opener([](QWidget* context) { SubmitBillPage::open(context); })
{
    setObjectName(QStringLiteral("MainAppWidget"));
    m_stack = new QStackedLayout(this);
    m_stack->setStackingMode(QStackedLayout::StackAll);
    m_stack->setContentsMargins(0, 0, 0, 0);

    m_quickOpenTimer.setSingleShot(true);
    m_quickOpenTimer.setInterval(kQuickOpenDelayMs);
    connect(&m_quickOpenTimer, &QTimer::timeout, this, [this] {
        if (m_opener)
            m_opener(this);
    });

    // A newly signed-in user's lock applies at once.
    EventBus::eventBus().addListener(
        QStringLiteral("account.change"),
        [this](const QVariant&) {
            LocalAuthKit::init();
            rebuild();
        },
        this);
    LocalAuthKit::init();
    if (LocalAuthKit::coverType() == LocalAuthKit::Security_Protect_NONE)
        loadQuickOpen();

    m_lifecycle = new PageLifecycleListener(
        [this] {
            if (!isLocked())
                m_referenceTime = Clock::instance().nowMs();
        },
        [this](qint64) {
            if (LocalAuthKit::needAuth(m_referenceTime))
                rebuild();
        },
        this);
    rebuild();
}

MainAppWidget::~MainAppWidget()
{
    EventBus::eventBus().removeOwner(this);
}

void MainAppWidget::rebuild()
{
    if (!m_home) {
        // The home is made inside its navigator in the window: it lays
        // itself out once for the window's width (not a lone widget's
        // default size), and its built tree is not moved to another parent.
        m_navigator = new PageNavigator(nullptr, this);
        m_stack->addWidget(m_navigator);
        m_home = BasePage::create<HomePage>(m_navigator);
        m_navigator->push(m_home);
    }
    m_home->retranslate();
    // A lock that nothing on this machine can verify never covers the page.
    const bool lock = LocalAuthKit::coverType() != LocalAuthKit::Security_Protect_NONE &&
                      LocalAuthKit::needAuth(m_referenceTime);
    if (lock && !m_lock) {
        m_lock = new LocalAuthPage([this](bool ok) { onAuthFinished(ok); }, this);
        m_stack->addWidget(m_lock);
        m_stack->setCurrentWidget(m_lock);
        m_lock->raise();
    } else if (!lock && m_lock) {
        m_stack->removeWidget(m_lock);
        m_lock->hide();
        m_lock->deleteLater();
        m_lock = nullptr;
        m_stack->setCurrentWidget(m_navigator);
    }
}

void MainAppWidget::handleApplicationState(Qt::ApplicationState state)
{
    m_lifecycle->handleState(state);
}

void MainAppWidget::onAuthFinished(bool success)
{
    m_referenceTime = success ? Clock::instance().nowMs() : -1;
    // The page calls in from its own key handler: take it down after that returns.
    QTimer::singleShot(0, this, [this, success] {
        rebuild();
        if (success)
            loadQuickOpen();
    });
}

void MainAppWidget::loadQuickOpen()
{
    bool on = false;
    try {
        on = KV::getUserBool(QStringLiteral("isQuickOpen"), false);
    } catch (const KvTypeError& e) {
        qWarning() << "MainApp: isQuickOpen has the wrong kind:" << e.what();
    }
    if (on)
        m_quickOpenTimer.start();
}

} // namespace zv
