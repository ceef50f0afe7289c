/*
 * Drives the debt and loan home page as a live widget against a fixture that stores records and
 * counts the server's list calls. A case may store records first, then creates the page from a
 * stype and a status, hosts it in a window of a chosen size, and reads the page's widgets and
 * state. Loading and layout need the event loop, so their results are polled with the QTRY macros,
 * while the direct effects of a click are read at once. Window size is an input too: it decides
 * how the bottom buttons are arranged and whether the form opens as a dialog or a page.
 */
#include "core/kv.h"
#include "db/asset_dao.h"
#include "i18n/s.h"
#include "support/debt_loan_screen_fixture.h"
#include "support/page_host.h"
#include "support/recording_url_opener.h"
#include "support/test_main.h"
#include "ui/asset/debtloan/home/debt_loan_header_widget.h"
#include "ui/asset/debtloan/home/debt_loan_home_page.h"
#include "ui/asset/debtloan/home/debt_loan_home_state.h"
#include "ui/asset/debtloan/home/debt_loan_item_widget.h"
#include "ui/asset/debtloan/submit/submit_loan_form.h"
#include "ui/asset/debtloan/submit/submit_loan_page.h"
#include "ui/goto/goto_handler.h"
#include "ui/kit/display/empty_list_hint_widget.h"
#include "ui/kit/sheet/lazy_widget_list.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/kit/zv_button_common.h"
#include "ui/kit/zv_refresh_indicator.h"
#include "ui/namedpages/named_pages.h"

#include <QAbstractButton>
#include <QLabel>
#include <memory>

using namespace zv;
using namespace zv::test;

namespace {

const QString kHomePageUser = QStringLiteral("42");

// Builds one record for the given list. The id also feeds the name and the creation time, so
// records with different ids differ in both: id 2 gives "Person 2" and 1700000002. Status 0 puts a
// record in the open list and 1 in the finished one, which the cases below rely on when they mix
// the two.
Asset homeDebtLoan(qint64 id, int stype, double money, int status = 0)
{
    Asset a(kHomePageUser);
    a.assetId = id;
    a.name = QStringLiteral("Person %1").arg(id);
    a.icon = QString();
    a.type = Asset::kTypeDebtLoan;
    a.stype = stype;
    a.money = money;
    a.status = status;
    a.incount = 1;
    a.createtime = 1700000000 + id;
    LoanInfo loan;
    // The sign follows the stype and not the money argument: a debt carries -1000 and the other
    // kind 1000, even when money is 20.
    loan.money = stype == Asset::kSTypeDebt ? -1000 : 1000;
    loan.startdate = QStringLiteral("2025-01-02");
    a.loanInfo = loan;
    return a;
}

// Keeps the bar's order, so a comparison checks which actions exist and also where they stand. The
// cases that click an action by its index depend on that order.
QStringList actionTips(const ZVAppBar* bar)
{
    QStringList out;
    for (QWidget* w : bar->actions())
        out << w->toolTip();
    return out;
}

} // namespace

// Qt Test finds the slots through the meta-object and runs init and cleanup around every test
// function and data row. A slot with the _data suffix fills the table for its namesake, so the two
// must be renamed together.
class TestDebtLoanHomePage : public QObject
{
    Q_OBJECT

private:
    // Lives for one case. The page hosts are locals of the test functions, so they are gone before
    // cleanup drops the fixture.
    std::unique_ptr<DebtLoanScreenFixture> m_fx;

private Q_SLOTS:
    void init()
    {
        m_fx = std::make_unique<DebtLoanScreenFixture>(kHomePageUser, QStringLiteral("debt_home_page"));
        // A failure here makes Qt Test skip the body of the case, so no page is built on a fixture
        // that is not ready.
        QVERIFY(m_fx->ready());
    }
    void cleanup() { m_fx.reset(); }

