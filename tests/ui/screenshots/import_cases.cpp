/*
 * Registers screenshot cases for importing bills: the import page, platform sheet, pack preview,
 * success sheet and record list. Each case pairs a builder that returns the hosted window with an
 * optional step that takes this window into the state to draw. The import page and the record list
 * need a signed-in user, so their builders call signIn() before creating the page, and an object
 * owned by the window resets the shared AccountManager when the window is destroyed. Previews and
 * sheets get their data directly and sign nobody in. The steps use QVERIFY, which returns from the
 * function on failure, so whatever follows a failed check is not run.
 */
#include "core/app_state.h"
#include "db/asset_dao.h"
#include "db/book_dao.h"
#include "i18n/s.h"
#include "model/user.h"
#include "net/account_manager.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "server/import_csv_bills.h"
#include "server/import_skipped_rows.h"
#include "support/recording_image_file_picker.h"
#include "support/test_environment.h"
#include "support/test_workbooks.h"
#include "ui/import/import_list.h"
#include "ui/import/import_list_state.h"
#include "ui/import/import_page.h"
#include "ui/import/import_page_state.h"
#include "ui/import/import_platform_list_sheet.h"
#include "ui/import/import_preview_page.h"
#include "ui/import/import_success_sheet.h"
#include "ui/kit/base_page.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/zv_refresh_indicator.h"

#include <QDateTime>
#include <QFile>
#include <QTest>

using namespace zv;
using namespace zv::test;

