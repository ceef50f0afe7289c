/*
 * Drives the three-step installment form and checks what each step refuses, what the plan sheet
 * shows, and what a save sends and stores. init builds a fake clock, a fixture with its server, a
 * service on that server and a host page; cleanup takes them down in reverse. openPage and toStep2
 * carry a test to the step it needs, with the earlier steps filled in. Expected counts rest on the
 * clock's date, 31 March 2025. The last two tests show single parts directly, without walking
 * through the form.
 */
#include "core/event_bus.h"
#include "core/user_api_configs.h"
#include "db/bill_dao.h"
#include "db/installment_dao.h"
#include "i18n/s.h"
#include "server/installment_service.h"
#include "support/asset_screen_fixture.h"
#include "support/fake_clock.h"
#include "support/local_date_time.h"
#include "support/page_host.h"
#include "support/test_main.h"
#include "support/theme_change_pictures.h"
#include "support/toast_recorder.h"
#include "ui/bill/installment_plan_bill_item_row.h"
#include "ui/cycle/installment/installment_plan_bills_sheet.h"
#include "ui/cycle/installment/submit/base_installment_submit_page.h"
#include "ui/theme/theme_helper.h"
#include "ui/cycle/installment/submit/installment_submit_page.h"
#include "ui/cycle/installment/submit/installment_submit_page0.h"
#include "ui/cycle/installment/submit/installment_submit_page1.h"
#include "ui/cycle/installment/submit/installment_submit_page2.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/option/list_tile_with_long_trailing.h"
#include "ui/kit/option/option_item.h"
#include "ui/kit/option/option_edit_item.h"
#include "ui/kit/option/zv_switch_widget.h"
#include "ui/kit/display/header_money_item_widget.h"
#include "ui/kit/kit_icon.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/process_button.h"
#include "ui/kit/sheet/lazy_widget_list.h"
#include "ui/namedpages/named_pages.h"
#include "ui/namedpages/unavailable_page.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

// The fixture is built for this user, init puts the book under it, and the save test looks up
// stored bills by it. That test also spells the id out in its expected request text, so both must
// change together.
const QString kPlanUser = QStringLiteral("61");
constexpr qint64 kPlanBook = 7;

// The id and name return in expectations: 31 as the plan's assetid in the state and in the sent
// request, the name as the text of the account row.
Asset creditCard()
{
    Asset a;
    a.assetId = 31;
    a.userid = kPlanUser;
    a.name = QStringLiteral("Visa");
    a.type = Asset::kTypeCredit;
    return a;
}

// The id is expected again as cateid 88, in the plan's data and in the request. The bookId must
// match the book that init puts on the server.
Category digital()
{
    Category c;
    c.id = 88;
    c.bookId = kPlanBook;
    c.name = QStringLiteral("Digital");
    return c;
}

} // namespace

// Qt Test runs init and cleanup around each data row, so every row starts with a new host page and
// an empty event list.
class TestInstallmentSubmitPage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<AssetScreenFixture> m_screen;
    std::unique_ptr<InstallmentService> m_service;
    std::unique_ptr<PageHost> m_host;
    // Handed to the host in init and not deleted here. cleanup does not clear it, so use it only
    // between init and cleanup.
    QWidget* m_root = nullptr;
    // Event names in the order they arrive, so a test can check the order as well as the set.
    QStringList m_events;

    // Opens the page by name, which needs registerPages to have run in init. The cast gives null
    // when some other page is on top.
    InstallmentSubmitPage* openPage()
    {
        NamedPages::open(m_root, QStringLiteral("InstallmentSubmitPage"));
        return qobject_cast<InstallmentSubmitPage*>(PageNavigator::of(m_root)->top());
    }

    // Fills in the least that steps 0 and 1 accept. The page must not be null. QVERIFY cannot be
    // used in a function that returns a value, so a failure comes back as null for the caller to
    // verify.
    InstallmentSubmitPage2* toStep2(InstallmentSubmitPage* page)
    {
        auto* step0 = qobject_cast<InstallmentSubmitPage0*>(page->stepView());
        if (!step0)
            return nullptr;
        step0->nameItem()->setText(QStringLiteral("Phone"));
        step0->setAccount(creditCard());
        step0->next();
        // A next() that refuses stays on its step, so the view is still the old type and this cast
        // gives null.
        auto* step1 = qobject_cast<InstallmentSubmitPage1*>(page->stepView());
        if (!step1)
            return nullptr;
        step1->setCategory(digital());
        step1->next();
        return qobject_cast<InstallmentSubmitPage2*>(page->stepView());
    }

    // Null when no overlay is open; the refusal tests use that to show that neither sheet nor
    // dialog appeared.
    ModalOverlay* topLayer() const { return ModalOverlay::topOf(&m_host->widget); }