    void openList_data()
    {
        QTest::addColumn<int>("stype");
        QTest::addColumn<QString>("title");
        QTest::newRow("debts") << 51 << S::title_debt_list();
        QTest::newRow("loans") << 52 << S::title_loan_list();
    }
    void openList()
    {
        QFETCH(int, stype);
        QFETCH(QString, title);
        // Three records go in, but the third has status 1, so the open page must end up with two.
        m_fx->storeOnBothSides(kHomePageUser, {homeDebtLoan(1, stype, 20), homeDebtLoan(2, stype, 30),
                                               homeDebtLoan(3, stype, 5, 1)});
        auto* page = BasePage::create<DebtLoanHomePage>(stype, 0);
        PageHost host(page, QSize(400, 860));
        QTRY_COMPARE(page->state()->assetStat().assetList().size(), 2);
        QCOMPARE(page->appBar()->titleLabel()->text(), title);
        QCOMPARE(actionTips(page->appBar()), (QStringList{S::common_sort(), S::title_help()}));
        QVERIFY(page->emptyHint()->isHidden());
        LazyWidgetList* list = page->list();
        QCOMPARE(list->rowCount(), 4); // the header, two rows, the end space
        // Row widgets are polled for, as a correct rowCount() does not promise that a row's widget
        // has been built yet.
        QTRY_VERIFY(list->rowWidget(0));
        QVERIFY(qobject_cast<DebtLoanHeaderWidget*>(list->rowWidget(0)));
        QTRY_VERIFY(list->rowWidget(2));
        // Row 0 is the header, so row 2 shows the record at index 1 of the state's list.
        auto* second = qobject_cast<DebtLoanItemWidget*>(list->rowWidget(2));
        QVERIFY(second);
        // Rows follow the state's order.
        QCOMPARE(second->asset().assetId, page->state()->assetStat().assetList().at(1).assetId);
        QTRY_VERIFY(list->rowWidget(3));
        QCOMPARE(list->rowWidget(3)->height(), DebtLoanHomePage::kListEndSpace);
        QVERIFY(page->bottomBar());
        QCOMPARE(page->addButton()->text(), QStringLiteral("+ ") + S::title_add_new_debtloan());
        QCOMPARE(page->finishedButton()->text(), S::title_debtloan_finished());
    }

    // One open and one finished record are stored, and the page for status 1 must leave out the
    // open one. Unlike the open page it has no header row, no actions and no bottom bar.
    void finishedListHasOnlyItsRows()
    {
        m_fx->storeOnBothSides(kHomePageUser, {homeDebtLoan(1, 51, 20), homeDebtLoan(2, 51, 0, 1)});
        auto* page = BasePage::create<DebtLoanHomePage>(51, 1);
        PageHost host(page, QSize(400, 860));
        QTRY_COMPARE(page->state()->assetStat().assetList().size(), 1);
        QCOMPARE(page->appBar()->titleLabel()->text(), S::title_debtloan_finished());
        QVERIFY(page->appBar()->actions().isEmpty());
        QVERIFY(!page->bottomBar());
        QVERIFY(!page->addButton());
        QCOMPARE(page->list()->rowCount(), 2); // the row and the end space
        QTRY_VERIFY(page->list()->rowWidget(0));
        QVERIFY(qobject_cast<DebtLoanItemWidget*>(page->list()->rowWidget(0)));
    }

