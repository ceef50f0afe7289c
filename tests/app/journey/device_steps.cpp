/*
 * Runs the named steps of a journey against the app's own services, states and pages, and answers
 * each one with a JSON object. `take` looks the step's "do" name up in a table built at
 * construction, calls its handler and turns a `StepFailed` into a failed answer. Handlers drive
 * page states, presenters or service calls, then usually read the result back from the device's
 * database. Steps share the open window, the home's asset list and the fetched categories. So
 * `categories` must run before steps that name a category, `code_page_ask` before
 * `code_page_next`, and a sign-in before steps that need the user's id.
 */
#include "device_steps.h"

#include "asset_steps.h"
#include "balance_steps.h"
#include "book_steps.h"
#include "ledger_steps.h"

#include "app/app_startup.h"
#include "core/app_state.h"
#include "core/clock.h"
#include "core/core_hooks.h"
#include "core/event_bus.h"
#include "core/kv.h"
#include "db/asset_dao.h"
#include "db/bill_dao.h"
#include "db/book_dao.h"
#include "db/db_provider.h"
#include "model/asset_type.h"
#include "model/bank.h"
#include "model/repeat_config.h"
#include "model/user_log.h"
#include "net/account_manager.h"
#include "net/api/account_api.h"
#include "net/api/asset_api.h"
#include "net/api/installment_api.h"
#include "net/api/password_digest.h"
#include "net/api/register_form.h"
#include "net/book_manager.h"
#include "net/login_data.h"
#include "net/parser/installment_submit_bean.h"
#include "net/sync/data_syncer_v2.h"
#include "ui/account/login_state.h"
#include "ui/asset/asseticon/choose_bank_sheet.h"
#include "ui/asset/assettype/choose_asset_type_sheet.h"
#include "ui/asset/list/asset_list_state.h"
#include "ui/asset/submit/submit_asset_common_state.h"
#include "ui/bill/submit/bill_editor_state.h"
#include "ui/bill/submit/submit_bill_page_state.h"
#include "ui/bill/submit/submit_bill_presenter.h"
#include "ui/bill/submit_bill_page.h"
#include "ui/category/manage_presenter.h"
#include "ui/cycle/installment/submit/installment_submit_state.h"
#include "ui/cycle/repeattask/submit/repeat_task_submit_presenter.h"
#include "ui/kit/base_page.h"
#include "ui/kit/page_navigator.h"
#include "ui/account/account_text_field.h"
#include "ui/account/register_info_page.h"
#include "ui/account/register_verify_page.h"
#include "ui/account/register_verify_state.h"
#include "ui/account/set_pwd_page.h"
#include "ui/kit/page_helpers.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <iostream>
#include <string>

