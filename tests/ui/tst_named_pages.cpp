#include "i18n/s.h"
#include "support/test_main.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/stubs/named_pages.h"
#include "ui/stubs/stub_page.h"

#include <QLabel>

using namespace zv;

class TestNamedPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { NamedPages::reset(); }

    void stubTitles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::newRow("search") << "SearchPage" << S::search_title();
        QTest::newRow("budgets") << "BudgetManagePage" << S::budget_manage_title();
        QTest::newRow("settings") << "SettingsPage" << S::title_settings_about();
        QTest::newRow("login") << "LoginPage" << S::login();
        QTest::newRow("account") << "AccountInfoPage" << S::account_info_title();
        QTest::newRow("cards") << "CardManage" << S::card_manage_title();
        QTest::newRow("recurring") << "RepeatTaskTabPage" << S::repeattask_installment_title();
        QTest::newRow("feedback") << "GuideHomePage" << S::feedback_title();
        QTest::newRow("reimbursement") << "BxManagePage" << S::baoxiao_title();
        QTest::newRow("statistics") << "BillStatPage" << S::stat_title();
        QTest::newRow("assets") << "AssetListPage" << S::asset_title();
        QTest::newRow("unknown name is its own title") << "OtherPage"
                                                       << "OtherPage";
    }
    void stubTitles()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        std::unique_ptr<QWidget> page(NamedPages::build(name, {{"a", 1}}));
        auto* stub = qobject_cast<StubPage*>(page.get());
        QVERIFY(stub);
        QCOMPARE(stub->pageName(), name);
        QCOMPARE(stub->title(), title);
        QCOMPARE(stub->args(), (QVariantMap{{"a", 1}}));
        QVERIFY(NamedPages::opened().isEmpty()); // building alone is no open
    }

    void openPushesAndRecords()
    {
        auto* root = BasePage::create<StubPage>(QStringLiteral("Root"));
        PageNavigator navigator(root);
        navigator.resize(400, 600);
        navigator.show();
        QWidget* page = NamedPages::open(root, QStringLiteral("SearchPage"));
        QVERIFY(page);
        QCOMPARE(navigator.top(), page);
        NamedPages::open(page, QStringLiteral("RepeatTaskTabPage"), {{"initialTab", 0}});
        QCOMPARE(navigator.depth(), 3);
        const QList<NamedPages::Opened> opened = NamedPages::opened();
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened[0].name, QStringLiteral("SearchPage"));
        QVERIFY(opened[0].args.isEmpty());
        QCOMPARE(opened[1].name, QStringLiteral("RepeatTaskTabPage"));
        QCOMPARE(opened[1].args, (QVariantMap{{"initialTab", 0}}));
        // The stub's back control pops it.
        auto* stub = qobject_cast<StubPage*>(navigator.top());
        QVERIFY(stub->appBar()->backButton());
        QTRY_VERIFY(stub->appBar()->backButton()->isVisible());
        QTest::mouseClick(stub->appBar()->backButton(), Qt::LeftButton);
        QTRY_COMPARE(navigator.depth(), 2);
        NamedPages::clearOpened();
        QVERIFY(NamedPages::opened().isEmpty());
    }

    void openWithoutStackDoesNothing()
    {
        QWidget lone;
        QVERIFY(!NamedPages::open(&lone, QStringLiteral("SearchPage")));
        QVERIFY(!NamedPages::open(nullptr, QStringLiteral("SearchPage")));
        QVERIFY(NamedPages::opened().isEmpty());
    }

    void registeredBuilderReplacesTheStub()
    {
        QVariantMap seen;
        NamedPages::setBuilder(QStringLiteral("SearchPage"), [&](const QVariantMap& args) {
            seen = args;
            auto* label = new QLabel(QStringLiteral("real"));
            label->setObjectName(QStringLiteral("real"));
            return label;
        });
        QVERIFY(NamedPages::hasBuilder(QStringLiteral("SearchPage")));
        std::unique_ptr<QWidget> page(NamedPages::build(QStringLiteral("SearchPage"), {{"q", "x"}}));
        QCOMPARE(page->objectName(), QStringLiteral("real"));
        QCOMPARE(seen, (QVariantMap{{"q", "x"}}));
        // A builder that makes nothing falls back to the stub.
        NamedPages::setBuilder(QStringLiteral("SearchPage"), [](const QVariantMap&) { return nullptr; });
        std::unique_ptr<QWidget> fallback(NamedPages::build(QStringLiteral("SearchPage")));
        QVERIFY(qobject_cast<StubPage*>(fallback.get()));
        NamedPages::setBuilder(QStringLiteral("SearchPage"), {});
        QVERIFY(!NamedPages::hasBuilder(QStringLiteral("SearchPage")));
    }
};

ZV_TEST_MAIN(TestNamedPages)
#include "tst_named_pages.moc"
