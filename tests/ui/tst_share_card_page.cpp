/*
 * Exercises the year share card from the statistics banner that offers it, through loading and
 * restyling, to saving, sharing and copying the picture. Before a test runs, init() sets up a fake
 * clock, a temporary database, a reset account and a log observer that fills the shared events
 * list; cleanup() takes them down again. Page tests mostly call signIn(), create the recording
 * doubles, and then get a loaded card from openPage(). A click or tap starts the work, the test
 * waits for busy(), a recorded call or an event, and then compares what the doubles, the log and
 * the disk hold.
 */
#include "core/log_event.h"
#include "core/zv_money_formatter.h"
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "model/filter/date_filter.h"
#include "model/user.h"
#include "net/account_manager.h"
#include "net/catcher/start_task.h"
#include "support/bill_builder.h"
#include "support/fake_clock.h"
#include "support/local_date_time.h"
#include "support/page_host.h"
#include "support/recording_clipboard.h"
#include "support/recording_save_file_dialog.h"
#include "support/recording_share_service.h"
#include "support/temp_database.h"
#include "support/test_environment.h"
#include "support/test_main.h"
#include "support/toast_recorder.h"
#include "ui/kit/activity_indicator.h"
#include "ui/kit/amount_label.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/share/card_data_item_widget.h"
#include "ui/share/share_card_bottom_bar.h"
#include "ui/share/share_card_entry_widget.h"
#include "ui/share/share_card_page.h"
#include "ui/share/share_card_page_state.h"
#include "ui/share/year_card_config.h"
#include "ui/share/year_card_avatar_widget.h"
#include "ui/share/year_card_loader.h"
#include "ui/share/year_card_widget.h"
#include "ui/statistics/stat_page_state.h"
#include "ui/statistics/stat_top_items_widget.h"
#include "ui/namedpages/unavailable_page.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QScopeGuard>
#include <QToolButton>

using namespace zv;
using namespace zv::test;

namespace {

using Event = QPair<QString, QMap<QString, QString>>;

const QString kUser = QStringLiteral("u-share");

ShareCardParams cardParams(int year = 2024)
{
    ShareCardParams params;
    params.year = year;
    params.bookIds = {1};
    params.statistics.stat.pureIncome = 30000;
    params.statistics.stat.pureSpend = 18000;
    // The one bill carries the same 18000 as pureSpend, so total and list agree. Local noon on 1
    // April keeps it well inside the given year in any time zone.
    params.statistics.bills =
        QList<Bill>{makeBill(1, Bill::kSpend, 18000, localDateTime(year, 4, 1, 12).toSecsSinceEpoch())};
    return params;
}

// A month of -1 selects the whole year; period(2023, 12) narrows the filter to one month. The
// banner tests depend on this difference.
DateFilter period(int year, int month = -1)
{
    DateFilter f;
    f.year = year;
    f.month = month;
    return f;
}

// Titles come in the order of the card's item widgets, so a test can compare whole lists or look
// at the last entry alone.
QStringList itemTitles(const YearCardWidget* card)
{
    QStringList out;
    for (const CardDataItemWidget* w : card->itemWidgets())
        out << w->item().title;
    return out;
}

} // namespace

// QtTest finds the private slots by name: a slot ending in _data fills the table for the slot
// without that ending, and init() and cleanup() run around each row, not just around each
// function.
class TestShareCardPage : public QObject
{
    Q_OBJECT

private:
    // Held by pointer, so that init() can build fresh objects for a run and cleanup() can decide
    // the order in which they go.
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<TempDatabase> db;
    // Logged names and parameters in the order they arrived. Tests count them to tell how many
    // actions got as far as logging.
    QList<Event> events;

