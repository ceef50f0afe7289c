#include "i18n/s.h"
#include "support/test_main.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/namedpages/named_pages.h"
#include "ui/namedpages/unavailable_page.h"

#include <QLabel>

using namespace zv;

class TestNamedPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { NamedPages::reset(); }

    void fallbackTitles_data()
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
    void fallbackTitles()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        std::unique_ptr<QWidget> page(NamedPages::build(name, {{"a", 1}}));
        auto* fallback = qobject_cast<UnavailablePage*>(page.get());
        QVERIFY(fallback);
        QCOMPARE(fallback->pageName(), name);
        QCOMPARE(fallback->title(), title);
        QCOMPARE(fallback->args(), (QVariantMap{{"a", 1}}));
        QVERIFY(NamedPages::opened().isEmpty()); // building alone is no open
    }

    void openPushesAndRecords()
    {
        auto* root = BasePage::create<UnavailablePage>(QStringLiteral("Root"));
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
        // The fallback page's back control pops it.
        auto* fallback = qobject_cast<UnavailablePage*>(navigator.top());
        QVERIFY(fallback->appBar()->backButton());
        QTRY_VERIFY(fallback->appBar()->backButton()->isVisible());
        QTest::mouseClick(fallback->appBar()->backButton(), Qt::LeftButton);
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

    void registeredBuilderReplacesTheFallback()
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
        // A builder that makes nothing falls back to the placeholder.
        NamedPages::setBuilder(QStringLiteral("SearchPage"), [](const QVariantMap&) { return nullptr; });
        std::unique_ptr<QWidget> fallback(NamedPages::build(QStringLiteral("SearchPage")));
        QVERIFY(qobject_cast<UnavailablePage*>(fallback.get()));
        NamedPages::setBuilder(QStringLiteral("SearchPage"), {});
        QVERIFY(!NamedPages::hasBuilder(QStringLiteral("SearchPage")));
    }
};

ZV_TEST_MAIN(TestNamedPages)
#include "tst_named_pages.moc"