namespace {

const QString kShotImportUser = QStringLiteral("880096");

/// Signs the import user out again when a case's window goes.
class ImportSignOut final : public QObject
{
public:
    // Passing the window as QObject parent hands over ownership: Qt deletes this object together
    // with the window, and no other pointer to it is kept.
    explicit ImportSignOut(QObject* window) : QObject(window) {}
    ~ImportSignOut() override { AccountManager::instance().resetForTest(); }
};

// Takes a page that is already built, so signIn() has to run before the caller creates it. Only
// the sign-out is arranged here.
std::unique_ptr<QWidget> withUser(QWidget* page)
{
    auto window = hostPage(page);
    new ImportSignOut(window.get());
    return window;
}

void signIn()
{
    // The reset comes first so that a session left by an earlier case does not carry over into
    // this one.
    AccountManager::instance().resetForTest();
    AccountManager::instance().onPreLogin(User(kShotImportUser), QStringLiteral("token"));
    Book book(960001, kShotImportUser);
    book.name = QStringLiteral("家庭账本 Household");
    book.visible = 1;
    // The book has a fixed id, so signing in for the next case replaces the row instead of adding
    // a second one. A failed store only logs a warning and the case goes on.
    if (!BookDao().insertOrReplace(book).ok())
        qWarning("ledger not stored");
}

std::unique_ptr<QWidget> buildImportPage(const ScreenshotContext&)
{
    // Must come before create<ImportPage>(), so that the page is constructed with the user already
    // signed in.
    signIn();
    return withUser(BasePage::create<ImportPage>());
}

void chooseFile(QWidget* window, const ScreenshotContext& context)
{
    auto* page = window->findChild<ImportPage*>();
    QVERIFY(page);
    // The picker is not passed to the page, yet its answer is what the page receives. Keep it in
    // scope until the wait below has ended.
    RecordingImageFilePicker picker;
    // The page shows the path: the same folder each time the case is drawn.
    const QString path = TestEnvironment::emptiedFolder(QStringLiteral("import_shot")) +
                         QStringLiteral("/alipay_record_20251101_20251130.csv");
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement, so the picker's answer names a file that exists.
    QFile(path).open(QIODevice::WriteOnly);
    picker.nextAnswer = FilePickResult{{path}, std::nullopt};
    page->chooseFile();
    // qWaitFor keeps the event loop running until the page's state holds the file. On a timeout
    // QVERIFY returns and the platform below is not set.
    QVERIFY(QTest::qWaitFor([page] { return page->state().file().has_value(); }));
    // The platform is put straight into the state, without opening the platform sheet. Its name
    // follows the language of the case.
    ImportPlatform wechat;
    wechat.id = ImportPageState::kWeChat;
    wechat.name =
        context.language == QLatin1String("zh") ? QStringLiteral("微信支付") : QStringLiteral("WeChat Pay");
    page->state().setPlatform(wechat);
}

/// As after a repeated file: the file is dropped and the tips show.
void showRepeat(QWidget* window, const ScreenshotContext&)
{
    auto* page = window->findChild<ImportPage*>();
    QVERIFY(page);
    page->showRepeatTips();
}

// Two of the names carry both scripts, so one list serves either language, unlike the single name
// picked by language in chooseFile().
QList<ImportPlatform> platforms()
{
    QList<ImportPlatform> out;
    for (const auto& [id, name] : QList<QPair<qint64, QString>>{{66, QStringLiteral("支付宝 Alipay")},
                                                                {102, QStringLiteral("微信支付 WeChat Pay")},
                                                                {1, QStringLiteral("Zelvik CSV")}}) {
        ImportPlatform p;
        p.id = id;
        p.name = name;
        out << p;
    }
    return out;
}

void showPlatforms(QWidget* window, const ScreenshotContext&)
{
    // The sheet is created inside the builder that openSheet() calls. Its choice callback does
    // nothing, so picking a row has no effect on the case.
    QVERIFY(openSheet(hostTop(window), [](QWidget*) -> QWidget* {
        return BasePage::create<ImportPlatformListSheet>(
            S::import_source(), [](const ImportPlatform&) {}, platforms());
    }));
}

ImportPack shotPack()
{
    ImportPack p;
    p.id = 5001;
    // The totals are written by hand and agree with each other: 100 + 18 + 2 = 120. They are not
    // derived from billlist, which gets only six sample bills.
    p.count = 120;
    p.spend_count = 100;
    p.income_count = 18;
    p.transfer_count = 2;
    p.new_accounts = {QStringLiteral("余额宝"), QStringLiteral("招商银行储蓄卡(1234)")};
    p.new_spend_cates = {QStringLiteral("餐饮美食"), QStringLiteral("交通出行"), QStringLiteral("日用百货")};
    const QStringList cates{QStringLiteral("餐饮美食"), QStringLiteral("交通出行"), QStringLiteral("工资")};
    for (int i = 0; i < 6; ++i) {
        ImportBill b;
        // The ids need the LL suffix and 64 bits. They run from 7500000000000000000 to ...005,
        // below the qint64 limit of about 9.22e18.
        b.id = 7500000000000000000LL + i;
        b.userid = kShotImportUser;
        // Only i = 2 is income, with 12500. The others are spending of 23.5 * (i + 1): 23.5, 47,
        // 94, 117.5 and 141.
        b.type = i == 2 ? Bill::kIncome : Bill::kSpend;
        b.money = i == 2 ? 12500 : 23.5 * (i + 1);
        // One bill a day at 12:30 local time, going back from 20 November (i = 0) to 15 November
        // (i = 5).
        b.time = QDateTime(QDate(2025, 11, 20 - i), QTime(12, 30)).toSecsSinceEpoch();
        b.catename = cates.at(i % 3);
        b.remark = QStringLiteral("Lunch with the team");
        b.fromact = QStringLiteral("余额宝");
        p.billlist << b;
    }
    return p;
}

std::unique_ptr<QWidget> buildPreview(const ScreenshotContext&)
{
    return hostPage(BasePage::create<ImportPreviewPage>(std::optional<ImportPack>(shotPack())));
}

/// The preview of an xlsx workbook as the service reads it: bills in both
/// languages' names, and a row whose time cannot be read.
std::unique_ptr<QWidget> buildXlsxPreview(const ScreenshotContext& context)
{
    const bool zh = context.language == QLatin1String("zh");
    // The first row holds the column titles. The cells of each row added below must keep this
    // order: time, category, counterparty, direction, amount, account.
    QList<QVariantList> rows{{QStringLiteral("交易时间"), QStringLiteral("交易分类"), QStringLiteral("交易对方"),
                              QStringLiteral("收/支"), QStringLiteral("金额"), QStringLiteral("收/付款方式")}};
    const QStringList cates{QStringLiteral("餐饮美食"), QStringLiteral("交通出行"), QStringLiteral("工资")};
    for (int i = 0; i < 5; ++i) {
        // With i from 0 to 4, i % 3 == 2 holds only for i = 2, which gives one income row of 12500
        // and four spending rows. The time is a real date-time cell here, while the bad row below
        // carries text.
        rows << QVariantList{QDateTime(QDate(2025, 11, 20 - i), QTime(12, 30)), cates.at(i % 3),
                             QStringLiteral("Noodle Bar"), i % 3 == 2 ? QStringLiteral("收入") : QStringLiteral("支出"),
                             i % 3 == 2 ? 12500.0 : 23.5 * (i + 1), QStringLiteral("余额宝")};
    }
    // Neither half of this time is valid: November has 30 days and an hour cannot be 25. The other
    // cells are ordinary, so the time is the only reason to skip the row.
    rows << QVariantList{QStringLiteral("2025-11-31 25:00"), cates.at(0), QStringLiteral("Cafe"),
                         QStringLiteral("支出"), 18.0, QStringLiteral("余额宝")};
    const std::optional<server::ImportCsvBills> parsed = server::ImportCsvBills::read(
        TestWorkbooks::xlsx(rows), 8 * 3600, QStringLiteral("alipay_record_20251101_20251130.xlsx"),
        QStringLiteral("CNY"));
    ImportPack p;
    p.id = 5002;
    p.info = ImportPackInfo{QStringLiteral("alipay_record_20251101_20251130.xlsx")};
    // If the workbook cannot be read, the pack keeps just its id and file name, and the preview is
    // still built from that.
    if (parsed) {
        p.count = parsed->bills.size();
        // The counts are optional values, so they need a zero before the loop below dereferences
        // and increments them.
        p.spend_count = 0;
        p.income_count = 0;
        p.transfer_count = 0;
        p.new_accounts = parsed->accounts;
        // Kind 1 goes to the new income categories, any other kind to the new spending categories.
        for (const auto& [name, kind] : parsed->cates)
            (kind == 1 ? p.new_income_cates : p.new_spend_cates) << name;
        qint64 id = 7500000000000000100LL;
        // Each bill is copied by value, so the id and user added here do not change the parsed
        // result. Both go in before fromJson() reads the object.
        for (QJsonObject bill : parsed->bills) {
            bill.insert(QStringLiteral("id"), id++);
            bill.insert(QStringLiteral("userid"), kShotImportUser);
            const int type = bill.value(QStringLiteral("type")).toInt();
            // Anything that is not income counts as spending, and transfers stay at 0. If the five
            // good rows are parsed as written, this gives 1 income and 4 spending.
            if (type == Bill::kIncome)
                p.income_count = *p.income_count + 1;
            else
                p.spend_count = *p.spend_count + 1;
            // A bill that cannot be decoded is left out of the list, and the loop goes on with the
            // next one.
            if (const ReadResult<ImportBill> read = ImportBill::fromJson(bill); read.hasValue())
                p.billlist << *read;
        }
        // Skipped rows keep their row number and text, while the reason is worded in the language
        // of the case.
        for (const server::ImportCsvBills::Skipped& s : parsed->skipped) {
            p.skipped << ImportPack::SkippedRow{s.row, server::ImportSkippedRows::reasonText(s.reason, zh), s.text};
        }
    }
    return hostPage(BasePage::create<ImportPreviewPage>(std::optional<ImportPack>(p)));
}

void showSuccess(QWidget* window, bool syncing)
{
    // The window owns the state, so it stays valid for the sheet after this function has returned.
    auto* state = new AppState(window);
    state->setSyncState(SyncState{syncing, 0});
    QVERIFY(
        openSheet(hostTop(window), [state](QWidget*) -> QWidget* { return new ImportSuccessSheet(*state); }));
}

std::unique_ptr<QWidget> buildRecords(const ScreenshotContext&)
{
    signIn();
    return withUser(BasePage::create<ImportList>());
}

void fillRecords(QWidget* window, const ScreenshotContext&)
{
    auto* list = window->findChild<ImportList*>();
    QVERIFY(list);
    // The load against the unreachable server fails first and keeps the list.
    QVERIFY(QTest::qWaitFor([list] { return !list->refresher()->isRefreshing(); }));
    QList<ImportPack> packs;
    const QStringList files{QStringLiteral("alipay_record_20251101_20251130.csv"), QString(),
                            QStringLiteral("微信支付账单(20251001-20251031).csv")};
    for (int i = 0; i < 3; ++i) {
        ImportPack p;
        // The three packs get the ids 5001 to 5003, the dates 1 to 3 December 2025 and the counts
        // 120, 157 and 194.
        p.id = 5001 + i;
        p.name = i == 2 ? QStringLiteral("微信支付") : QStringLiteral("支付宝");
        p.time = QDateTime(QDate(2025, 12, 1 + i), QTime(20, 15, 30)).toSecsSinceEpoch();
        p.count = 120 + i * 37;
        // A pack whose file name is empty keeps info unset, so the list is also drawn with a pack
        // that has no file.
        if (!files.at(i).isEmpty())
            p.info = ImportPackInfo{files.at(i)};
        packs << p;
    }
    // Set only after the wait above, when no refresh is running any more that could still touch
    // the list.
    list->state().setPacks(packs);
}

void waitRecordsEmpty(QWidget* window, const ScreenshotContext&)
{
    auto* list = window->findChild<ImportList*>();
    QVERIFY(list);
    // No packs are set here. The wait lets the first refresh end, so that the picture shows the
    // settled list and not the refresh itself.
    QVERIFY(QTest::qWaitFor([list] { return !list->refresher()->isRefreshing(); }));
}

} // namespace