private Q_SLOTS:
    void init()
    {
        // Set before everything else, so that whatever is built below already sees this time.
        m_clock = std::make_unique<FakeClock>(localDateTime(2025, 3, 31, 10).toMSecsSinceEpoch());
        m_screen = std::make_unique<AssetScreenFixture>(kPlanUser, QStringLiteral("installmentpage"));
        QVERIFY(m_screen->ready);
        // Built on the fixture's server, so m_screen must exist first. Tests read the requests
        // from calls() and force a refusal with failWith().
        m_service = std::make_unique<InstallmentService>(m_screen->api->server);
        // The plan's category lives in this book, the plan user's.
        m_screen->api->server.access().putBook(kPlanBook, kPlanUser);
        InstallmentSubmitPage::registerPages();
        m_root = BasePage::create<UnavailablePage>(QStringLiteral("Host"));
        m_host = std::make_unique<PageHost>(m_root);
        m_events.clear();
        for (const QString& name :
             {QStringLiteral("asset.refresh_force"), QStringLiteral("bill.main_refresh_local"),
              QStringLiteral("install_refresh_loc")}) {
            // The payload is ignored; only the name is noted.
            EventBus::eventBus().addListener(name, [this, name](const QVariant&) { m_events << name; });
        }
    }
    void cleanup()
    {
        // The page goes first, while the service and server still exist, and the service goes
        // before the fixture whose server it was given. Leaving this to the next init would not
        // do: make_unique builds the new object before the assignment destroys the old one, so two
        // fake clocks would overlap.
        m_host.reset();
        m_service.reset();
        m_screen.reset();
        m_clock.reset();
    }

    void stepZeroNeedsANameAndACard()
    {
        InstallmentSubmitPage* page = openPage();
        QVERIFY(page);
        auto* step0 = qobject_cast<InstallmentSubmitPage0*>(page->stepView());
        QVERIFY(step0);
        ToastRecorder toasts;
        // Blanks alone count as no name, and the refusal moves the focus to the field.
        step0->nameItem()->setText(QStringLiteral("   "));
        step0->next();
        QCOMPARE(toasts.texts(), QStringList{S::installment_name_required()});
        QVERIFY(step0->nameItem()->lineEdit()->hasFocus());
        // The name now passes, so the next check, the missing card, speaks. The blanks around it
        // are gone once the plan holds it.
        step0->nameItem()->setText(QStringLiteral(" Phone "));
        step0->next();
        QCOMPARE(toasts.texts().last(), S::installment_account_required());
        QCOMPARE(page->state().step(), 0);
        step0->setAccount(creditCard());
        QCOMPARE(step0->accountRow()->trailingLabel()->text(), QStringLiteral("Visa"));
        step0->next();
        QCOMPARE(page->state().step(), 1);
        QCOMPARE(page->state().plan().name, std::optional<QString>(QStringLiteral("Phone")));
        QCOMPARE(page->state().plan().assetid, std::optional<qint64>(31));
        auto* step1 = qobject_cast<InstallmentSubmitPage1*>(page->stepView());
        QVERIFY(step1);
        // The remark opens with the plan's name.
        QCOMPARE(step1->remarkItem()->text(), QStringLiteral("Phone"));
    }

    void stepOneNeedsACategoryAndShowsTheFlagOnlyWhenOn_data()
    {
        QTest::addColumn<bool>("flagOn");
        QTest::newRow("billflag on") << true;
        QTest::newRow("billflag off") << false;
    }
    void stepOneNeedsACategoryAndShowsTheFlagOnlyWhenOn()
    {
        QFETCH(bool, flagOn);
        // Saved before the page opens, so step 1 is built with the setting in place. When it is
        // off, flagRow() is null, not merely hidden.
        UserApiConfigs::_save(QStringLiteral("billflag"), flagOn);
        InstallmentSubmitPage* page = openPage();
        auto* step0 = qobject_cast<InstallmentSubmitPage0*>(page->stepView());
        step0->nameItem()->setText(QStringLiteral("Phone"));
        step0->setAccount(creditCard());
        step0->next();
        auto* step1 = qobject_cast<InstallmentSubmitPage1*>(page->stepView());
        QVERIFY(step1);
        QCOMPARE(step1->flagRow() != nullptr, flagOn);
        ToastRecorder toasts;
        step1->next();
        QCOMPARE(toasts.texts(), QStringList{S::installment_category_required()});
        step1->setCategory(digital());
        step1->next();
        QCOMPARE(page->state().step(), 2);
        // Offering the flag does not set it: it stays 0 in both data rows.
        QCOMPARE(page->state().plan().data->billflag, 0);
        QCOMPARE(page->state().plan().data->cateid, std::optional<qint64>(88));
    }

    void stepTwoChecksBeforeThePlan()
    {
        InstallmentSubmitPage2* step2 = toStep2(openPage());
        QVERIFY(step2);
        ToastRecorder toasts;
        // Each call makes its own check for the date, so the same text is recorded twice.
        step2->showPlan();
        step2->showExecutedInfo();
        QCOMPARE(toasts.texts(), (QStringList{S::common_select_start_date(), S::common_select_start_date()}));
        step2->setStartDate(localDateTime(2025, 3, 1, 9));
        QCOMPARE(step2->executedRow()->trailingLabel()->text(), QStringLiteral("1"));
        // A principal of 0 is refused like a missing one. The checks run in the order date,
        // principal, periods, interest; each change below clears one and reaches the next.
        step2->principalItem()->setText(QStringLiteral("0"));
        step2->showPlan();
        QCOMPARE(toasts.texts().last(), S::installment_total_money_required());
        QVERIFY(step2->moneyTipsLabel()->text().isEmpty());
        step2->principalItem()->setText(QStringLiteral("100"));
        step2->showPlan();
        QCOMPARE(toasts.texts().last(), S::installment_total_count_required());
        // The tip follows the typing, without showPlan. 100 / 3 gives 33.33 for each period, and
        // the 0.01 left over goes to the first: 33.34.
        step2->periodsItem()->setText(QStringLiteral("3"));
        // The second fragment brings its own comma: no blank before it.
        QCOMPARE(step2->moneyTipsLabel()->text(), S::installment_ave_money_tips_first_1() + " 33.34" +
                                                      S::installment_ave_money_tips_first_2() + " 33.33");
        QVERIFY(!step2->moneyTipsLabel()->text().contains(QStringLiteral(" ,")));
        step2->interestItem()->setText(QStringLiteral("-5"));
        step2->showPlan();
        QCOMPARE(toasts.texts().last(), S::installment_fee_negative());
        QVERIFY(!topLayer());
        // A failed check never reveals Save.
        QTest::qWait(InstallmentSubmitPage2::kRevealSaveMs + 200);
        // The wait outlasts the reveal delay by 200 ms, so a timer started by one of the refused
        // calls would have fired by now.
        QVERIFY(step2->saveButton()->isHidden());
        // The plan shows an eye, Save a tick, drawn in the buttons' text colour.
        const auto drawnAs = [](ProcessButton* button, KitIcon::Kind kind) {
            // An icon does not tell its kind, so both sides are drawn at 18 pixels and compared as
            // images.
            return button->icon().pixmap(18).toImage() ==
                   KitIcon::pixmap(kind, button->textColor(), 18).toImage();
        };
        QVERIFY(drawnAs(step2->planButton(), KitIcon::Kind::Eye));
        QVERIFY(drawnAs(step2->saveButton(), KitIcon::Kind::Check));

        step2->interestItem()->setText(QStringLiteral("12"));
        // Type 2 puts the whole interest on the last period, so the tip names 12.00 and not 12 / 3
        // = 4.00.
        step2->setFeeType(2);
        QCOMPARE(step2->feeTipsLabel()->text(),
                 S::installment_ave_fee_tips_last_1() + S::installment_ave_fee_tips_first_2() + " 12.00");
        // A start after today has no executed periods.
        step2->setStartDate(localDateTime(2025, 4, 2));
        // With a count of zero the row falls back to its hint text instead of showing 0.
        QCOMPARE(step2->executedRow()->trailingLabel()->text(), S::installment_count_hint());
        QCOMPARE(step2->state().executedCount(), 0);
    }

    void executedPeriodsBeyondThePlanAreRefused_data()
    {
        QTest::addColumn<QString>("periods");
        QTest::addColumn<bool>("warned");
        QTest::addColumn<QString>("refusal");
        // Today is 2025-03-31: a start on 2024-12-15 has four periods behind it.
        QTest::newRow("more executed than periods") << "3" << true << S::installment_executed_over_total();
        // The limit is inclusive: four executed periods fit a plan of four, but not one of three.
        QTest::newRow("every period executed") << "4" << false << QString();
        QTest::newRow("fewer executed") << "12" << false << QString();
        // With no number to compare there is no warning, yet the plan is still refused, with the
        // text for missing periods.
        QTest::newRow("no periods yet") << "" << false << S::installment_total_count_required();
    }
    void executedPeriodsBeyondThePlanAreRefused()
    {
        QFETCH(QString, periods);
        QFETCH(bool, warned);
        QFETCH(QString, refusal);
        InstallmentSubmitPage2* step2 = toStep2(openPage());
        QVERIFY(step2);
        step2->setStartDate(localDateTime(2024, 12, 15, 9));
        // The four are 15 December, 15 January, 15 February and 15 March.
        QCOMPARE(step2->state().executedCount(), 4);
        step2->principalItem()->setText(QStringLiteral("1200"));
        step2->periodsItem()->setText(periods);
        // The label reacts to the typed periods, before the plan or a save is asked for.
        QCOMPARE(!step2->executedWarningLabel()->isHidden(), warned);
        ToastRecorder toasts;
        step2->showPlan();
        // Called directly, whether or not Save has been revealed: it must make the same checks
        // itself and not count on showPlan having made them.
        step2->onSave();
        if (refusal.isEmpty()) {
            QVERIFY(toasts.texts().isEmpty());
            QVERIFY(topLayer());
        } else {
            // One refusal comes from showPlan and one from onSave. Neither opens a layer, and no
            // request reaches the service.
            QCOMPARE(toasts.texts(), (QStringList{refusal, refusal}));
            QVERIFY(!topLayer());
            QVERIFY(m_service->calls().isEmpty());
        }
    }

    void ruleNamesTakeTheRowsRoom_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("oneLine");
        QTest::newRow("desktop") << QSize(1280, 800) << true;
        QTest::newRow("tablet") << QSize(820, 1180) << true;
        QTest::newRow("phone") << QSize(400, 860) << false;
    }
    void ruleNamesTakeTheRowsRoom()
    {
        QFETCH(QSize, size);
        QFETCH(bool, oneLine);
        // Resized before the page opens, so the steps are laid out at this width from the start.
        m_host->widget.resize(size);
        InstallmentSubmitPage2* step2 = toStep2(openPage());
        QVERIFY(step2);
        step2->setFeeType(0);
        for (OptionItem* row : {step2->feeRuleRow(), step2->leftRuleRow()}) {
            // Found by its object name, so renaming the label in the page makes this lookup fail.
            auto* value = row->findChild<QLabel*>(QStringLiteral("installment_row_value"));
            QVERIFY(value);
            // Wait until the label is shown before measuring; its size is not settled earlier.
            QTRY_VERIFY(value->isVisible());
            const QFontMetrics metrics(value->font());
            // Never narrower than its longest word: a word is not broken.
            int longest = 0;
            // Text wraps at blanks, so the widest single word is the least width the label can do
            // with.
            for (const QString& word : value->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
                longest = std::max(longest, metrics.horizontalAdvance(word));
            QVERIFY2(value->contentsRect().width() >= longest,
                     qPrintable(QStringLiteral("%1 in %2 px").arg(value->text()).arg(value->width())));
            // The bound is two line heights, not one, which leaves room for margins around a
            // single line. On the phone size wrapping is allowed, and only the word width and the
            // right edge count.
            if (oneLine)
                QVERIFY2(value->height() < 2 * metrics.lineSpacing(),
                         qPrintable(QStringLiteral("%1 wraps in %2 px").arg(value->text()).arg(value->width())));
            // The value sits inside the window, next to its label.
            QVERIFY(value->mapTo(&m_host->widget, QPoint(value->width(), 0)).x() <= size.width());
        }
    }

    void saveShowsAfterThePlanAndStoresTheReply()
    {
        InstallmentSubmitPage* page = openPage();
        // Becomes null when the page is deleted, which is how the test sees it close. After that,
        // page and step2 dangle, so the later checks read the service, the database and the
        // events.
        QPointer<InstallmentSubmitPage> guard(page);
        InstallmentSubmitPage2* step2 = toStep2(page);
        QVERIFY(step2);
        step2->setStartDate(localDateTime(2025, 3, 1, 9));
        step2->principalItem()->setText(QStringLiteral("200"));
        step2->periodsItem()->setText(QStringLiteral("3"));
        step2->interestItem()->setText(QStringLiteral("6"));
        step2->setLeftType(1);
        step2->setFeeType(1);
        QVERIFY(step2->saveButton()->isHidden());
        step2->showPlan();
        auto* sheet = topLayer() ? topLayer()->findChild<InstallmentPlanBillsSheet*>() : nullptr;
        QVERIFY(sheet);
        // The rows are filled in after the sheet opens, hence the retry.
        QTRY_COMPARE(sheet->items().size(), 3);
        topLayer()->close();
        // Closing the sheet does not show Save at once. It is checked as still hidden first, then
        // waited for, so a Save revealed too early would fail here.
        QVERIFY(step2->saveButton()->isHidden());
        QTRY_VERIFY_WITH_TIMEOUT(!step2->saveButton()->isHidden(), 3000);

        step2->onSave();
        // onSave only asks; the request leaves once the dialog is confirmed.
        ModalOverlay* ask = topLayer();
        QVERIFY(ask);
        auto* yes = ask->findChild<QAbstractButton*>(QStringLiteral("dialogConfirm"));
        QVERIFY(yes);
        yes->click();
        QTRY_VERIFY_WITH_TIMEOUT(!guard, 5000);

        QCOMPARE(m_service->calls().size(), 1);
        const QString sent = m_service->calls().first();
        // Comparing text pins the field order as well as the values. A new plan goes out with a
        // null id.
        QVERIFY(sent.startsWith(
            QStringLiteral("{\"id\":null,\"name\":\"Phone\",\"userid\":\"61\",\"assetid\":31,")));
        // incount is 1 with the switch left alone, so counting is on by default; the refused save
        // below toggles it and expects 0.
        QVERIFY(sent.contains(QStringLiteral("\"incount\":1,\"data\":{\"cateid\":88,")));
        const auto plans = InstallmentDao().listAll();
        QVERIFY(plans.ok());
        QCOMPARE(plans.value().size(), 1);
        QCOMPARE(plans.value().first().count, std::optional<int>(1));
        // The pack id is read from the stored plan, so this also proves that the bills are tied to
        // it.
        const auto bills = BillDao().listByPackId(kPlanUser, plans.value().first().packId.value());
        QVERIFY(bills.ok());
        QCOMPARE(bills.value().size(), 1);
        // Only 1 March lies behind today, hence a single bill. Its share is 200 / 3 cut to 66.66,
        // as the remainder falls on another period, plus the whole interest: 66.66 + 6.00 = 72.66.
        QCOMPARE(bills.value().first().money, 72.66);
        // The order of the three events is part of the check.
        QCOMPARE(m_events, (QStringList{QStringLiteral("asset.refresh_force"),
                                        QStringLiteral("bill.main_refresh_local"),
                                        QStringLiteral("install_refresh_loc")}));
    }

    void aRefusedSaveKeepsTheValues()
    {
        InstallmentSubmitPage* page = openPage();
        InstallmentSubmitPage2* step2 = toStep2(page);
        QVERIFY(step2);
        step2->inCountSwitch()->toggle();
        step2->setStartDate(localDateTime(2025, 4, 5));
        step2->principalItem()->setText(QStringLiteral("100"));
        step2->periodsItem()->setText(QStringLiteral("2"));
        m_service->failWith(1001);
        // Reveals Save by hand, in place of viewing the plan and waiting. The empty string is the
        // interest, which may be left out; nullopt means that nothing was refused.
        step2->state().revealSave();
        QVERIFY(step2->state().preCheck(step2->principalItem()->text(), step2->periodsItem()->text(),
                                        QString()) == std::nullopt);
        // Skips the confirm dialog. waitFor keeps the event loop running until the coroutine ends,
        // so the state read below is final.
        QCoro::waitFor(step2->doSave());
        QCOMPARE(PageNavigator::of(m_root)->top(), page);
        QVERIFY(!step2->state().isSaving());
        QCOMPARE(step2->principalItem()->text(), QStringLiteral("100"));
        // The refused request is still logged, so its content can be checked; the listeners hear
        // nothing.
        QVERIFY(m_service->calls().first().contains(QStringLiteral("\"incount\":0,")));
        QVERIFY(m_events.isEmpty());
    }

    void planSheetShowsAtMost120Periods_data()
    {
        QTest::addColumn<int>("periods");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("note");
        QTest::newRow("120") << 120 << 120 << false;
        QTest::newRow("121") << 121 << 120 << true;
    }
    void planSheetShowsAtMost120Periods()
    {
        QFETCH(int, periods);
        QFETCH(int, rows);
        QFETCH(bool, note);
        // Built directly, so the form's checks play no part. The interest is left at its default,
        // and the second figure is expected to read 0.00.
        Installment plan = Installment::newInstance();
        plan.startInSec = localDateTime(2025, 3, 1, 9).toSecsSinceEpoch();
        plan.totalCount = periods;
        plan.totalMoney = 1200;
        InstallmentPlanBillsSheet::show(m_root, plan);
        auto* sheet = topLayer() ? topLayer()->findChild<InstallmentPlanBillsSheet*>() : nullptr;
        QVERIFY(sheet);
        QTRY_COMPARE(sheet->items().size(), rows);
        // The note is null unless periods were cut: 120 fit exactly, 121 leave one out.
        QCOMPARE(sheet->limitNote() != nullptr, note);
        QCOMPARE(sheet->figures().size(), 3);
        QCOMPARE(sheet->figures().at(1)->moneyLabel()->text(), QStringLiteral("0.00"));
        // Today is 31 March: period 1 (1 March) is due, period 2 (1 April) lies ahead.
        QTRY_VERIFY(sheet->list()->rowWidget(1));
        // Row widgets come later than items(), which is why the test waited for row 1 before
        // touching either row.
        auto* due = qobject_cast<InstallmentPlanBillItemRow*>(sheet->list()->rowWidget(0));
        auto* ahead = qobject_cast<InstallmentPlanBillItemRow*>(sheet->list()->rowWidget(1));
        QVERIFY(due && ahead);
        QCOMPARE(due->circleColor(), ThemeHelper::currentTheme().hintColor);
        QCOMPARE(ahead->circleColor(), ThemeHelper::currentTheme().scheme.secondary);
    }

    /// Made in the light theme and shown while the dark one is applied, the
    /// step indicator and the plan's period rows look as when made dark: the
    /// circles, the hint texts and the amount's own dark shade included.
    void partsFollowAThemeChange_data()
    {
        // Parts 0 and 1 are the indicator at steps 0 and 2; parts 2 and 3 are a period row without
        // and with its last argument set.
        QTest::addColumn<int>("part");
        QTest::addColumn<QSize>("size");
        QTest::newRow("step indicator, first step") << 0 << QSize(400, 90);
        QTest::newRow("step indicator, last step") << 1 << QSize(400, 90);
        QTest::newRow("period due") << 2 << QSize(400, 64);
        QTest::newRow("period ahead") << 3 << QSize(400, 64);
    }
    void partsFollowAThemeChange()
    {
        QFETCH(int, part);
        QFETCH(QSize, size);
        // Builds a new widget on each call, so one can be made in each theme with the same
        // content.
        const auto make = [part]() -> QWidget* {
            if (part < 2)
                return BaseInstallmentSubmitPage::buildPageIndicator(part == 0 ? 0 : 2, nullptr);
            Bill bill;
            bill.type = Bill::kSpend;
            bill.money = 86.3;
            bill.time = localDateTime(2025, 3, 1, 9).toSecsSinceEpoch();
            bill.remark = QStringLiteral("iPhone");
            bill.descinfo = QStringLiteral("Principal 82.30 + Interest 4.00");
            return buildInstallmentPlanBillItemRow(bill, 0, part == 3);
        };
        const ThemeChangePictures pictures = pictureThemeChange(make, size);
        QVERIFY(!pictures.light.isNull() && !pictures.dark.isNull());
        // Guards the last comparison: if both themes drew the part alike, a widget that ignored
        // the change would pass too.
        QVERIFY(pictures.light != pictures.dark);
        QCOMPARE(pictures.changed, pictures.dark);
    }
};

// The moc include must stay below: a Q_OBJECT class declared in a .cpp file needs its generated
// code compiled in here, or linking fails.
ZV_TEST_MAIN(TestInstallmentSubmitPage)
#include "tst_installment_submit_page.moc"
