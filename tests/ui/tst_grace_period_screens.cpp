/*
 * Exercises the grace period feature from stored cards to what the user sees: the entry that names
 * the best card, the list page with its setting mode, the dialog for switching the feature off,
 * and the guide sheet. Tests store cards and left-out ids first, then create the widget, because
 * it takes its data from those tables. The refresh event carries later changes to an entry that is
 * already built. A fake clock fixes the day counts, and a fake server records the requests that
 * switching off sends.
 */
#include "core/event_bus.h"
#include "core/kv.h"
#include "core/user_api_configs.h"
#include "db/asset_dao.h"
#include "db/grace_period_disable_dao.h"
#include "i18n/s.h"
#include "support/asset_screen_fixture.h"
#include "support/fake_clock.h"
#include "support/local_date_time.h"
#include "support/page_host.h"
#include "support/recording_url_opener.h"
#include "support/test_main.h"
#include "ui/asset/credit/graceperiod/credit_grace_period_entry.h"
#include "ui/asset/credit/graceperiod/grace_period_list_page.h"
#include "ui/asset/credit/graceperiod/grace_period_state.h"
#include "ui/kit/dialog_overlay.h"
#include "ui/kit/display/empty_list_hint_widget.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/option/zv_check_box.h"
#include "ui/kit/option/zv_switch_widget.h"
#include "ui/kit/sheet/sheet_option_colored_item_widget.h"
#include "ui/kit/sheet/tap_card.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/zv_dialog_button.h"
#include "ui/kit/zv_dialog_react.h"

#include <QJsonDocument>
#include <QLabel>
#include <memory>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

const QString kGraceUser = QStringLiteral("42");

// Builds a card in memory; storeCards() writes it. Passing -1 as stateDay with an empty payDate
// gives a card without usable dates, which the entry must ignore.
Asset creditCard(qint64 id, const QString& name, int stateDay, const QString& payDate, int statein = 1)
{
    Asset a(kGraceUser);
    a.assetId = id;
    a.name = name;
    a.icon = QString();
    a.type = Asset::kTypeCredit;
    a.stype = 21;
    a.createtime = id;
    CreditInfo credit;
    credit.statedate = stateDay;
    credit.paydate2 = payDate;
    credit.statein = statein;
    credit.limit = 1000;
    a.creditInfo = credit;
    return a;
}

// A failed QVERIFY returns from this helper, not from the test that called it, so the test is
// marked failed but keeps running.
void storeCards(const QList<Asset>& cards)
{
    for (const Asset& a : cards)
        QVERIFY(AssetDao().insertOrReplace(a).ok());
}

// Stores exactly these ids as left out. An empty list is valid input too: several data rows start
// with no card left out.
void disable(const QList<qint64>& ids)
{
    QList<GracePeriodDisable> rows;
    for (qint64 id : ids)
        rows << GracePeriodDisable(id);
    QVERIFY(GracePeriodDisableDao().saveAll(rows, true).ok());
}

// Sorted so that comparisons do not depend on table order. Expected lists in the tests must
// therefore be written in ascending order.
QList<qint64> disabledIds()
{
    QList<qint64> ids;
    for (const GracePeriodDisable& d : GracePeriodDisableDao().listAll().value())
        ids << d.id;
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Gives null while the topmost overlay is missing or is not a dialog, so callers can poll it with
// QTRY_VERIFY until the dialog appears.
ZVDialogReact* openDialog(QWidget* context)
{
    auto* overlay = qobject_cast<DialogOverlay*>(ModalOverlay::topOf(context));
    return overlay ? overlay->findChild<ZVDialogReact*>() : nullptr;
}

// Reads the day texts from the labels as built, so it shows what the page displays and not what
// its rows hold. In setting mode the rows carry no such label and the list comes back empty.
QStringList rowDays(QWidget* page)
{
    QStringList out;
    for (QLabel* label : page->findChildren<QLabel*>(QStringLiteral("gracePeriodDays")))
        out << label->text();
    return out;
}

} // namespace

// QTest::addColumn and QFETCH pass values through the metatype system, which must know these list
// types. The macro has to stand at global scope, ahead of the data functions that use the types.
Q_DECLARE_METATYPE(QList<zv::Asset>)
Q_DECLARE_METATYPE(QList<qint64>)

