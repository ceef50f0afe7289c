/*
 * Draws the bill export page in three states, and the bill type sheet on its own. For the page,
 * the build step signs a user in and stores ledgers and bills in the database before the page
 * exists, so the page loads real rows. The show step then waits until the page is ready and either
 * sets a type filter or runs an export to a CSV file. A guard object owned by the window resets
 * the account and the book manager when the window is destroyed. The sheet case stores nothing and
 * opens over a plain backdrop.
 */
#include "db/bill_dao.h"
#include "db/book_dao.h"
#include "i18n/s.h"
#include "model/user.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "support/recording_save_file_dialog.h"
#include "support/test_environment.h"
#include "ui/export/export_bill_type_sheet.h"
#include "ui/export/export_page.h"
#include "ui/export/export_page_state.h"
#include "ui/kit/base_page.h"
#include "ui/kit/process_button.h"
#include "ui/kit/show_sheet.h"

#include <QDateTime>
#include <QDir>
#include <QTest>

using namespace zv;
using namespace zv::test;

namespace {

const QString kShotExportUser = QStringLiteral("880095");
constexpr qint64 kShotExportBook = 950001;
constexpr qint64 kShotExportSecondBook = 950002;

Book shotBook(qint64 id, const QString& name)
{
    Book b(id, kShotExportUser);
    b.name = name;
    b.visible = 1;
    return b;
}

/// Signs the export user out again when a case's window goes.
class SignOutWithWindow final : public QObject
{
public:
    explicit SignOutWithWindow(QObject* window) : QObject(window) {}
    ~SignOutWithWindow() override
    {
        // The account is reset first, so that init() runs when the export user is no longer signed
        // in.
        AccountManager::instance().resetForTest();
        BookManager::instance().init();
    }
};

// Rows go in under fixed ids with insertOrReplace or saveAll, so a repeated build aims at the same
// rows instead of adding new ones. A failed write only logs a warning and the page is still built.
std::unique_ptr<QWidget> buildPage(bool twoLedgers)
{
    AccountManager::instance().resetForTest();
    User user(kShotExportUser);
    user.name = QStringLiteral("Lin Chen");
    AccountManager::instance().onPreLogin(user, QStringLiteral("token"));
    const Book home = shotBook(kShotExportBook, QStringLiteral("家庭账本 Household"));
    if (!BookDao().insertOrReplace(home).ok())
        qWarning("ledger not stored");
    if (twoLedgers && !BookDao().insertOrReplace(shotBook(kShotExportSecondBook, QStringLiteral("Travel"))).ok())
        qWarning("ledger not stored");
    // A two-ledger case may have stored this row earlier, so the one-ledger build deletes it
    // instead of trusting that it is absent.
    if (!twoLedgers && !BookDao().deleteById(kShotExportSecondBook).ok())
        qWarning("ledger not removed");
    BookManager::instance().switchBook(home, false);
    QList<Bill> bills;
    // Gives a spending of 12.5 on 3 November, an income of 25 on the 4th and a spending of 37.5 on
    // the 5th, each at 9:30 local time.
    for (int i = 0; i < 3; ++i) {
        Bill b;
        b.id = 9500010 + i;
        b.userid = kShotExportUser;
        b.bookId = kShotExportBook;
        b.type = i == 1 ? Bill::kIncome : Bill::kSpend;
        b.money = 12.5 * (i + 1);
        b.time = QDateTime(QDate(2025, 11, 3 + i), QTime(9, 30)).toSecsSinceEpoch();
        b.status = Bill::kStatusSynced;
        bills << b;
    }
    if (!BillDao().saveAll(bills).ok())
        qWarning("bills not stored");
    auto window = hostPage(BasePage::create<ExportPage>());
    // The window is the parent and deletes this object, so no pointer is kept.
    new SignOutWithWindow(window.get());
    return window;
}

std::unique_ptr<QWidget> buildOneLedger(const ScreenshotContext&)
{
    return buildPage(false);
}

std::unique_ptr<QWidget> buildTwoLedgers(const ScreenshotContext&)
{
    return buildPage(true);
}

// Gives null when the window holds no page or the start button does not appear before the wait
// times out. The wait keeps events running, so loading can finish meanwhile. Callers must check
// the result before using it.
ExportPage* waitReady(QWidget* window)
{
    auto* page = window->findChild<ExportPage*>();
    if (!page || !QTest::qWaitFor([page] { return page->startButton() != nullptr; }))
        return nullptr;
    return page;
}

void showOptions(QWidget* window, const ScreenshotContext&)
{
    ExportPage* page = waitReady(window);
    QVERIFY(page);
    TypesFilter types;
    types.add(Bill::kSpend);
    types.add(Bill::kIncome);
    page->state().setTypesFilter(types);
}

/// Runs a real export into the test's folder, the save dialog answered at once.
void showResult(QWidget* window, const ScreenshotContext& context)
{
    ExportPage* page = waitReady(window);
    QVERIFY(page);
    // Lives until the function returns, which is after the export has ended, and gets its answer
    // before the click that needs it.
    RecordingSaveFileDialog dialog;
    // The page shows the path: the same folder each time the case is drawn.
    dialog.nextChoice.path = QDir(TestEnvironment::emptiedFolder(QStringLiteral("export_shot")))
                                 .filePath(QStringLiteral("Zelvik_Household_2025-11-05_093000-%1.csv")
                                               .arg(context.language));
    page->startButton()->click();
    // Relies on the click having marked the state as exporting before it returns; otherwise the
    // condition would hold at once.
    QVERIFY(QTest::qWaitFor([page] { return !page->state().isExporting(); }));
    QVERIFY(page->resultRow());
}

void showTypeSheet(QWidget* window, const ScreenshotContext&)
{
    TypesFilter types;
    types.add(Bill::kSpend);
    types.add(Bill::kTransfer);
    // The filter is captured by copy, so the builder does not depend on this function's locals.
    // The callback drops the choice because the picture only needs the open sheet.
    QVERIFY(openSheet(hostTop(window), [types](QWidget*) -> QWidget* {
        return BasePage::create<ExportBillTypeSheet>(S::export_bill_type(), types,
                                                     [](const std::optional<TypesFilter>&) {});
    }));
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("export_page"), buildOneLedger, showOptions});
ZV_SCREENSHOT_CASE({QStringLiteral("export_page_two_ledgers"), buildTwoLedgers, showOptions});
ZV_SCREENSHOT_CASE({QStringLiteral("export_page_result"), buildTwoLedgers, showResult});
ZV_SCREENSHOT_CASE({QStringLiteral("export_type_sheet"), hostBackdrop, showTypeSheet});