    // Call this after init(), which resets the account. A failing QVERIFY leaves only this helper,
    // so the calling test goes on and fails later, at the point where it needs the card.
    void signIn()
    {
        User user(kUser);
        user.name = QStringLiteral("Mira");
        user.time = localDateTime(2021, 6, 1, 9).toSecsSinceEpoch();
        QVERIFY(AccountManager::instance().onPreLogin(user, QStringLiteral("login-token")));
    }

    /// A shown page holding loaded card data, at the given window width.
    std::pair<std::unique_ptr<PageHost>, ShareCardPage*> openPage(int width = 1280, int year = 2024)
    {
        auto* page = BasePage::create<ShareCardPage>(cardParams(year));
        // The page lives and dies with the host, so the caller has to keep the first half of the
        // returned pair for as long as it uses the raw page pointer.
        auto host = std::make_unique<PageHost>(page, QSize(width, 800));
        // On failure QTRY_VERIFY executes a plain return, which would not compile in a function
        // that returns a pair; the lambda gives it a void function to leave. The height check
        // waits for a card that has been laid out, not merely created.
        [&] { QTRY_VERIFY(page->card() && page->card()->isVisible() && page->card()->height() > 100); }();
        return {std::move(host), page};
    }

private Q_SLOTS:
    void initTestCase() { ZVMoneyFormatter::setSeparators(QStringLiteral("."), QStringLiteral(",")); }
    void init()
    {
        // The clock is made before the database and released after it, so the database exists only
        // under fake time. The date lies in 2025 while cardParams() defaults to 2024, which lets
        // the expected file names tell the two years apart.
        clock = std::make_unique<FakeClock>(localDateTime(2025, 3, 1, 10).toMSecsSinceEpoch());
        db = std::make_unique<TempDatabase>(QStringLiteral("sharecard"));
        AccountManager::instance().resetForTest();
        events.clear();
        setLogEventObserver([this](const QString& name, const QMap<QString, QString>& params) {
            events.append({name, params});
        });
    }
    void cleanup()
    {
        // The observer captures this object, so it is removed first; whatever the account reset
        // below may log no longer reaches events.
        setLogEventObserver({});
        AccountManager::instance().resetForTest();
        db.reset();
        clock.reset();
    }