class TestGracePeriodScreens : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<AssetScreenFixture> m_fixture;

    // Visa: 47/51 on 10 March 2025; Master: 52/52 on 20 March, here
    // (20, "10", 0) on 10 March: this month's bill due 10 April, 32 days.
    static QList<Asset> twoCards()
    {
        // Days count both ends. Visa on 10 March falls in the bill of 5 April, due 25 April: 22
        // days in March plus 25 in April make 47. Its longest span starts on 6 March, the day
        // after a statement: 26 plus 25 make 51. Master on 10 March falls in the bill of 20 March,
        // due 10 April: 22 plus 10 make 32.
        return {creditCard(1, QStringLiteral("Visa"), 5, QStringLiteral("25"), 1),
                creditCard(2, QStringLiteral("Master"), 20, QStringLiteral("10"), 0)};
    }

    // Returns the page once its rows are read. The host comes back through the reference and
    // belongs to the caller, which puts it in a unique_ptr; the page is usable while that host
    // lives.
    GracePeriodListPage* openList(PageHost*& host)
    {
        auto* page = BasePage::create<GracePeriodListPage>();
        host = new PageHost(page, {400, 860});
        // QTRY_VERIFY expands to a plain return on failure, which would not compile in a function
        // that returns a pointer. The lambda gives it a void body.
        [&] { QTRY_VERIFY(page->rows().has_value()); }();
        return page;
    }