// Empty braces in the third place mean that the case has no step and the window is drawn as built.
ZV_SCREENSHOT_CASE({QStringLiteral("import_page"), buildImportPage, {}});
ZV_SCREENSHOT_CASE({QStringLiteral("import_page_file"), buildImportPage, chooseFile});
ZV_SCREENSHOT_CASE({QStringLiteral("import_platform_sheet"), hostBackdrop, showPlatforms});
ZV_SCREENSHOT_CASE({QStringLiteral("import_repeat_sheet"), buildImportPage, showRepeat});
ZV_SCREENSHOT_CASE({QStringLiteral("import_preview"), buildPreview, {}});
ZV_SCREENSHOT_CASE({QStringLiteral("import_preview_xlsx"), buildXlsxPreview, {}});
// showSuccess() takes a flag that a step does not have, so a small lambda supplies it for each of
// the two cases.
ZV_SCREENSHOT_CASE({QStringLiteral("import_success_syncing"), hostBackdrop,
                    [](QWidget* window, const ScreenshotContext&) { showSuccess(window, true); }});
ZV_SCREENSHOT_CASE({QStringLiteral("import_success_done"), hostBackdrop,
                    [](QWidget* window, const ScreenshotContext&) { showSuccess(window, false); }});
ZV_SCREENSHOT_CASE({QStringLiteral("import_records_empty"), buildRecords, waitRecordsEmpty});
ZV_SCREENSHOT_CASE({QStringLiteral("import_records"), buildRecords, fillRecords});