    // The expected year is -1 when no banner is due. In the January rows a past year qualifies,
    // but not the running one: on 2024-01-10, 2023 gives 2023 and 2024 gives -1. From 25 December
    // the running year counts too, so 2023-12-25 accepts 2023 and 2022, while one day earlier both
    // give -1. A single month or an unset filter gives -1.
    void bannerYear_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<DateFilter>("period");
        QTest::addColumn<int>("year");
        const QDate jan10(2024, 1, 10);
        QTest::newRow("January, last year") << jan10 << period(2023) << 2023;
        QTest::newRow("January, an earlier year") << jan10 << period(2019) << 2019;
        QTest::newRow("January, this year") << jan10 << period(2024) << -1;
        QTest::newRow("January, a month") << jan10 << period(2023, 12) << -1;
        QTest::newRow("January, everything") << jan10 << DateFilter() << -1;
        const QDate dec25(2023, 12, 25);
        QTest::newRow("25 December, this year") << dec25 << period(2023) << 2023;
        QTest::newRow("25 December, last year") << dec25 << period(2022) << 2022;
        QTest::newRow("25 December, next year") << dec25 << period(2024) << -1;
        QTest::newRow("31 December") << QDate(2023, 12, 31) << period(2023) << 2023;
        QTest::newRow("24 December") << QDate(2023, 12, 24) << period(2023) << -1;
        QTest::newRow("24 December, last year") << QDate(2023, 12, 24) << period(2022) << -1;
        QTest::newRow("June") << QDate(2023, 6, 15) << period(2022) << -1;
    }
    void bannerYear()
    {
        QFETCH(QDate, today);
        QFETCH(DateFilter, period);
        // The day is passed as an argument, so the fake clock plays no part here. QTEST fetches
        // the expected value from the "year" column itself.
        QTEST(ShareCardEntryWidget::shareVisibleYear(period, today), "year");
    }

    void registrationLineReadsAsASentence_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");
        QTest::newRow("en") << "en" << "Since 2021-03-08, I've been using Zelvik for 2108 days!";
        QTest::newRow("zh") << "zh" << QString::fromUtf8("从 2021-03-08 开始，我已经使用Zelvik 2108 天啦！");
    }
    void registrationLineReadsAsASentence()
    {
        QFETCH(QString, language);
        QFETCH(QString, expected);
        const QString before = S::localeName();
        QVERIFY(S::load(AppLocale(language)));
        // The loaded language is shared by the whole process. The guard puts the old one back even
        // when the comparison fails and leaves the function early, so later tests still see the
        // texts they expect.
        const auto restore = qScopeGuard([before] { S::load(AppLocale(before)); });
        YearCardConfig config;
        config.regTime = localDateTime(2021, 3, 8, 9).toSecsSinceEpoch();
        // The count is taken from the config and not worked out from the clock: from 2021-03-08 to
        // the fake 2025-03-01 it would be 1454 days.
        config.usedDayCount = 2108;
        // No space before the comma, one between the words and the figures.
        QCOMPARE(YearCardWidget::registrationText(config), expected);
    }

    void bannerInSummaryOpensPage()
    {
        signIn();
        // Moves the clock into January before the grid is built, because 2023 is offered on this
        // day, as the first row of bannerYear_data() shows.
        clock->setNow(localDateTime(2024, 1, 10, 9));
        auto* root = BasePage::create<UnavailablePage>(QStringLiteral("Host"));
        PageHost host(root);
        StatPageState selection;
        selection.setDateFilter(period(2023));
        // The parent root owns the grid. The grid keeps following selection, so the filter change
        // at the end of the test reaches the banner without a further call.
        auto* grid = new StatTopItemsWidget(selection, cardParams(2023).statistics, root);
        grid->show();
        ShareCardEntryWidget* entry = grid->shareEntry();
        QVERIFY(entry->isVisible());
        QCOMPARE(entry->shownYear(), 2023);
        QCOMPARE(entry->findChild<QLabel*>(QStringLiteral("share_card_entry_year"))->text(),
                 QStringLiteral("\U0001F389 2023"));
        QCOMPARE(entry->findChild<QLabel*>(QStringLiteral("share_card_entry_title"))->text(),
                 QStringLiteral(" ") + S::share_card_year_entry());
        QCOMPARE(entry->params().year, 2023);

        entry->open();
        auto* nav = PageNavigator::of(root);
        // The host page is the first level and the card page the second; leaving the card page
        // must bring the depth back to 1.
        QCOMPARE(nav->depth(), 2);
        auto* page = qobject_cast<ShareCardPage*>(nav->top());
        QVERIFY(page);
        // The card appears only once its data has loaded, so reading the title has to wait for it.
        QTRY_VERIFY(page->card());
        QCOMPARE(page->card()->titleLabel()->text(), QStringLiteral("2023 ") + S::share_card_title_year());

        // Esc leaves the page.
        page->setFocus();
        QTest::keyClick(page, Qt::Key_Escape);
        QTRY_COMPARE(nav->depth(), 1);

        // A period of the current year hides the banner at once.
        selection.setDateFilter(period(2024));
        QVERIFY(!entry->isVisible());
        QCOMPARE(entry->shownYear(), -1);
    }

    // Without signIn() the account stays reset, and that is what makes loading fail.
    void signedOutShowsError()
    {
        auto* root = BasePage::create<UnavailablePage>(QStringLiteral("Host"));
        PageHost host(root);
        auto* page = BasePage::create<ShareCardPage>(cardParams());
        PageNavigator::of(root)->push(page);
        // Checked straight after the push, before the event loop runs again, so the loading view
        // has to be there from the start.
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("share_card_loading")));
        QTRY_COMPARE(page->state().loader().state(), YearCardLoader::State::Failed);
        // Waits separately from the loader state, because the error view may follow the state
        // change a little later.
        QTRY_VERIFY(page->findChild<QLabel*>(QStringLiteral("share_card_error_text")));
        QCOMPARE(page->findChild<QLabel*>(QStringLiteral("share_card_error_text"))->text(),
                 S::common_load_error());
        auto* close = page->findChild<QWidget*>(QStringLiteral("share_card_error_close"));
        QVERIFY(close);
        QVERIFY(!page->card());
        // Saving has nothing to capture and does nothing.
        RecordingSaveFileDialog dialog;
        page->tapSave();
        QVERIFY(dialog.suggestedNames.isEmpty());
        QTest::mouseClick(close, Qt::LeftButton);
        QTRY_COMPARE(PageNavigator::of(root)->depth(), 1);
    }

    void dataAndTheme()
    {
        signIn();
        auto [host, page] = openPage();
        // Keeps the full list, so that the second click on Data can be shown to restore the same
        // titles in the same order.
        const QStringList shown = itemTitles(page->card());
        QVERIFY(shown.contains(S::total_spend()));
        QCOMPARE(shown.last(), S::share_card_type_rich_hint());

        // One click moves the mode to 2 in both the state and its config. Both totals must go,
        // while the hint stays last. The card is fetched again after the click, so the checks hold
        // whether it was updated or rebuilt.
        page->bottomBar()->button(ShareCardBottomBar::Data)->click();
        QCOMPARE(page->state().dataMode(), 2);
        QCOMPARE(page->state().config()->dataMode, 2);
        QVERIFY(!itemTitles(page->card()).contains(S::total_spend()));
        QVERIFY(!itemTitles(page->card()).contains(S::total_income()));
        QCOMPARE(itemTitles(page->card()).last(), S::share_card_type_rich_hint());
        page->bottomBar()->button(ShareCardBottomBar::Data)->click();
        QCOMPARE(itemTitles(page->card()), shown);

        QStringList names;
        // Five clicks go once round the themes. An untouched card is darkblue, as the save test
        // shows, so the first click gives green and the fifth returns to the start.
        for (int i = 0; i < 5; ++i) {
            page->bottomBar()->button(ShareCardBottomBar::Theme)->click();
            names << page->card()->theme().name;
        }
        QCOMPARE(names, (QStringList{"green", "ping", "wine", "red", "darkblue"}));
        QCOMPARE(page->state().theme().name, QStringLiteral("darkblue"));
    }

    // The small layout ends at a width of exactly 375, so the rows 375 and 376 stand on either
    // side of the limit.
    void cardSizesFollowWindow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("small");
        QTest::addColumn<int>("avatar");
        QTest::newRow("375") << 375 << true << 56;
        QTest::newRow("376") << 376 << false << 64;
        QTest::newRow("desktop") << 1280 << false << 64;
    }
    void cardSizesFollowWindow()
    {
        signIn();
        QFETCH(int, width);
        auto [host, page] = openPage(width);
        QTEST(page->card()->small(), "small");
        QFETCH(int, avatar);
        QCOMPARE(page->card()->sizes().avatarSize, avatar);
        // The avatar widget is 24 wider than the picture size: 56 gives 80 and 64 gives 88.
        QCOMPARE(page->card()->avatar()->width(), avatar + 24);
        QVERIFY(page->card()->width() <= ShareCardPage::kMaxCardBox);
        // The name's first character stands in for a missing avatar picture.
        QCOMPARE(page->card()->avatar()->initial(), QStringLiteral("M"));
        // Every figure shows whole.
        int amounts = 0;
        for (CardDataItemWidget* item : page->card()->itemWidgets()) {
            // Items without a figure return null here and are passed over.
            if (AmountLabel* amount = item->amountLabel()) {
                ++amounts;
                QVERIFY2(amount->showsWholeText(), qPrintable(item->item().value));
            }
        }
        // Without this count the loop would also pass on a card that shows no figures at all.
        QCOMPARE(amounts, 4);
    }

    void saveWritesPng_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::newRow("plain") << QStringLiteral("out/card.png");
        // The folders in this path do not exist yet, so saving has to create both levels before it
        // writes the file.
        QTest::newRow("spaces, missing folder") << QStringLiteral("my cards/new folder/Year card 2024.png");
    }
    void saveWritesPng()
    {
        signIn();
        QFETCH(QString, relative);
        ToastRecorder toasts;
        RecordingSaveFileDialog dialog;
        const QString target =
            TestEnvironment::newFolder(QStringLiteral("save")) + QLatin1Char('/') + relative;
        // The answer must be in place before the button is clicked, because the dialog double
        // replies from nextChoice.
        dialog.nextChoice.path = target;
        auto [host, page] = openPage();
        page->bottomBar()->button(ShareCardBottomBar::Save)->click();
        // Once busy() clears, the dialog, the write, the toast and the log are all over, so the
        // checks below need no waits of their own.
        QTRY_VERIFY(!page->state().busy());
        QCOMPARE(dialog.suggestedNames, QStringList{QStringLiteral("Zelvik-ShareCard-2025.png")});
        QImage written(target, "PNG");
        QVERIFY(!written.isNull());
        // The whole card, with square corners: its top-left pixel is the card's fill, not the page's.
        QCOMPARE(written.size(), page->card()->size() * page->card()->devicePixelRatioF());
        QVERIFY(written.pixelColor(0, 0) != page->palette().color(QPalette::Window));
        QCOMPARE(toasts.texts(), QStringList{S::share_card_save_success_pc()});
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first().first, QStringLiteral("ShareYearCard"));
        QCOMPARE(events.first().second, (QMap<QString, QString>{{"type", "save"}, {"theme", "darkblue"}}));

        // Saving again over the same name replaces the file.
        page->bottomBar()->button(ShareCardBottomBar::Theme)->click();
        page->tapSave();
        QTRY_COMPARE(events.size(), 2);
        QCOMPARE(events.last().second.value("theme"), QStringLiteral("green"));
        // The first picture was decoded into memory before the file was replaced, so the
        // comparison really sets the old theme against the new one.
        QVERIFY(QImage(target, "PNG") != written);
    }

    void saveWithoutPicture_data()
    {
        QTest::addColumn<int>("answer"); // 0 cancel, 1 dialog error
        QTest::newRow("cancelled") << 0;
        QTest::newRow("dialog failed") << 1;
    }
    // A dialog that fails ends just like one the user cancels: no toast, no logged event, and the
    // page is free again.
    void saveWithoutPicture()
    {
        signIn();
        QFETCH(int, answer);
        ToastRecorder toasts;
        RecordingSaveFileDialog dialog;
        // Leaving nextChoice untouched gives neither path nor error, which counts as a cancel.
        if (answer == 1)
            dialog.nextChoice.error = QStringLiteral("no display");
        auto [host, page] = openPage();
        page->tapSave();
        QTRY_COMPARE(dialog.suggestedNames.size(), 1);
        QVERIFY(!page->state().busy());
        QVERIFY(toasts.texts().isEmpty());
        QVERIFY(events.isEmpty());
    }

    void failedPictureOrWrite_data()
    {
        QTest::addColumn<bool>("emptyCapture");
        QTest::newRow("capture gives no picture") << true;
        QTest::newRow("folder cannot be made") << false;
    }
    // Uses the page state without a page, so that the capture step can be replaced. Only one thing
    // goes wrong per row: either the path is usable and the capture is empty, or the picture is
    // valid and its folder cannot be created.
    void failedPictureOrWrite()
    {
        signIn();
        QFETCH(bool, emptyCapture);
        ToastRecorder toasts;
        RecordingSaveFileDialog dialog;
        const QString folder = TestEnvironment::newFolder(QStringLiteral("blocked"));
        // A plain file takes the name that the second row needs as a folder, so "/file/sub" cannot
        // be made beneath it.
        QFile blocker(folder + QStringLiteral("/file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        dialog.nextChoice.path = emptyCapture ? folder + QStringLiteral("/card.png")
                                              : folder + QStringLiteral("/file/sub/card.png");
        ShareCardPageState state(cardParams());
        state.setCapture([emptyCapture] {
            QImage img(4, 4, QImage::Format_ARGB32);
            img.fill(Qt::red);
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            img.save(&buffer, "PNG");
            // An empty array is how a capture reports that it has no picture; otherwise the bytes
            // are a complete 4 by 4 PNG.
            return emptyCapture ? QByteArray() : bytes;
        });
        QWidget context;
        // The task works with state and context, which both live on this stack, so the test has to
        // wait for busy() to clear before it returns.
        startTask(state.onSave(&context));
        // The event is logged even though no file results, unlike after a cancelled dialog, where
        // events stays empty.
        QTRY_COMPARE(events.size(), 1);
        QTRY_VERIFY(!state.busy());
        QCOMPARE(toasts.texts(), QStringList{S::share_card_image_failed()});
        QVERIFY(!QFileInfo::exists(*dialog.nextChoice.path));
    }

    void shareHandsPrivatePng()
    {
        signIn();
        ToastRecorder toasts;
        RecordingShareService share;
        // Declared outside the block because host and page end with it, and the path is still
        // needed to check what they leave behind.
        QString path;
        {
            auto [host, page] = openPage();
            page->bottomBar()->button(ShareCardBottomBar::Share)->click();
            QTRY_COMPARE(share.calls.size(), 1);
            QTRY_VERIFY(!page->state().busy());
            // A copy, because the second share appends to the list and could move its elements
            // while a reference was still in use.
            const RecordingShareService::Call call = share.calls.first();
            QCOMPARE(call.mimeType, QStringLiteral("image/png"));
            QCOMPARE(call.text, S::common_share());
            QCOMPARE(QFileInfo(call.path).fileName(), QStringLiteral("Zelvik-ShareCard-2025.png"));
            QVERIFY(!QImage::fromData(call.bytes, "PNG").isNull());
            // Gathers the six group and other bits. None may be set on the folder that holds the
            // picture, while its owner must still be able to write there.
            const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                    QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                    QFileDevice::WriteOther | QFileDevice::ExeOther;
            QCOMPARE(call.folderPermissions & others, QFileDevice::Permissions());
            QVERIFY(call.folderPermissions & QFileDevice::WriteOwner);
            QCOMPARE(events.last().second,
                     (QMap<QString, QString>{{"type", "share"}, {"theme", "darkblue"}}));
            QVERIFY(toasts.texts().isEmpty());

            // A second share writes the card afresh in the same place.
            page->tapShare();
            QTRY_COMPARE(share.calls.size(), 2);
            QCOMPARE(share.calls.last().path, call.path);
            QVERIFY(!share.calls.last().bytes.isEmpty());
            QCOMPARE(events.size(), 2);
            path = call.path;
            QVERIFY(QFileInfo::exists(path));
        }
        // Closing the page removes the picture and its folder.
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(!QFileInfo::exists(QFileInfo(path).absolutePath()));
    }

    void shareUnavailable()
    {
        signIn();
        ToastRecorder toasts;
        RecordingShareService share;
        share.nextStatus = ShareService::Status::Unavailable;
        auto [host, page] = openPage();
        page->tapShare();
        QTRY_COMPARE(share.calls.size(), 1);
        // The toast follows the service's answer, so the recorded call alone is not enough to wait
        // for. A completed share shows no toast; an unavailable one must tell the user.
        QTRY_VERIFY(!page->state().busy());
        QCOMPARE(toasts.texts(), QStringList{S::common_share_failed()});
    }

    // No RecordingShareService is created here, so the real service answers, and only its
    // clipboard and toasts are recorded.
    void desktopShareCopiesPicture()
    {
        ToastRecorder toasts;
        RecordingClipboard clipboard;
        const QString folder = TestEnvironment::newFolder(QStringLiteral("desktop_share"));
        QImage picture(8, 6, QImage::Format_ARGB32);
        picture.fill(Qt::blue);
        const QString png = folder + QStringLiteral("/card.png");
        QVERIFY(picture.save(png, "PNG"));
        const QString text = folder + QStringLiteral("/note.txt");
        QFile note(text);
        QVERIFY(note.open(QIODevice::WriteOnly));
        note.write("not a picture");
        note.close();

        QWidget context;
        std::optional<ShareService::Status> status;
        const auto share = [&](const QString& path) {
            // Clears the result of the previous call; otherwise the wait below would end at once
            // on the old value.
            status.reset();
            // The coroutine lambda captures nothing on purpose. Its closure is a temporary that is
            // gone after this statement, while parameters are kept in the coroutine frame until it
            // finishes; path is passed by value for the same reason.
            startTask([](std::optional<ShareService::Status>* out, QWidget* host,
                         QString path) -> QCoro::Task<void> {
                *out = co_await ShareService::instance().shareFile(host, path, QStringLiteral("image/png"),
                                                                   S::common_share());
            }(&status, &context, path));
            QTRY_VERIFY(status.has_value());
        };
        share(png);
        QCOMPARE(*status, ShareService::Status::Done);
        QCOMPARE(clipboard.images.size(), 1);
        QCOMPARE(clipboard.images.first().size(), QSize(8, 6));
        QCOMPARE(toasts.texts(), QStringList{S::share_card_copied()});
        // The file is announced as image/png but holds plain text, so it cannot be read as a
        // picture. The call reports Unavailable and the clipboard still has its single image.
        share(text);
        QCOMPARE(*status, ShareService::Status::Unavailable);
        QCOMPARE(clipboard.images.size(), 1);
    }

    void busyKeepsSecondActionOut()
    {
        signIn();
        RecordingShareService share;
        // The delay holds the first share open long enough for the other actions to be tried while
        // the page is busy.
        share.delay = std::chrono::milliseconds(300);
        RecordingSaveFileDialog dialog;
        dialog.nextChoice.path =
            TestEnvironment::newFolder(QStringLiteral("busy")) + QStringLiteral("/c.png");
        auto [host, page] = openPage();
        page->tapShare();
        QTRY_VERIFY(page->state().busy());
        QVERIFY(page->busyIndicator()->isVisible());
        // Tries all three ways in: save, share and the keyboard shortcut.
        page->tapSave();
        page->tapShare();
        QTest::keyClick(page, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(dialog.suggestedNames.isEmpty());
        // Data and theme stay active.
        page->bottomBar()->button(ShareCardBottomBar::Theme)->click();
        QCOMPARE(page->state().theme().name, QStringLiteral("green"));
        QTRY_VERIFY(!page->state().busy());
        QVERIFY(!page->busyIndicator()->isVisible());
        // Counted after the page is free again, which shows that the refused actions were dropped
        // and not queued for later.
        QCOMPARE(share.calls.size(), 1);
        QCOMPARE(events.size(), 1);
        // Free again: Ctrl+S saves.
        page->setFocus();
        QTest::keyClick(page, Qt::Key_S, Qt::ControlModifier);
        QTRY_COMPARE(dialog.suggestedNames.size(), 1);
        QTRY_VERIFY(QFileInfo::exists(*dialog.nextChoice.path));
    }
};

// The class uses Q_OBJECT inside a .cpp file, so its moc output must be included here, after the
// complete class definition.
ZV_TEST_MAIN(TestShareCardPage)
#include "tst_share_card_page.moc"