private Q_SLOTS:
    void init()
    {
        // The expected day counts hold for this date alone. The clock is set before the fixture
        // and before widgets are created, so they see 10 March from the start.
        m_clock = std::make_unique<FakeClock>(localDateTime(2025, 3, 10, 12).toMSecsSinceEpoch());
        m_fixture = std::make_unique<AssetScreenFixture>(kGraceUser, QStringLiteral("grace"));
        QVERIFY(m_fixture->ready);
        // Gives the switch-off upload a successful answer, so the confirm path can run to its end
        // without a real server.
        m_fixture->api->server.setReply(QStringLiteral("user"), QStringLiteral("updateconfig"),
                                        ServerReply::okWithoutData());
    }
    void cleanup()
    {
        m_fixture.reset();
        m_clock.reset();
    }

    // A plain number is the day of the month itself, while a "d" suffix counts days from the
    // statement date, so the result depends on the length of the month. With statement day 28 and
    // "20d", February 2025 has 28 days and gives 20 March, hence 20; March has 31 and gives 17
    // April, hence 17. A rule that cannot be read yields 00, and days are padded to two digits.
    void getStateDate_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("stateDay");
        QTest::addColumn<QString>("payDate");
        QTest::addColumn<QString>("text");
        QTest::newRow("fixed day") << localDateTime(2025, 3, 10) << 5 << "25"
                                   << "Statement 05 Repayment 25";
        QTest::newRow("days after, in February") << localDateTime(2025, 2, 10) << 28 << "20d"
                                                 << "Statement 28 Repayment 20";
        QTest::newRow("days after, in March") << localDateTime(2025, 3, 10) << 28 << "20d"
                                              << "Statement 28 Repayment 17";
        QTest::newRow("unreadable rule") << localDateTime(2025, 3, 10) << 9 << "x"
                                         << "Statement 09 Repayment 00";
    }
    void getStateDate()
    {
        QFETCH(QDateTime, now);
        QFETCH(int, stateDay);
        QFETCH(QString, payDate);
        QFETCH(QString, text);
        // Must come before the call, since getStateDate() takes the day and the rule but no date,
        // and the "20d" rows differ just by month.
        m_clock->setNow(now);
        QCOMPARE(GracePeriodListPage::getStateDate(stateDay, payDate), text);
    }

    // Separates two kinds of nothing to show. When usable cards exist but each is left out, the
    // entry stays visible with "--", so the list can still be reached. Without a usable card, or
    // with the feature off, it is hidden and its text is empty.
    void entryNamesBestEnabledCard_data()
    {
        QTest::addColumn<QList<Asset>>("cards");
        QTest::addColumn<QList<qint64>>("disabled");
        QTest::addColumn<bool>("switchOn");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("value");
        QTest::newRow("most current days wins")
            << twoCards() << QList<qint64>() << true << true << "Visa 47 days";
        QTest::newRow("a left-out card is passed over")
            << twoCards() << QList<qint64>{1} << true << true << "Master 32 days";
        QTest::newRow("every card left out") << twoCards() << QList<qint64>{1, 2} << true << true << "--";
        QTest::newRow("no credit card") << QList<Asset>() << QList<qint64>() << true << false << "";
        QTest::newRow("a card without dates only")
            << QList<Asset>{creditCard(3, "Plain", -1, "")} << QList<qint64>() << true << false << "";
        QTest::newRow("feature off") << twoCards() << QList<qint64>() << false << false << "";
    }
    void entryNamesBestEnabledCard()
    {
        QFETCH(QList<Asset>, cards);
        QFETCH(QList<qint64>, disabled);
        QFETCH(bool, switchOn);
        QFETCH(bool, shown);
        QFETCH(QString, value);
        storeCards(cards);
        disable(disabled);
        // The switch, the cards and the left-out ids must be in place before the entry is created,
        // because its text is compared straight away without waiting.
        UserApiConfigs::updateUserSwitch(QStringLiteral("graceperiod"), switchOn ? 1 : 0);
        std::unique_ptr<CreditGracePeriodEntry> entry(BasePage::create<CreditGracePeriodEntry>());
        QCOMPARE(entry->isShown(), shown);
        QCOMPARE(entry->valueText(), value);
        // The shared state has no value when the feature is off, but holds a list, possibly empty,
        // when it is on. That is why this follows switchOn and not shown.
        QCOMPARE(GracePeriodState::instance().rows().has_value(), switchOn);
    }

    void entryFollowsRefreshEvent()
    {
        storeCards(twoCards());
        std::unique_ptr<CreditGracePeriodEntry> entry(BasePage::create<CreditGracePeriodEntry>());
        QCOMPARE(entry->valueText(), QStringLiteral("Visa 47 days"));
        // Writing the table alone must not change the entry. The new text is expected after the
        // event, and at once, so the listener has to run inside sendEvent().
        disable({1});
        QCOMPARE(entry->valueText(), QStringLiteral("Visa 47 days"));
        EventBus::eventBus().sendEvent(QStringLiteral("grace_period.refresh"));
        QCOMPARE(entry->valueText(), QStringLiteral("Master 32 days"));
    }

    // Guards the split of the row into two labels: with a long card name in a 400 pixel row, the
    // name is shortened and the day count is not.
    void entryKeepsTheDaysWholeOnAPhone()
    {
        storeCards({creditCard(1, QStringLiteral("China Merchants Bank Visa Platinum Card"), 5, QStringLiteral("25"))});
        std::unique_ptr<CreditGracePeriodEntry> entry(BasePage::create<CreditGracePeriodEntry>());
        entry->resize(400, 56);
        entry->show();
        // Label sizes are settled once the window has been shown and laid out, so the geometry
        // checks below wait for that.
        QVERIFY(QTest::qWaitForWindowExposed(entry.get()));
        QLabel* days = entry->daysLabel();
        QCOMPARE(days->text(), QStringLiteral("47 days"));
        // The days are drawn whole inside the row; the name gives way.
        QVERIFY(days->width() >= days->fontMetrics().horizontalAdvance(days->text()));
        // Maps the label's right edge into the entry's coordinates. A label can be wide enough for
        // its text and still run past the row, so the width check is not enough.
        QVERIFY(days->mapTo(entry.get(), QPoint(days->width(), 0)).x() <= entry->width());
        auto* name = entry->findChild<ElidedLabel*>(QStringLiteral("gracePeriodValue"));
        QVERIFY(name);
        // A difference between shown and full text is the sign that the name was elided.
        QVERIFY(name->shownText() != name->text());
    }

    void entryTapOpensList()
    {
        storeCards(twoCards());
        auto* entry = BasePage::create<CreditGracePeriodEntry>();
        PageHost host(entry, {1280, 800});
        entry->openList();
        QTRY_VERIFY(host.widget.findChild<GracePeriodListPage*>());
        // A dialog on a window that is not phone-sized.
        QVERIFY(qobject_cast<DialogOverlay*>(ModalOverlay::topOf(entry)));
    }

    // Leaving a card out filters the view and not the data: rows() keeps both cards, while
    // shownRowIndexes() holds the positions to draw. Outside setting mode that is position 0,
    // Visa; in setting mode both appear, so a left-out card can be ticked again.
    void listHidesLeftOutCardsOutsideSettingMode()
    {
        storeCards(twoCards());
        disable({2});
        PageHost* host = nullptr;
        GracePeriodListPage* page = openList(host);
        std::unique_ptr<PageHost> owner(host);
        QCOMPARE(page->rows()->size(), 2);
        QCOMPARE(page->shownRowIndexes(), QList<int>{0});
        // Row widgets are rebuilt through the event loop, so widget checks poll, while the index
        // checks above can compare directly.
        QTRY_COMPARE(rowDays(page), QStringList{"47 days/51 days"});
        page->enterSettingMode();
        QCOMPARE(page->shownRowIndexes(), (QList<int>{0, 1}));
        QTRY_COMPARE(page->findChildren<ZVCheckBox*>(QStringLiteral("gracePeriodCheck")).size(), 2);
        QVERIFY(page->findChild<ZVSwitchWidget*>(QStringLiteral("gracePeriodSwitch")));
        QTRY_VERIFY(rowDays(page).isEmpty());
    }

    // Toggles are zero-based card numbers, so 0 stands for asset id 1. Each toggle flips a card,
    // which means {0, 0} cancels out and leaves the stored ids as they were.
    void saveConfigsReplacesLeftOutCards_data()
    {
        QTest::addColumn<QList<qint64>>("before");
        QTest::addColumn<QList<int>>("toggles");
        QTest::addColumn<QList<qint64>>("after");
        QTest::newRow("enable every card empties the table")
            << QList<qint64>{1, 2} << QList<int>{0, 1} << QList<qint64>();
        QTest::newRow("leave one out") << QList<qint64>() << QList<int>{1} << QList<qint64>{2};
        QTest::newRow("toggled twice stays") << QList<qint64>{1} << QList<int>{0, 0} << QList<qint64>{1};
    }
    void saveConfigsReplacesLeftOutCards()
    {
        QFETCH(QList<qint64>, before);
        QFETCH(QList<int>, toggles);
        QFETCH(QList<qint64>, after);
        storeCards(twoCards());
        disable(before);
        int refreshes = 0;
        // Registered after disable(), and it counts in a local variable. One save must send one
        // refresh, even in the data row where the toggles cancel out.
        EventBus::eventBus().addListener(QStringLiteral("grace_period.refresh"),
                                         [&](const QVariant&) { ++refreshes; });
        PageHost* host = nullptr;
        GracePeriodListPage* page = openList(host);
        std::unique_ptr<PageHost> owner(host);
        page->enterSettingMode();
        for (int index : toggles) {
            // Rows are in sort order: find the card's row.
            int row = -1;
            for (int i = 0; i < page->rows()->size(); ++i) {
                // Finds the card by id because toggleRow() takes a position in the page's rows,
                // not an id.
                if (page->rows()->at(i).asset.assetId == index + 1)
                    row = i;
            }
            page->toggleRow(row);
        }
        // Nothing is stored before Confirm.
        QCOMPARE(disabledIds(), before);
        // Edits live in the page's rows until this call, which replaces the stored ids, sends the
        // refresh and leaves setting mode.
        page->saveConfigs();
        QCOMPARE(disabledIds(), after);
        QCOMPARE(refreshes, 1);
        QVERIFY(!page->isSettingMode());
    }

    void switchedOffRowsCannotChange()
    {
        storeCards(twoCards());
        PageHost* host = nullptr;
        GracePeriodListPage* page = openList(host);
        std::unique_ptr<PageHost> owner(host);
        page->enterSettingMode();
        page->onSwitchChanged(false);
        QTRY_VERIFY(openDialog(page));
        // The switch already counts as off while the dialog is still waiting for an answer, so
        // this toggle must be ignored.
        page->toggleRow(0);
        // The stored choice stays on although the box is drawn empty. Switching off changes how
        // rows look, not which cards are enabled, so cancelling has nothing to restore.
        QVERIFY(page->rows()->at(0).remindEnabled);
        // The boxes show empty while the switch is off (once the old rows are gone).
        const auto allEmpty = [page] {
            const QList<ZVCheckBox*> boxes = page->findChildren<ZVCheckBox*>(QStringLiteral("gracePeriodCheck"));
            // The count of 2 matters: none_of is true for an empty list, and during a rebuild the
            // old boxes can still be found beside the new ones.
            return boxes.size() == 2 && std::none_of(boxes.begin(), boxes.end(), [](ZVCheckBox* b) { return b->value(); });
        };
        QTRY_VERIFY(allEmpty());
    }

    // Both answers start from the same state: an entry on show, one card left out, and a page in a
    // sheet with its switch just turned off.
    void closeConfirm_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("confirmed") << true;
        QTest::newRow("cancelled") << false;
    }
    void closeConfirm()
    {
        QFETCH(bool, confirm);
        storeCards(twoCards());
        disable({2});
        std::unique_ptr<CreditGracePeriodEntry> entry(BasePage::create<CreditGracePeriodEntry>());
        QVERIFY(entry->isShown());
        auto* root = new QWidget;
        PageHost host(root, {400, 860});
        openSheet(root, [](QWidget*) { return BasePage::create<GracePeriodListPage>(); });
        // QPointer turns null when the page is destroyed, which lets the test watch the sheet
        // close without touching a dead page.
        QPointer<GracePeriodListPage> page = host.widget.findChild<GracePeriodListPage*>();
        QVERIFY(page);
        QTRY_VERIFY(page->rows().has_value());
        page->enterSettingMode();
        page->onSwitchChanged(false);
        ZVDialogReact* dialog = nullptr;
        QTRY_VERIFY((dialog = openDialog(root)));
        // The casts give both branches one pointer type, which the conditional operator needs if
        // the two buttons differ in class.
        QTest::mouseClick(confirm ? static_cast<QWidget*>(dialog->confirmButton())
                                  : static_cast<QWidget*>(dialog->cancelButton()),
                          Qt::LeftButton);
        const QList<ServerRequest> calls =
            m_fixture->api->server.requestsTo(QStringLiteral("user/updateconfig"));
        if (confirm) {
            QTRY_VERIFY(!page);
            QVERIFY(!UserApiConfigs::isGracePeriodEnabled());
            // The default of -1 tells a stored 0 apart from a key that was not written.
            QCOMPARE(KV::getUserInt(QStringLiteral("confu_graceperiod"), -1), qint64(0));
            QVERIFY(!entry->isShown());
            QVERIFY(!GracePeriodState::instance().rows());
            QTRY_COMPARE(m_fixture->api->server.requestsTo(QStringLiteral("user/updateconfig")).size(), 1);
            const ServerRequest sent =
                m_fixture->api->server.requestsTo(QStringLiteral("user/updateconfig")).at(0);
            QCOMPARE(sent.field(QStringLiteral("uid")), kGraceUser);
            // Compared as parsed JSON, so spacing does not matter. The server gets the boolean
            // false, while the local value checked above is the number 0.
            QCOMPARE(QJsonDocument::fromJson(sent.field(QStringLiteral("v")).toUtf8()).object(),
                     (QJsonObject{{QStringLiteral("graceperiod"), false}}));
            // The left-out cards stay as they were.
            QCOMPARE(disabledIds(), QList<qint64>{2});
        } else {
            QVERIFY(page);
            QVERIFY(page->switchValue());
            QVERIFY(UserApiConfigs::isGracePeriodEnabled());
            QVERIFY(entry->isShown());
            // Nothing signals that a request was not sent, so this leaves time for a wrong one to
            // arrive before checking that there is none.
            QTest::qWait(50);
            QVERIFY(m_fixture->api->server.requestsTo(QStringLiteral("user/updateconfig")).isEmpty());
        }
    }

    // Without a signed-in user, confirming still closes the page and turns the feature off
    // locally, but no request may go out.
    void switchOffSignedOutIsStoredWithoutServer()
    {
        storeCards(twoCards());
        m_fixture->signOut();
        auto* root = new QWidget;
        PageHost host(root, {400, 860});
        openSheet(root, [](QWidget*) { return BasePage::create<GracePeriodListPage>(); });
        QPointer<GracePeriodListPage> page = host.widget.findChild<GracePeriodListPage*>();
        QVERIFY(page);
        QTRY_VERIFY(page->rows().has_value());
        // Opens the same dialog that turning the switch off opens, here without entering setting
        // mode.
        page->closeConfirm();
        ZVDialogReact* dialog = nullptr;
        QTRY_VERIFY((dialog = openDialog(root)));
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(!page);
        QVERIFY(!UserApiConfigs::isGracePeriodEnabled());
        QTest::qWait(50);
        QVERIFY(m_fixture->api->server.requestsTo(QStringLiteral("user/updateconfig")).isEmpty());
    }

    void guideOffersFourCardsAndTheHelpPage()
    {
        storeCards(twoCards());
        // Must exist before the last card is tapped, so that the link is recorded and can be
        // checked.
        RecordingUrlOpener opener;
        PageHost* host = nullptr;
        GracePeriodListPage* page = openList(host);
        std::unique_ptr<PageHost> owner(host);
        page->showGuide();
        QList<SheetOptionColoredItemWidget*> cards;
        // The assignment sits inside the macro so that each poll searches again; the sheet's cards
        // may not exist on the first try.
        QTRY_COMPARE((cards = host->widget.findChildren<SheetOptionColoredItemWidget*>()).size(), 4);
        QCOMPARE(cards.at(0)->titleLabel()->text(), S::grace_period_guide_1());
        QCOMPARE(cards.at(3)->titleLabel()->text(), S::grace_period_guide_3());
        QVERIFY(!cards.at(3)->subTitleLabel() || cards.at(3)->subTitleLabel()->text().isEmpty());
        // The fourth card is the link to the help page: it has no subtitle, and a tap opens one
        // address and closes the sheet.
        cards.at(3)->card()->tap();
        QCOMPARE(opener.opened.size(), 1);
        // Compares the end of the address, so the test does not depend on the host in front of it.
        QVERIFY(opener.opened.at(0).toString().endsWith(QStringLiteral("/assets/credit/grace_period.html")));
        QTRY_VERIFY(host->widget.findChildren<SheetOptionColoredItemWidget*>().isEmpty());
    }

    // The empty column is the hint expected on the page; an empty string means that no hint may
    // show.
    void listStartsEmptyAndReadsAfterTheFirstFrame_data()
    {
        QTest::addColumn<bool>("switchOn");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("empty");
        QTest::newRow("switch on: the cards") << true << 2 << QString();
        // The empty page says the feature is off, not what the feature does.
        QTest::newRow("switch off: no cards") << false << 0 << S::grace_period_switched_off();
    }
    void listStartsEmptyAndReadsAfterTheFirstFrame()
    {
        QFETCH(bool, switchOn);
        QFETCH(int, rows);
        storeCards(twoCards());
        UserApiConfigs::updateUserSwitch(QStringLiteral("graceperiod"), switchOn ? 1 : 0);
        auto* page = BasePage::create<GracePeriodListPage>();
        // Nothing read yet: settings off, the switch shown on, no rows.
        QVERIFY(!page->rows().has_value());
        QVERIFY(!page->isSettingMode());
        QVERIFY(page->switchValue());
        PageHost host(page, {400, 860});
        QTRY_VERIFY(page->rows().has_value());
        QCOMPARE(page->rows()->size(), rows);
        QCOMPARE(page->shownRowIndexes().size(), rows);
        QFETCH(QString, empty);
        auto* hint = page->findChild<EmptyListHintWidget*>(QStringLiteral("gracePeriodEmpty"));
        // A missing hint widget and a widget without a hint both count as an empty string, so one
        // comparison serves both data rows.
        QCOMPARE(hint ? hint->shownHint().value_or(QString()) : QString(), empty);
    }

    // The rows are a snapshot taken on opening. A reread would give 3 rows for the added card or 0
    // for the switch, so a steady 2 rules out both.
    void listRowsAreReadOncePerOpening()
    {
        storeCards(twoCards());
        PageHost* host = nullptr;
        GracePeriodListPage* page = openList(host);
        std::unique_ptr<PageHost> owner(host);
        QCOMPARE(page->rows()->size(), 2);
        // A card added or the switch turned off later leaves the open page as it was.
        storeCards({creditCard(3, QStringLiteral("Amex"), 10, QStringLiteral("5"))});
        UserApiConfigs::updateUserSwitch(QStringLiteral("graceperiod"), 0);
        EventBus::eventBus().sendEvent(QStringLiteral("grace_period.refresh"));
        QTest::qWait(20);
        QCOMPARE(page->rows()->size(), 2);
    }
};

ZV_TEST_MAIN(TestGracePeriodScreens)
#include "tst_grace_period_screens.moc"