    void emptyLists_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("placeholder");
        QTest::addColumn<bool>("withButtons");
        QTest::newRow("open") << 0 << S::empty_debtloan_list() << true;
        QTest::newRow("finished") << 1 << S::empty_debtloan_finished() << false;
    }
    void emptyLists()
    {
        // QFETCH looks a column up by the variable's name and type, so both must match the
        // addColumn call.
        QFETCH(int, status);
        QFETCH(QString, placeholder);
        QFETCH(bool, withButtons);
        auto* page = BasePage::create<DebtLoanHomePage>(52, status);
        PageHost host(page, QSize(400, 860));
        // The empty server list has been asked for and shown.
        QTRY_COMPARE(m_fx->server.listCalls().size(), 1);
        QTRY_VERIFY(page->state()->updateCount() >= 1);
        QVERIFY(!page->emptyHint()->isHidden());
        QCOMPARE(page->emptyHint()->shownTitle(), std::optional<QString>(placeholder));
        // An empty page has no rows at all, not even the header or the end space that a filled
        // list adds.
        QVERIFY(page->list()->isHidden());
        QCOMPARE(page->list()->rowCount(), 0);
        QCOMPARE(page->bottomBar() != nullptr, withButtons);
        if (withButtons) {
            QVERIFY(page->addButton()->isVisible());
            QVERIFY(page->finishedButton()->isVisible());
        }
    }

    void pullAsksTheServerAtOnce()
    {
        m_fx->storeOnBothSides(kHomePageUser, {homeDebtLoan(1, 51, 20)});
        auto* page = BasePage::create<DebtLoanHomePage>(51, 0);
        PageHost host(page, QSize(400, 860));
        // The first load has to be over before the pull, or the second server call could not be
        // put down to the pull alone.
        QTRY_COMPARE(m_fx->server.listCalls().size(), 1);
        QTRY_VERIFY(!page->refreshIndicator()->isRefreshing());
        // The stamp is fresh now: only a pull goes to the server.
        QVERIFY(!page->state()->isForced());
        page->refreshByUser();
        // The indicator and the forced flag must be set by the time refreshByUser() returns, so
        // they are read before the event loop runs again.
        QVERIFY(page->refreshIndicator()->isRefreshing());
        QVERIFY(page->state()->isForced());
        QTRY_COMPARE(m_fx->server.listCalls().size(), 2);
        QTRY_VERIFY(!page->refreshIndicator()->isRefreshing());
        QCOMPARE(page->state()->assetStat().assetList().size(), 1);
    }

    void f5IsThePull()
    {
        m_fx->storeOnBothSides(kHomePageUser, {homeDebtLoan(1, 51, 20)});
        // The stored record is open and this page lists finished ones, so its list has nothing to
        // show; the key must refresh all the same.
        auto* page = BasePage::create<DebtLoanHomePage>(51, 1);
        PageHost host(page, QSize(400, 860));
        QTRY_COMPARE(m_fx->server.listCalls().size(), 1);
        QTRY_VERIFY(!page->refreshIndicator()->isRefreshing());
        QTest::keyClick(page, Qt::Key_F5);
        QVERIFY(page->state()->isForced());
        QTRY_COMPARE(m_fx->server.listCalls().size(), 2);
    }

    void helpOpensTheHelpPage()
    {
        // Stands ready before the click, so that it can record the address. Help is action 1,
        // after sort at 0.
        RecordingUrlOpener opener;
        auto* page = BasePage::create<DebtLoanHomePage>(51, 0);
        PageHost host(page, QSize(400, 860));
        qobject_cast<QAbstractButton*>(page->appBar()->actions().at(1))->click();
        QCOMPARE(opener.opened.size(), 1);
        QVERIFY(opener.opened.at(0).toString().endsWith(QStringLiteral("/assets/zhaiwu.html")));
        QCOMPARE(opener.opened.at(0).toString(),
                 GotoHandler::helpSiteUrl(QStringLiteral("assets/zhaiwu.html")));
    }

    void sortOpensTheOrderPage()
    {
        auto* page = BasePage::create<DebtLoanHomePage>(52, 0);
        PageHost host(page, QSize(400, 860));
        qobject_cast<QAbstractButton*>(page->appBar()->actions().at(0))->click();
        QCOMPARE(NamedPages::opened().size(), 1);
        QCOMPARE(NamedPages::opened().at(0).name, QStringLiteral("AssetSortPage"));
        // The page's own stype 52 and status 0 must arrive unchanged, so that the order page works
        // on the same list.
        const QVariantMap args = NamedPages::opened().at(0).args;
        QCOMPARE(args.value(QStringLiteral("type")).toInt(), 5);
        QCOMPARE(args.value(QStringLiteral("stype")).toInt(), 52);
        QCOMPARE(args.value(QStringLiteral("status")).toInt(), 0);
    }

    void bottomButtonsStackOnPhones_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("stacked");
        QTest::newRow("phone") << QSize(400, 860) << true;
        QTest::newRow("tablet") << QSize(820, 1180) << false;
    }
    void bottomButtonsStackOnPhones()
    {
        QFETCH(QSize, window);
        QFETCH(bool, stacked);
        auto* page = BasePage::create<DebtLoanHomePage>(51, 0);
        PageHost host(page, window);
        // Stacked means that the finished button lies lower than the add button; side by side it
        // must not. The widths have to match in both arrangements.
        QTRY_COMPARE(page->finishedButton()->y() > page->addButton()->y(), stacked);
        QCOMPARE(page->finishedButton()->width(), page->addButton()->width());
    }

    void finishedButtonPushesTheFinishedList()
    {
        auto* page = BasePage::create<DebtLoanHomePage>(52, 0);
        PageHost host(page, QSize(400, 860));
        page->finishedButton()->click();
        // Index 0 is the page that was clicked, so the pushed list is at index 1. It keeps the
        // stype and differs in the status.
        const QList<QWidget*> pages = PageNavigator::of(page)->pages();
        QCOMPARE(pages.size(), 2);
        auto* finished = qobject_cast<DebtLoanHomePage*>(pages.at(1));
        QVERIFY(finished);
        QCOMPARE(finished->state()->stype(), 52);
        QCOMPARE(finished->state()->status(), 1);
    }

    void addOpensTheNewForm_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("asPage");
        QTest::newRow("desktop: a dialog") << QSize(1280, 800) << false;
        QTest::newRow("tablet: a page") << QSize(820, 1180) << true;
    }
    void addOpensTheNewForm()
    {
        QFETCH(QSize, window);
        QFETCH(bool, asPage);
        auto* page = BasePage::create<DebtLoanHomePage>(52, 0);
        PageHost host(page, window);
        page->addButton()->click();
        // A dialog leaves the navigator with its one page, while a pushed form makes it two. The
        // search below starts at the host's widget, so it finds the form in either place.
        QCOMPARE(PageNavigator::of(page)->pages().size(), asPage ? 2 : 1);
        auto* form = host.widget.findChild<SubmitLoanPage*>();
        QVERIFY(form);
        QVERIFY(!form->form()->isEdit());
        // The direction comes from the page: stype 52 is the loans list, so the form must not
        // start as a debt.
        QVERIFY(!form->form()->isDebt());
    }
};

// The class has Q_OBJECT and is defined in a .cpp file, so the moc output is included after it;
// without that include its meta-object code would be missing at link time.
ZV_TEST_MAIN(TestDebtLoanHomePage)
#include "tst_debt_loan_home_page.moc"