namespace zv::test {

namespace {

// Blocks until the task ends while an event loop keeps turning, so timers, network replies and
// widgets go on working inside a step that reads as plain sequential code.
template <class T> T run(QCoro::Task<T>&& task)
{
    return QCoro::waitFor(std::move(task));
}

// A missing key, or a value that is not a JSON string, reads as an empty text; callers use that to
// tell whether an optional field was given.
QString text(const QJsonObject& step, const char* key)
{
    return step.value(QLatin1String(key)).toString();
}

// `otherwise` stands in just for a missing or null key. A value of another kind does not fall back
// to it: {"book": "7"} holds a string, so it reads as 0, while {} gives `otherwise`.
qint64 number(const QJsonObject& step, const char* key, qint64 otherwise = -1)
{
    const QJsonValue v = step.value(QLatin1String(key));
    return v.isUndefined() || v.isNull() ? otherwise : v.toInteger();
}

/// Money as the keypad takes it.
QString amountText(double money)
{
    // Fixed notation with two decimals and a dot, whatever the locale: 12.5 becomes "12.50" and
    // 1200 becomes "1200.00".
    return QString::number(money, 'f', 2);
}

// A failed query and an unknown id end the same way, in `StepFailed`. A step that leaves out a
// required account key arrives here with -1 and is refused with that number in the message.
Asset assetOf(qint64 id)
{
    const DbResult<std::optional<Asset>> found = AssetDao().findById(id);
    if (!found.ok() || !found.value())
        throw StepFailed(QStringLiteral("no account %1 on the device").arg(id));
    return *found.value();
}

QJsonObject billJson(const Bill& b)
{
    return QJsonObject{{"id", QString::number(b.id)},
                       {"type", b.type},
                       {"money", b.money},
                       {"assetid", b.assetid},
                       {"fromid", b.fromid},
                       {"targetid", b.targetid},
                       {"transfee", b.extra ? b.extra->transfee : 0.0},
                       {"cateid", b.cateid.value_or(-1)},
                       {"bookid", b.bookId},
                       {"userid", b.userid},
                       {"status", b.status},
                       {"remark", b.remark.value_or(QString())}};
}

// The query yields just the ids; each bill is then loaded through `BillDao`, so callers get the
// same object the app works with. Bills of all users and books are included, ordered by time and
// then id, and one that cannot be loaded is left out. `record` and `recurring` call this before
// and after a save and compare ids to find what was added.
QList<Bill> storedBills()
{
    QList<Bill> out;
    QSqlQuery q(DBProvider::db().database().value());
    q.exec(QStringLiteral("SELECT id FROM user_bill ORDER BY time, id"));
    while (q.next()) {
        const DbResult<std::optional<Bill>> b = BillDao().findById(q.value(0).toLongLong());
        if (b.ok() && b.value())
            out << *b.value();
    }
    return out;
}

// A failed count gives -1, which keeps it apart from 0, nothing left to push.
qint64 countWaiting(const QString& uid)
{
    const DbResult<int> waiting = BillDao().getUnSyncCount(uid);
    return waiting.ok() ? waiting.value() : -1;
}

/// Waits for a synchronisation the app started by itself (after a save) to end.
void waitIdle(const DataSyncerV2& syncer)
{
    // Events are processed while polling, which lets the synchronisation make progress; after 30
    // seconds the step fails instead of hanging the journey.
    if (!QTest::qWaitFor([&syncer] { return !syncer.isRunning(); }, 30000))
        throw StepFailed(QStringLiteral("the synchronisation did not end"));
}

} // namespace

DeviceSteps::DeviceSteps()
{
    // As start-up: the data folder, the settings store, the stored sign-in,
    // the process-wide services, the current book.
    AppStartup::prepareDataFolder(AppStartup::dataFolder());
    KV::init();
    AccountManager::installHooks();
    DataSyncerV2::installHooks();
    AccountManager::instance().init();
    AppStartup::init();
    BookManager::instance().init();
    AppStartup::registerPages();
    // The table is filled last, once the services the handlers call are up; until then `take`
    // would know no step.
    addSteps();
}

DeviceSteps::~DeviceSteps()
{
    // The window goes first and takes its child widgets, the navigator among them, while the rest
    // of this object still exists.
    m_window.reset();
    m_homeAssets.reset();
}

// One compact object per line: line breaks inside JSON strings are escaped, so the added newline
// is the only one and a reader can split on it. The flush matters because stdout to a pipe is
// buffered in blocks, and a reader waiting for this line would otherwise not see it in time.
void DeviceSteps::tell(const QJsonObject& line)
{
    const QByteArray bytes = QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

// Handlers use this where a signed-in user is a precondition. `start` and `codePageNext` read
// `CoreHooks::userId()` directly, so there an empty id is part of the answer and not a failure.
QString DeviceSteps::userId() const
{
    const QString uid = CoreHooks::userId();
    if (uid.isEmpty())
        throw StepFailed(QStringLiteral("nobody is signed in"));
    return uid;
}

// Each call replaces the window: the assignment destroys the previous one together with the pages
// open in it. Pointers to widgets of an earlier step are then invalid, and a step that continues
// on an open page must use `m_nav` and not call this.
PageNavigator* DeviceSteps::window()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(400, 860);
    auto* layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    m_nav = new PageNavigator(new QWidget, m_window.get());
    layout->addWidget(m_nav);
    m_window->show();
    return m_nav;
}

// Looks only at what the `categories` step has collected in `m_categories`, not at the database; a
// category that exists on the device but was not fetched in this run still fails the step.
Category DeviceSteps::categoryOf(qint64 id) const
{
    if (!m_categories.contains(id))
        throw StepFailed(QStringLiteral("category %1 was not fetched").arg(id));
    return m_categories.value(id);
}

QJsonObject DeviceSteps::take(const QJsonObject& step)
{
    const QString name = text(step, "do");
    const auto handler = m_steps.constFind(name);
    // An unknown name is an ordinary failed answer, so a misspelt step does not end the run.
    if (handler == m_steps.cend())
        return {{"ok", false}, {"error", QStringLiteral("no step ") + name}};
    try {
        // Handlers return just their own fields and "ok" is added here, so an empty object from a
        // handler becomes {"ok": true}. Only `StepFailed` is turned into an answer; other
        // exceptions pass on to the caller.
        QJsonObject answer = (*handler)(step);
        answer.insert(QStringLiteral("ok"), true);
        return answer;
    } catch (const StepFailed& failed) {
        return {{"ok", false}, {"error", QString::fromStdString(failed.what())}};
    }
}

void DeviceSteps::addSteps()
{
    using Own = QJsonObject (DeviceSteps::*)(const QJsonObject&);
    // These handlers are member functions and need this object, so they are listed as member
    // pointers and wrapped below; the static steps of the other classes go into the table as they
    // are.
    const QList<std::pair<const char*, Own>> own{
        {"ask_code", &DeviceSteps::askCode},
        {"sign_up", &DeviceSteps::signUp},
        {"sign_in", &DeviceSteps::signIn},
        {"start", &DeviceSteps::start},
        {"banks", &DeviceSteps::banks},
        {"new_account", &DeviceSteps::newAccount},
        {"categories", &DeviceSteps::categories},
        {"record", &DeviceSteps::record},
        {"installment", &DeviceSteps::installment},
        {"recurring", &DeviceSteps::recurring},
        {"sync", &DeviceSteps::sync},
        {"waiting_bills", &DeviceSteps::waitingBills},
        {"push_watched", &DeviceSteps::pushWhileWatched},
        {"accounts", &DeviceSteps::accounts},
        {"service_accounts", &DeviceSteps::serviceAccounts},
        {"bills", &DeviceSteps::bills},
    };
    // `handler` is captured by copy because the list it comes from ends with this function, while
    // the table lives on. The captured `this` ties the table to this very object.
    for (const auto& [name, handler] : own)
        m_steps.insert(QString::fromLatin1(name), [this, handler](const QJsonObject& s) { return (this->*handler)(s); });
    m_steps.insert(QStringLiteral("new_book"), &BookSteps::newBook);
    m_steps.insert(QStringLiteral("book_lists"), &BookSteps::bookLists);
    m_steps.insert(QStringLiteral("switch_book"), &BookSteps::switchBook);
    m_steps.insert(QStringLiteral("join"), &BookSteps::join);
    m_steps.insert(QStringLiteral("members"), &BookSteps::members);
    m_steps.insert(QStringLiteral("budget"), &BookSteps::budget);
    // Steps that take a widget get the root of a new window on each call. Opening it closes the
    // window of the step before, so such a step between `code_page_ask` and `code_page_next` would
    // take the verification page away.
    m_steps.insert(QStringLiteral("invite_code"),
                   [this](const QJsonObject& s) { return BookSteps::inviteCode(window()->root(), s); });
    m_steps.insert(QStringLiteral("export"),
                   [this](const QJsonObject& s) { return BookSteps::exportBook(window()->root(), s); });
    m_steps.insert(QStringLiteral("import"),
                   [this](const QJsonObject& s) { return BookSteps::importFile(window()->root(), s); });
    m_steps.insert(QStringLiteral("new_debt"), &AssetSteps::newDebt);
    m_steps.insert(QStringLiteral("delete_account"), &AssetSteps::deleteAccount);
    m_steps.insert(QStringLiteral("totals"), &LedgerSteps::totals);
    m_steps.insert(QStringLiteral("leave_book"), &LedgerSteps::leaveBook);
    m_steps.insert(QStringLiteral("delete_bill"),
                   [this](const QJsonObject& s) { return LedgerSteps::deleteBill(window()->root(), s); });
    m_steps.insert(QStringLiteral("balances_settled"), &BalanceSteps::settled);
    m_steps.insert(QStringLiteral("launched"), &BalanceSteps::launched);
    m_steps.insert(QStringLiteral("card_figures"), &BalanceSteps::cardFigures);
    m_steps.insert(QStringLiteral("code_page_ask"), [this](const QJsonObject& s) { return codePageAsk(s); });
    m_steps.insert(QStringLiteral("code_page_next"), [this](const QJsonObject& s) { return codePageNext(s); });
}

QJsonObject DeviceSteps::askCode(const QJsonObject& step)
{
    const APIResult asked = run(AccountAPI().getVerifyCode(text(step, "mail"), AccountAPI::kCodeRegister));
    if (!asked.isSuccess())
        throw StepFailed(QStringLiteral("the code was refused: ") + QString::number(asked.ec.value_or(-1)));
    return {};
}

// The register page's last step: the account from the code, then signed in.
QJsonObject DeviceSteps::signUp(const QJsonObject& step)
{
    RegisterForm form;
    form.name = text(step, "name");
    form.gender = 1;
    // The form carries the digest of the password, not the typed text.
    form.password = PasswordDigest::of(text(step, "password"));
    form.code = text(step, "code");
    form.account = text(step, "mail");
    const APIResult result = run(AccountAPI().registerAccount(form));
    if (!result.isSuccess())
        throw StepFailed(QStringLiteral("sign-up refused: ") + QString::number(result.ec.value_or(-1)));
    const LoginData login = result.dataAs<LoginData>();
    AccountManager& manager = AccountManager::instance();
    // The order matters and is kept by the short circuit: `afterLogin` runs only when `onPreLogin`
    // has accepted the user and token from the reply.
    if (!manager.onPreLogin(login.user, login.token) || !manager.afterLogin())
        throw StepFailed(QStringLiteral("the sign-in was not kept"));
    return {{"uid", userId()}};
}

// The sign-in page with an account and its password.
QJsonObject DeviceSteps::signIn(const QJsonObject& step)
{
    LoginState page;
    if (!run(page.login(text(step, "mail"), text(step, "password"))))
        throw StepFailed(QStringLiteral("the sign-in was refused"));
    // The id is read back from the app's sign-in and not from the step, so the answer shows who is
    // really signed in; an empty one fails here.
    return {{"uid", userId()}};
}

// What the home does once a signed-in app has started: the asset list asks
// the service and stores its answer.
QJsonObject DeviceSteps::start(const QJsonObject&)
{
    // Held in a member so that the list state outlives this step, as the home's does; a second
    // `start` replaces it.
    m_homeAssets = std::make_unique<AssetListState>();
    run(m_homeAssets->doRefresh(true));
    return {{"uid", CoreHooks::userId()}, {"book", BookManager::instance().getCurrentBookId()}};
}

// The asset type chooser's second choice for a card: the bank chooser.
QJsonObject DeviceSteps::banks(const QJsonObject& step)
{
    AssetType card;
    card.stype = int(number(step, "stype", 12));
    // An empty result means this kind of asset has no second choice, so there is no bank list to
    // show and the step fails.
    const std::optional<QString> listType = ChooseAssetTypeSheetWidget::secondChoiceOf(card);
    if (!listType)
        throw StepFailed(QStringLiteral("the card kind asks for no bank"));
    // The step only reads the list, so the callback for a chosen bank does nothing. The pointer
    // owns the sheet and removes it when the step ends, also when it ends by an exception.
    std::unique_ptr<ChooseBankSheetWidget> sheet(
        BasePage::create<ChooseBankSheetWidget>([](const Bank&) {}, QString(), *listType));
    sheet->resize(400, 700);
    sheet->show();
    // The names are read from `items()` only after loading has ended.
    waitLoaded(*sheet);
    QJsonArray names;
    for (const Bank& bank : sheet->items())
        names << bank.name;
    return {{"banks", names}};
}

// The asset editor's save of a new account.
QJsonObject DeviceSteps::newAccount(const QJsonObject& step)
{
    Asset a(userId());
    a.name = text(step, "name");
    a.icon = QStringLiteral("icon");
    a.type = int(number(step, "type", Asset::kTypeCash));
    a.stype = int(number(step, "stype", 11));
    a.money = step.value(QStringLiteral("money")).toDouble();
    // The extra part is created only when a bank is named, so an account without one is saved with
    // no such part.
    if (!text(step, "bank").isEmpty()) {
        a.extra = AssetExtra();
        a.extra->bank = text(step, "bank");
    }
    if (a.type == Asset::kTypeCredit) {
        a.creditInfo = CreditInfo();
        // A credit account without a "limit" in its step gets 20000.
        a.creditInfo->limit = step.value(QStringLiteral("limit")).toDouble(20000);
    }
    SubmitAssetCommonState editor({});
    if (!run(editor.submitAsset(a, std::nullopt, false, QString(),
                                UserLog::newAssetDiffLog(a, 0, a.money, false))))
        throw StepFailed(QStringLiteral("the account was not saved"));
    // The save reports only success, so the stored account is looked up by its name. The first
    // match is answered, which means a journey must give each account a name of its own to get the
    // right id back.
    const DbResult<QList<Asset>> all = AssetDao().listAllAssets(userId(), -1, AssetListOptions{-1, {}, true});
    if (all.ok()) {
        for (const Asset& saved : all.value()) {
            if (saved.name == a.name)
                return {{"id", saved.assetId}, {"createtime", saved.createtime}};
        }
    }
    throw StepFailed(QStringLiteral("the saved account is not on the device"));
}

// The category manager's fetch of a book's trees.
QJsonObject DeviceSteps::categories(const QJsonObject& step)
{
    const qint64 book = number(step, "book", Book::kDefaultBookId);
    const ManagePresenter::Lists lists = run(ManagePresenter().refresh(book, -1));
    QJsonArray spend;
    QJsonArray income;
    // The pairs hold pointers because the elements of this braced list are constant copies;
    // through the pointers the entries land in the two arrays declared above.
    for (const auto& [kind, list] : {std::pair{&spend, lists.first}, std::pair{&income, lists.second}}) {
        for (const Category& c : list) {
            // Entries stay across calls, so after fetching two books the categories of both can be
            // used; fetching the same id again replaces the older entry.
            m_categories.insert(c.id.value_or(-1), c);
            *kind << QJsonObject{{"id", c.id.value_or(-1)}, {"name", c.name.value_or(QString())}};
        }
    }
    return {{"spend", spend}, {"income", income}};
}

// The bill editor, as the user fills it in and presses save.
QJsonObject DeviceSteps::record(const QJsonObject& step)
{
    const int type = int(number(step, "type", Bill::kSpend));
    const bool twoAccounts = type == Bill::kTransfer || type == Bill::kCreditRepay;
    PageNavigator* nav = window();
    SubmitBillArgs args;
    // Transfers and card repayments both open the editor with type 2; the exact type is set later
    // by `setBillType`.
    args.initType = twoAccounts ? 2 : type;
    SubmitBillPage::openWith(nav->root(), args);
    auto* page = qobject_cast<SubmitBillPage*>(nav->top());
    // The editor becomes ready some time after it opens. Filling it in starts only then, and the
    // step fails after 10 seconds.
    if (!page || !QTest::qWaitFor([page] { return page->state().isReady(); }, 10000))
        throw StepFailed(QStringLiteral("the bill editor did not open"));
    BillEditorState& entry = page->state().entry();
    const qint64 bookId = number(step, "book", BookManager::instance().getCurrentBookId());
    if (bookId != entry.selectBook().bookid) {
        // `valueOr` folds a failed query into "no book", so both end in the same refusal. The
        // lookup happens only when the wanted book differs from the one the editor already shows.
        const std::optional<Book> book = BookDao().findByUserAndId(bookId, userId()).valueOr(std::nullopt);
        if (!book)
            throw StepFailed(QStringLiteral("no book %1 on the device").arg(bookId));
        entry.setSelectBook(*book);
    }
    entry.setBillType(type);
    if (twoAccounts) {
        // Both accounts are required here: a step without "from" or "to" reads -1 and is refused
        // by `assetOf`.
        entry.changeAsset(type, assetOf(number(step, "from")));
        entry.setInAsset(assetOf(number(step, "to")));
    } else {
        const qint64 category = number(step, "category");
        entry.setChooseCategory(bookId, type == Bill::kIncome ? 1 : 0, categoryOf(category));
        // The account is optional for a bill with a category. A missing key reads -1, fails this
        // test, and the editor's own choice stays untouched.
        if (number(step, "asset") > 0)
            entry.changeAsset(type, assetOf(number(step, "asset")));
    }
    entry.setMoney(amountText(step.value(QStringLiteral("money")).toDouble()));
    const double fee = step.value(QStringLiteral("fee")).toDouble();
    if (fee > 0) {
        entry.setFeeCheck(true);
        entry.setFeeValue(amountText(fee));
    }
    page->remarkField()->setPlainText(text(step, "remark"));
    // The snapshot must be taken before the save, since `onSave` reports only success and not the
    // new id. With ids 1 and 2 before and 1, 2 and 3 after, bill 3 is answered. Ids are compared
    // and not positions, because the list is ordered by time and a new bill need not come last.
    const QList<Bill> before = storedBills();
    if (!page->presenter().onSave(false))
        throw StepFailed(QStringLiteral("the editor did not save"));
    for (const Bill& b : storedBills()) {
        bool known = false;
        for (const Bill& old : before)
            known = known || old.id == b.id;
        if (!known)
            return {{"bill", billJson(b)}};
    }
    throw StepFailed(QStringLiteral("the saved bill is not on the device"));
}

// The installment editor's three steps and its save, starting today.
QJsonObject DeviceSteps::installment(const QJsonObject& step)
{
    InstallmentSubmitState plan;
    const QString name = text(step, "name");
    // The accept calls return a refusal text, or nothing when the input is taken. They run in the
    // order of the editor's steps, and the plan is built for the service only after all of them
    // have passed.
    if (const auto refused = plan.acceptStep0(name, assetOf(number(step, "card"))))
        throw StepFailed(*refused);
    if (const auto refused = plan.acceptStep1(categoryOf(number(step, "category")), name, {}, 0))
        throw StepFailed(*refused);
    const QDate today = QDate::currentDate();
    plan.setStartDate(QDateTime(today, QTime(12, 0)), today);
    // Amount and period count go in as text, as typed: a money of 1200 over 12 periods becomes
    // "1200.00" and "12".
    if (const auto refused = plan.preCheck(amountText(step.value(QStringLiteral("money")).toDouble()),
                                           QString::number(number(step, "periods")), QStringLiteral("0")))
        throw StepFailed(*refused);
    const APIResult saved = run(InstallmentAPI().submit(userId(), plan.planToSubmit(userId())));
    if (!saved.isSuccess())
        throw StepFailed(QStringLiteral("the plan was refused: ") + QString::number(saved.ec.value_or(-1)));
    const InstallmentSubmitBean reply = saved.dataAs<InstallmentSubmitBean>();
    // The service's reply is what gets stored on the device, so a refused plan leaves before this
    // point. The bills answered below come from that same reply, and a reply without bills gives
    // an empty array.
    if (!plan.applyReply(reply).ok())
        throw StepFailed(QStringLiteral("the plan was not stored"));
    QJsonArray booked;
    for (const Bill& b : reply.bills.value_or(QList<Bill>()))
        booked << billJson(b);
    return {{"bills", booked}};
}

// The recurring bill editor: a daily spending from today.
QJsonObject DeviceSteps::recurring(const QJsonObject& step)
{
    RepeatTaskSubmitPresenter presenter(std::nullopt);
    RepeatTaskSubmitState& s = presenter.state();
    if (!s.setStart(QDate::currentDate()))
        throw StepFailed(QStringLiteral("the start was refused"));
    RepeatConfig daily;
    daily.type = QStringLiteral("day");
    s.setRepeat(daily);
    s.setBook(BookManager::instance().currentBook());
    s.chooseTypeAt(0);
    s.setCategory(categoryOf(number(step, "category")));
    s.chooseAsset(false, assetOf(number(step, "asset")));
    s.setMoney(step.value(QStringLiteral("money")).toDouble(), 0);
    // Same comparison as in `record`, but all added bills are collected. None is a valid outcome
    // too and gives an empty array.
    const QList<Bill> before = storedBills();
    if (!run(presenter.save(nullptr)))
        throw StepFailed(QStringLiteral("the recurring bill was not saved"));
    QJsonArray booked;
    for (const Bill& b : storedBills()) {
        bool known = false;
        for (const Bill& old : before)
            known = known || old.id == b.id;
        if (!known)
            booked << billJson(b);
    }
    return {{"bills", booked}};
}

// A full synchronisation that must reach the device, once any running one
// is done (a refresh within seconds of the last one is skipped by design;
// the journey's steps come faster than a user's).
QJsonObject DeviceSteps::sync(const QJsonObject&)
{
    DataSyncerV2& syncer = DataSyncerV2::instance();
    waitIdle(syncer);
    const bool done = run(syncer.startSyncNow());
    // A further run may have begun meanwhile; the waiting bills are counted only once the syncer
    // is idle, so the number is not taken in the middle of a push.
    waitIdle(syncer);
    return {{"synced", done}, {"waiting", countWaiting(userId())}};
}

// Bills recorded while the push could not run, all waiting at once.
QJsonObject DeviceSteps::waitingBills(const QJsonObject& step)
{
    const QString uid = userId();
    const qint64 count = number(step, "count", 0);
    const qint64 category = number(step, "category");
    QList<Bill> bills;
    const qint64 now = Clock::instance().nowSec();
    for (qint64 i = 0; i < count; ++i) {
        // The amounts move in quarters and repeat every 50 bills: i = 0 gives 1.00, i = 1 gives
        // 1.25, i = 49 gives 13.25 and i = 50 gives 1.00 again. Each bill is one second older than
        // the one before, so all times differ.
        Bill b = Bill::newInstance(uid, Bill::kSpend, std::nullopt, 1 + double(i % 50) / 4, now - i,
                                   std::nullopt);
        b.bookId = BookManager::instance().getCurrentBookId();
        b.cateid = category;
        b.remark = QStringLiteral("waiting %1").arg(i);
        bills << b;
    }
    // The bills go straight to the database without the editor. The count answered afterwards
    // covers all of the user's waiting bills, including those from before this step.
    if (!BillDao().saveAll(bills).ok())
        throw StepFailed(QStringLiteral("the bills were not stored"));
    return {{"waiting", countWaiting(uid)}};
}

// A push watched from outside: once the service has answered the first
// batch, the test hears of it and the device waits for its word before it
// goes on (the test ends the service meanwhile).
QJsonObject DeviceSteps::pushWhileWatched(const QJsonObject&)
{
    const QString uid = userId();
    // The baseline for the watch: a lower count later means that a batch has been taken off the
    // waiting ones.
    const qint64 waiting = countWaiting(uid);
    bool told = false;
    QTimer watch;
    watch.setInterval(1);
    // The lambda refers to locals of this function. That holds because `watch` is declared after
    // them and so is destroyed first, ending the connection, even when an exception leaves the
    // step.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (told || countWaiting(uid) >= waiting)
            return;
        told = true;
        watch.stop();
        tell({{"event", "first_batch"}, {"waiting", countWaiting(uid)}});
        std::string line;
        // Reading blocks the thread that also runs the event loop, so the push stands still until
        // a line arrives or the input ends. The content of the line is ignored.
        std::getline(std::cin, line);
    });
    watch.start();
    DataSyncerV2& syncer = DataSyncerV2::instance();
    waitIdle(syncer);
    // The timer fires inside the event loop that `run` turns while the push is under way; without
    // that loop the watch would see nothing. "told" stays false when no drop in the count was
    // noticed.
    const bool pushed = run(syncer.startPush());
    watch.stop();
    return {{"pushed", pushed}, {"told", told}, {"waiting", countWaiting(uid)}};
}

