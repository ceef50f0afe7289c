/*
 * Registers screenshot cases for the card list, the card editor and the card pane inside the
 * desktop home page. The list cases run signed out: their callbacks store sample rows under an
 * empty user id and then start the page's presenter by hand. The desktop case signs a user in and
 * stores the same kind of rows under that user's id before the home page is made. It also changes
 * the navigation key and the registered pages, so an object tied to its window restores them. The
 * editor cases work without stored rows.
 */
#include "core/clock.h"
#include "core/kv.h"
#include "core/shared_functions.h"
#include "db/card_dao.h"
#include "model/home/home_state.h"
#include "net/account_manager.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "ui/card/list/card_list_view.h"
#include "ui/card/list/card_manage.h"
#include "ui/card/list/card_manage_presenter_impl.h"
#include "ui/card/submit/card_form_field.h"
#include "ui/card/submit/card_submit.h"
#include "ui/home/home_page.h"
#include "ui/kit/base_page.h"
#include "ui/namedpages/named_pages.h"

#include <QTest>

using namespace zv;
using namespace zv::test;

namespace {

const QString kShotCardUser = QStringLiteral("880001");

Card shotCard(const QString& user, qint64 id, int type, const QString& number, const QString& bank,
              const QString& owner, const QString& remark, int sort)
{
    Card c;
    c.id = id;
    c.userid = user;
    c.type = type;
    c.cardno = number;
    c.bank = bank;
    // An empty owner or remark leaves the field at its default instead of assigning an empty text
    // to it.
    if (!owner.isEmpty())
        c.owner = owner;
    if (!remark.isEmpty())
        c.remark = remark;
    // A higher id means an earlier creation time: id 1 gets 1759999999 and id 4 gets 1759999996.
    // Creation order thus runs against the `sort` order of the samples.
    c.createtime = 1760000000 - id;
    c.sort = sort;
    return c;
}

QList<Card> oneTypeCards(const QString& user)
{
    // Both cards have type 0. One has all its texts and a 16-digit number, the other has no owner
    // or remark and a 19-digit number.
    return {shotCard(user, 1, 0, "6222020123456789", QStringLiteral("招商银行 China Merchants Bank"),
                     QStringLiteral("林晨 Lin Chen"), QStringLiteral("工资卡 salary"), 0),
            shotCard(user, 2, 0, "6217000011112222333", QStringLiteral("ICBC"), QString(), QString(), 1)};
}

QList<Card> severalTypeCards(const QString& user)
{
    // The types run 1, 0, 3, 2 while `sort` runs 0 to 3, so the two orders can be told apart in
    // the picture. The 30-digit number and the long remark show how a row copes with long texts.
    return {shotCard(user, 1, 1, "4392260012345678", QStringLiteral("中信银行 CITIC"), QStringLiteral("Lin Chen"),
                     QString(), 0),
            shotCard(user, 2, 0, "6222020123456789", QStringLiteral("招商银行 China Merchants Bank"),
                     QStringLiteral("林晨"), QStringLiteral("工资卡 salary card for the monthly pay and rent"), 1),
            shotCard(user, 3, 3, "123456789012345678901234567890", QStringLiteral("华泰证券 Huatai Securities"),
                     QStringLiteral("Lin Chen"), QStringLiteral("long-term account"), 2),
            shotCard(user, 4, 2, "622848001122", QStringLiteral("农业银行 ABC"), QString(), QString(), 3)};
}

/// The page signed out, over the rows stored for nobody; its presenter made
/// at once instead of after the start delay.
void startWith(QWidget* window, const QList<Card>& cards)
{
    KV::saveUserBool(CardManage::kSortGuideKey, true);
    // The rows are replaced, not added to, so cards from an earlier case do not show, and an empty
    // list gives the empty page. This has to happen before the presenter starts and reads them.
    QVERIFY(CardDao().replaceUserCards(QString(), cards).ok());
    auto* page = window->findChild<CardManage*>();
    QVERIFY(page);
    page->startPresenter();
}

std::unique_ptr<QWidget> buildCardList(const ScreenshotContext&)
{
    // Signed out to match the empty user id under which `startWith` stores its rows.
    AccountManager::instance().resetForTest();
    return hostPage(BasePage::create<CardManage>());
}

void fillEmpty(QWidget* window, const ScreenshotContext&)
{
    startWith(window, {});
}

void fillOneType(QWidget* window, const ScreenshotContext&)
{
    startWith(window, oneTypeCards(QString()));
}

void fillSeveralTypes(QWidget* window, const ScreenshotContext&)
{
    startWith(window, severalTypeCards(QString()));
}

void fillSortMode(QWidget* window, const ScreenshotContext&)
{
    startWith(window, severalTypeCards(QString()));
    auto* page = window->findChild<CardManage*>();
    page->toggleSortMode();
    // The list's own signal is emitted in place of a real drag, after sort mode has been switched
    // on, so the page handles it as it would a user's move.
    Q_EMIT page->list()->moved(2, 0);
}

void fillOptionDialog(QWidget* window, const ScreenshotContext&)
{
    startWith(window, oneTypeCards(QString()));
    window->findChild<CardManage*>()->openOptions(0);
}

std::unique_ptr<QWidget> buildNewEditor(const ScreenshotContext&)
{
    return hostPage(BasePage::create<CardSubmit>());
}

std::unique_ptr<QWidget> buildEditEditor(const ScreenshotContext&)
{
    // Index 2 is the card with the 30-digit number, which also has both an owner and a remark, so
    // the editor opens with these texts filled.
    return hostPage(BasePage::create<CardSubmit>(severalTypeCards(QString()).at(2)));
}

/// Fills the fields at once and shows a failed check.
void fillEditor(QWidget* window, const ScreenshotContext&)
{
    // Lets the event loop run briefly, so work the editor has queued is done before its fields are
    // touched.
    QTest::qWait(10);
    auto* editor = window->findChild<CardSubmit*>();
    QVERIFY(editor);
    // An editor opened on a card is left as loaded. A new one gets just the holder's name before
    // saving, so the other fields are still empty and the check fails.
    if (!editor->initCard()) {
        editor->holderField()->setText(QStringLiteral("林晨 Lin Chen"));
        editor->onSave();
    }
}

/// Restores the shared state a desktop case changed when its window goes.
class RestoreWithWindow final : public QObject
{
public:
    explicit RestoreWithWindow(QObject* window) : QObject(window) {}
    ~RestoreWithWindow() override
    {
        AccountManager::instance().resetForTest();
        HomeState::instance().setNavKey(QStringLiteral("bills"));
        // Puts an empty builder under the card page's name in place of the registered one.
        NamedPages::setBuilder(PageNames::kCardManage, {});
    }
};

std::unique_ptr<QWidget> buildDesktopPane(const ScreenshotContext&)
{
    User user(kShotCardUser);
    user.name = QStringLiteral("Lin Chen");
    // 120 days of 86400 seconds before the present. Being relative to the clock, the account's age
    // is the same on each run.
    user.time = Clock::instance().nowSec() - 120 * 86400;
    AccountManager::instance().onPreLogin(user, QStringLiteral("token"));
    KV::saveUserBool(CardManage::kSortGuideKey, true);
    // Fresh rows: the page shows them without asking the server.
    recordExpire(CardManagePresenterImpl::kRefreshKey);
    // Logged and not verified, because QVERIFY leaves a function with a bare return, which one
    // that returns a window cannot contain.
    if (!CardDao().replaceUserCards(kShotCardUser, severalTypeCards(kShotCardUser)).ok())
        qWarning("card rows not stored");
    // The page registration and the navigation key are set before the home page is created, so it
    // can open on the card pane.
    CardManage::registerPages();
    HomeState::instance().setNavKey(QStringLiteral("cards"));
    auto window = hostPage(BasePage::create<HomePage>());
    new RestoreWithWindow(window.get());
    return window;
}

// Starts the presenter by hand like `startWith`, but leaves the rows alone, as `buildDesktopPane`
// has already stored them for the signed-in user.
void startPane(QWidget* window, const ScreenshotContext&)
{
    if (auto* page = window->findChild<CardManage*>())
        page->startPresenter();
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("card_list_empty"), buildCardList, fillEmpty});
ZV_SCREENSHOT_CASE({QStringLiteral("card_list_one_type"), buildCardList, fillOneType});
ZV_SCREENSHOT_CASE({QStringLiteral("card_list_types"), buildCardList, fillSeveralTypes});
ZV_SCREENSHOT_CASE({QStringLiteral("card_list_sort"), buildCardList, fillSortMode});
ZV_SCREENSHOT_CASE({QStringLiteral("card_list_options"), buildCardList, fillOptionDialog});
ZV_SCREENSHOT_CASE({QStringLiteral("card_editor_new"), buildNewEditor, fillEditor});
ZV_SCREENSHOT_CASE({QStringLiteral("card_editor_edit"), buildEditEditor, fillEditor});
ZV_SCREENSHOT_CASE({QStringLiteral("card_desktop_pane"), buildDesktopPane, startPane});
