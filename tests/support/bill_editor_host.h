#pragma once

// For the screen tests only: it needs the ui layer, which this library
// does not link.

#include "core/event_bus.h"
#include "core/zv_money_formatter.h"
#include "net/account_manager.h"
#include "support/api_test_fixture.h"
#include "server/category_list_service.h"
#include "support/fake_clock.h"
#include "support/temp_database.h"
#include "ui/bill/submit/submit_bill_page_state.h"
#include "ui/bill/submit_bill_page.h"
#include "ui/kit/page_navigator.h"

#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace zv::test {

/// What the bill editor's tests share, made in init and dropped in cleanup:
/// the test server knowing the user (with its category list), nobody
/// signed in but the account's hooks installed, "." and "," as separators,
/// a fresh database, a fake clock, and a shown window with a page stack in
/// which `open` puts the editor.
class BillEditorHost final
{
public:
    BillEditorHost(const QString& userId, const QString& dbName, qint64 nowMs)
        : m_userId(userId),
          api(std::make_unique<ApiTestFixture>()),
          categoryList(std::make_unique<server::CategoryListService>(api->server))
    {
        EventBus::eventBus().clear();
        api->server.addUser(userId, QStringLiteral("token"));
        AccountManager::instance().resetForTest();
        AccountManager::installHooks();
        ZVMoneyFormatter::setSeparators(QStringLiteral("."), QStringLiteral(","));
        db = std::make_unique<TempDatabase>(dbName);
        clock = std::make_unique<FakeClock>(nowMs);
        SubmitBillPage::hooks() = {};
    }
    ~BillEditorHost()
    {
        window.reset();
        SubmitBillPage::hooks() = {};
        AccountManager::instance().resetForTest();
        clock.reset();
        db.reset();
        categoryList.reset();
        api.reset();
    }
    Q_DISABLE_COPY_MOVE(BillEditorHost)

    bool signIn() { return AccountManager::instance().onPreLogin(User(m_userId), QStringLiteral("token")); }

    /// A new window of the size with an empty page stack.
    PageNavigator* makeWindow(QSize size = QSize(400, 860))
    {
        window = std::make_unique<QWidget>();
        window->resize(size);
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        nav = new PageNavigator(new QWidget, window.get());
        layout->addWidget(nav);
        window->show();
        window->activateWindow();
        return nav;
    }

    /// Opens the editor in a new window; with `waitReady` also waits for
    /// its steps after the first frame (none when they do not come).
    SubmitBillPage* open(SubmitBillArgs args = {}, bool waitReady = false)
    {
        makeWindow();
        SubmitBillPage::openWith(nav->root(), std::move(args));
        auto* page = qobject_cast<SubmitBillPage*>(nav->top());
        if (page && waitReady && !QTest::qWaitFor([page] { return page->state().isReady(); }, 5000))
            return nullptr;
        return page;
    }

    QString m_userId;
    std::unique_ptr<ApiTestFixture> api;
    std::unique_ptr<server::CategoryListService> categoryList;
    std::unique_ptr<TempDatabase> db;
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<QWidget> window;
    PageNavigator* nav = nullptr;
};

} // namespace zv::test