QJsonObject DeviceSteps::accounts(const QJsonObject&)
{
    // The same listing `newAccount` searches, so an account it answered can be found here by its
    // id.
    const DbResult<QList<Asset>> all = AssetDao().listAllAssets(userId(), -1, AssetListOptions{-1, {}, true});
    if (!all.ok())
        throw StepFailed(all.error());
    QJsonArray list;
    for (const Asset& a : all.value())
        list << QJsonObject{{"id", a.assetId}, {"name", a.name}, {"money", a.money}, {"createtime", a.createtime}};
    return {{"accounts", list}};
}

// The service's own list of the user's assets.
QJsonObject DeviceSteps::serviceAccounts(const QJsonObject&)
{
    // Taken from the service's reply and not from the database, so a journey can compare these
    // figures with those of `accounts`.
    const APIResult listed = run(AssetAPI().list(userId(), Asset::kStatusNormal));
    if (!listed.isSuccess())
        throw StepFailed(QStringLiteral("the service listed no assets"));
    QJsonArray list;
    for (const Asset& a : listed.dataAs<QList<Asset>>())
        list << QJsonObject{{"id", a.assetId}, {"name", a.name}, {"money", a.money}};
    return {{"accounts", list}};
}

QJsonObject DeviceSteps::bills(const QJsonObject& step)
{
    // A missing "book" or 0 means the bills of all books.
    const qint64 book = number(step, "book", 0);
    QJsonArray list;
    for (const Bill& b : storedBills()) {
        if (book == 0 || b.bookId == book)
            list << billJson(b);
    }
    return {{"bills", list}};
}

