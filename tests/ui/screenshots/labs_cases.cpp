/*
 * Builds pictures of the labs, proxy, unsynced bills, user log, help and feedback screens. A
 * builder first stores any bills or logs its page should list, then calls withUser, which sets the
 * account state, creates the page and hosts it in a window. Cases that need more than the plain
 * page name a second function, which works on the hosted window to open a dialog or type text. The
 * account is shared by the whole process, so each window carries a LabsSignOut that resets it when
 * the window is destroyed.
 */
#include "core/app_state.h"
#include "db/bill_dao.h"
#include "db/user_log_dao.h"
#include "model/user.h"
#include "net/account_manager.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "ui/goto/goto_pages.h"
#include "ui/guide/guide_home_page.h"
#include "ui/guide/guide_home_state.h"
#include "ui/account/account_text_field.h"
#include "ui/kit/base_page.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/kit/input/search_widget_in_list.h"
#include "ui/settings/labs_page.h"
#include "ui/settings/proxy_settings_page.h"
#include "ui/settings/unsync_bill_list_page.h"
#include "ui/userlog/user_log_page.h"
#include "ui/webview/tu_cao_form_page.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace zv;
using namespace zv::test;

namespace {

// The bills and logs stored below carry the same id as the user withUser signs in, so the rows
// belong to the account in the picture.
const QString kShotLabsUser = QStringLiteral("u880098");

/// Signs the labs user out again when a case's window goes.
class LabsSignOut final : public QObject
{
public:
    explicit LabsSignOut(QObject* window) : QObject(window) {}
    ~LabsSignOut() override { AccountManager::instance().resetForTest(); }
};

// Takes a factory, not a finished widget, so that the page is built after the account state is in
// place.
std::unique_ptr<QWidget> withUser(bool signedIn, const std::function<QWidget*()>& page)
{
    // Drops any account left from earlier, so a signed-out case really starts signed out.
    AccountManager::instance().resetForTest();
    AccountManager::installHooks();
    if (signedIn) {
        User user(kShotLabsUser);
        user.name = QStringLiteral("Lin Chen");
        AccountManager::instance().onPreLogin(user, QStringLiteral("token"));
    }
    // The factory runs here; a page that reads the account in its constructor already finds the
    // right user.
    auto window = hostPage(page());
    // Not a leak: the window is its QObject parent and deletes it.
    new LabsSignOut(window.get());
    return window;
}

std::unique_ptr<QWidget> labsSignedIn(const ScreenshotContext&)
{
    return withUser(true, [] { return BasePage::create<LabsPage>(); });
}

std::unique_ptr<QWidget> labsSignedOut(const ScreenshotContext&)
{
    return withUser(false, [] { return BasePage::create<LabsPage>(); });
}

// Opens the proxy settings over the labs page, then fills them in. The form is looked up after
// show() because it does not exist before; if it is not found under the window, the picture is
// left without the filled form.
void openProxy(QWidget* window, const ScreenshotContext&)
{
    ProxySettingsPage::show(hostTop(window));
    auto* form = window->findChild<ProxySettingsPage*>();
    if (!form)
        return;
    form->protocolRow()->tap();
    form->addressField()->edit()->setText(QStringLiteral("127.0.0.1"));
    form->portField()->edit()->setText(QStringLiteral("10808"));
    // Runs the event loop for 20 ms, so events queued by the tap and the new texts are handled
    // before the function returns.
    QTest::qWait(20);
}

std::unique_ptr<QWidget> unsyncList(const ScreenshotContext&)
{
    QList<Bill> bills;
    const QString names[] = {QStringLiteral("Lunch 午餐"), QStringLiteral("Taxi"),
                             QStringLiteral("Salary 工资"), QStringLiteral("Groceries"),
                             QStringLiteral("Coffee")};
    // Bill 2 is the income of 12850.5; the others are spending of 18.5 * (i + 1), which gives
    // 18.5, 37, 74 and 92.5.
    for (int i = 0; i < 5; ++i) {
        Bill b;
        b.id = 9800010 + i;
        b.userid = kShotLabsUser;
        b.bookId = 1;
        b.type = i == 2 ? Bill::kIncome : Bill::kSpend;
        b.money = i == 2 ? 12850.5 : 18.5 * (i + 1);
        b.remark = names[i];
        // Integer division puts two bills on a day: i = 0 to 4 gives 3, 3, 4, 4 and 5 November, at
        // 9:30, 10:30 and so on up to 13:30. Bill times are in seconds.
        b.time = QDateTime(QDate(2025, 11, 3 + i / 2), QTime(9 + i, 30)).toSecsSinceEpoch();
        // The last bill is a deleted one and the other four are changed ones, so the list gets
        // both states.
        b.status = i == 4 ? Bill::kStatusDeleted : Bill::kStatusChanged;
        bills << b;
    }
    // A failed save gives a warning and the case goes on, so a picture with missing rows can be
    // explained from the test output.
    if (!BillDao().saveAll(bills).ok())
        qWarning("bills not stored");
    return withUser(true, [] { return BasePage::create<UnSyncBillListPage>(); });
}

std::unique_ptr<QWidget> userLog(const ScreenshotContext&)
{
    // Parallel to messages: entry i of both lists makes one log, so they must keep the same
    // length. The empty entry stands for a log without a tag.
    const QStringList tags = {QStringLiteral("AssetDiff"), QStringLiteral("ClearBudget"), QString(),
                              QStringLiteral("SwitchLocation"), QStringLiteral("ChangeAvatar")};
    // The texts differ in shape on purpose of coverage: pairs split by semicolons or a comma,
    // plain text, an empty old value, and two addresses split by a line break.
    const QStringList messages = {
        QStringLiteral("name=Cash 现金;id=ass1001;oldValue=120.5;newValue=99;generateDiffBill=true"),
        QStringLiteral("book=Household,date=2025-11"), QStringLiteral("a record without a tag"),
        QStringLiteral("old=;new=Empty"),
        QStringLiteral("old=https://avatar.zelvik.com/a.png\r\nhttps://avatar.zelvik.com/b.png")};
    for (int i = 0; i < 5; ++i) {
        UserLog log;
        log.logid = 98000 + i;
        log.userid = kShotLabsUser;
        // Log times are in milliseconds, unlike the bill times above. The logs are seven minutes
        // apart, from 10:00:12 to 10:28:12.
        log.time = QDateTime(QDate(2025, 11, 5), QTime(10, i * 7, 12)).toMSecsSinceEpoch();
        // Leaves the tag at its default when the entry is empty, instead of storing an empty
        // string.
        if (!tags.at(i).isEmpty())
            log.tag = tags.at(i);
        log.message = messages.at(i);
        if (!UserLogDao().insert(log).ok())
            qWarning("log not stored");
    }
    return withUser(true, [] { return BasePage::create<UserLogPage>(); });
}

std::unique_ptr<QWidget> helpPage(const ScreenshotContext&)
{
    return withUser(false, [] { return BasePage::create<GuideHomePage>(); });
}

void searchHelp(QWidget* window, const ScreenshotContext& context)
{
    auto* page = window->findChild<GuideHomePage*>();
    if (!page)
        return;
    // The keyword follows the language of the picture, so that it is in the same language as the
    // help texts.
    page->state()->setKeyword(context.language == QLatin1String("zh") ? QStringLiteral("同步")
                                                                      : QStringLiteral("sync"));
    // Copied back from the state, so the search field and the state hold the same keyword.
    page->search()->setText(page->state()->keyword());
    QTest::qWait(20);
}

std::unique_ptr<QWidget> feedbackForm(const ScreenshotContext&)
{
    GotoPageArgs args;
    args.url = QStringLiteral("https://support.zelvik.com/feedback/post");
    return withUser(true, [args] { return BasePage::create<TuCaoFormPage>(args); });
}

void typeFeedback(QWidget* window, const ScreenshotContext&)
{
    if (auto* page = window->findChild<TuCaoFormPage*>())
        page->textField()->setPlainText(QStringLiteral("The export page could offer a date range."));
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("labs_signed_in"), labsSignedIn});
ZV_SCREENSHOT_CASE({QStringLiteral("labs_signed_out"), labsSignedOut});
// Starts from the signed-out labs page, which stays behind the dialog openProxy shows.
ZV_SCREENSHOT_CASE({QStringLiteral("labs_proxy_dialog"), labsSignedOut, openProxy});
ZV_SCREENSHOT_CASE({QStringLiteral("labs_unsync_bills"), unsyncList});
ZV_SCREENSHOT_CASE({QStringLiteral("labs_user_log"), userLog});
ZV_SCREENSHOT_CASE({QStringLiteral("help_results"), helpPage, searchHelp});
ZV_SCREENSHOT_CASE({QStringLiteral("feedback_form"), feedbackForm, typeFeedback});