// The verification page of the sign-in page's links: opened in its mode
// (0 registration, 1 find password) with the address, and a code asked for.
QJsonObject DeviceSteps::codePageAsk(const QJsonObject& step)
{
    PageNavigator* nav = window();
    auto* page = BasePage::create<RegisterVerifyPage>(int(number(step, "mode", 0)), text(step, "mail"));
    gotoPage(nav->root(), page);
    page->requestCode();
    RegisterVerifyState* state = page->state();
    // The end of the request alone is not enough, since a refused one ends too; `hasCodeSent`
    // tells the two apart. The window stays open afterwards for `code_page_next`.
    if (!QTest::qWaitFor([state] { return !state->isRequesting(); }, 10000) || !state->hasCodeSent())
        throw StepFailed(QStringLiteral("no code was sent"));
    return {};
}

// The code typed on the verification page of `code_page_ask`, then the next
// page filled in (the nickname and password of a registration, the new
// password of a recovery). The answer: whether the flow ended, and the
// refusal the code field shows when it did not.
QJsonObject DeviceSteps::codePageNext(const QJsonObject& step)
{
    // The guarded pointer turns null when the page is destroyed, which is how the wait below
    // learns that the flow has ended.
    QPointer<RegisterVerifyPage> verify = m_nav ? qobject_cast<RegisterVerifyPage*>(m_nav->top()) : nullptr;
    if (!verify)
        throw StepFailed(QStringLiteral("the verification page is not open"));
    // An error left from an earlier attempt would satisfy the wait below at once and be reported
    // as the answer to this code, so it is cleared first.
    verify->codeField()->setError(std::nullopt);
    verify->codeField()->edit()->setText(text(step, "code"));
    verify->next();
    // `next` may have opened a further page, and the one now on top decides what to fill in. If it
    // is neither of the two, nothing more is typed and the wait judges the verification page
    // itself.
    if (auto* info = qobject_cast<RegisterInfoPage*>(m_nav->top())) {
        info->nicknameField()->edit()->setText(text(step, "name"));
        info->passwordField()->edit()->setText(text(step, "password"));
        info->submit();
    } else if (auto* setPwd = qobject_cast<SetPwdPage*>(m_nav->top())) {
        setPwd->passwordField()->edit()->setText(text(step, "password"));
        setPwd->next();
    }
    PageNavigator* nav = m_nav;
    // Two ends count: the verification page is gone, or it is on top again and shows an error.
    // While the nickname or password page covers it, the flow is still open. The null test comes
    // first because the second half uses the page.
    const auto settled = [verify, nav] {
        return verify.isNull() || (nav->top() == verify.data() && verify->codeField()->error().has_value());
    };
    if (!QTest::qWaitFor(settled, 20000))
        throw StepFailed(QStringLiteral("the code pages neither finished nor showed a refusal"));
    if (verify.isNull())
        return {{"done", true}, {"uid", CoreHooks::userId()}};
    return {{"done", false}, {"code_error", verify->codeField()->error().value_or(QString())}};
}

} // namespace zv::test
