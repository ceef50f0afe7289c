// The local bookkeeping service as a process of its own (zelvik-server),
// driven by the real client code: accounts, default categories, bills pushed
// and pulled by two devices, restarts, and a kill -9 in the middle of pushes.

#include "core/app_helper.h"
#include "core/core_hooks.h"
#include "core/deployment_config.h"
#include "core/event_bus.h"
#include "core/server_host_config.h"
#include "db/bill_dao.h"
#include "model/asset.h"
#include "model/category.h"
#include "model/home/home_state.h"
#include "core/app_state.h"
#include "net/abs_request.h"
#include "net/api/account_api.h"
#include "net/api/asset_api.h"
#include "net/api/baoxiao_api.h"
#include "net/api/book_api.h"
#include "net/api/category_api.h"
#include "net/api/common_api.h"
#include "net/api/import_api.h"
#include "net/api/password_digest.h"
#include "net/api/register_form.h"
#include "net/api/submit_asset_wrapper.h"
#include "net/login_data.h"
#include "net/parser/baoxiao_result.h"
#include "net/parser/import_result.h"
#include "net/storage/http_object_storage_client.h"
#include "core/shared_functions.h"
#include "model/import_pack.h"
#include "net/net_hooks.h"
#include "net/sync/data_syncer_v2.h"
#include "server/account_service.h"
#include "support/api_test_fixture.h"
#include "support/server_process.h"
#include "support/temp_database.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

// Blocks the test until the coroutine ends. QCoro::waitFor runs an event loop meanwhile, so timers
// are still served during the wait; the kill in killedServiceLosesNoAnsweredPush depends on that.
template <class T> T run(QCoro::Task<T>&& task)
{
    return QCoro::waitFor(std::move(task));
}

/// One device: its own settings folder and database, and who is signed in,
/// pointed at the service. (The fixture's own in-process server stays unused.)
class Device final
{
public:
    // The fixture member is built before this body runs, so the service's settings are applied
    // after the fixture's constructor. The syncer gets raw pointers to the state and the home
    // state, so both must exist before it. The device starts signed out: a test calls signIn
    // before it acts for a user.
    Device(const QString& name, const ServerProcess& server)
    {
        server.applyToClient();
        db = std::make_unique<TempDatabase>(name);
        state = std::make_unique<AppState>();
        home = std::make_unique<HomeState>();
        syncer = std::make_unique<DataSyncerV2>(state.get(), home.get());
        fixture.signOut();
    }
    // Goes in the reverse order of the constructor: the syncer was given bare pointers to home and
    // state and must not outlive them, and the database goes after all three. The fixture,
    // declared first, is destroyed last.
    ~Device()
    {
        syncer.reset();
        home.reset();
        state.reset();
        db.reset();
    }
    Q_DISABLE_COPY_MOVE(Device)

    void signIn(const LoginData& login)
    {
        // A login without a user gives an empty id and one without a token an empty text, so
        // signIn(LoginData{}) serves as a sign-out. The token hook then still returns a filled
        // optional that holds an empty string.
        const QString userId = login.user ? login.user->id : QString();
        const QString token = login.token.value_or(QString());
        uid = userId;
        // The hooks belong to the process, not to the device: whoever signed in last is the user,
        // also while two Device objects exist. The lambdas hold copies, so the login passed in may
        // go away.
        CoreHooks::userId = [userId] { return userId; };
        NetHooks::userToken = [token] { return std::optional<QString>(token); };
    }

    ApiTestFixture fixture;
    QString uid;
    std::unique_ptr<TempDatabase> db;
    std::unique_ptr<AppState> state;
    std::unique_ptr<HomeState> home;
    std::unique_ptr<DataSyncerV2> syncer;
};

// A refused call and an empty tree both come back as an empty list. A test that wants to see the
// refusal itself calls CategoryAPI directly and looks at ec.
QList<Category> categoriesOf(const QString& userId)
{
    const APIResult result = run(CategoryAPI().list(userId, Book::kDefaultBookId, -1));
    return result.ec == std::optional<int>(200) ? result.dataAs<QList<Category>>() : QList<Category>();
}

// kStatusChanged marks the bill as still to be sent, which makes startPush take it up. The time
// follows the last three digits of the id: 1760000000000000007 gives 1760000007, and ids in a row
// give seconds in a row.
Bill newBill(qint64 id, const QString& userId, qint64 categoryId)
{
    Bill b;
    b.id = id;
    b.userid = userId;
    b.bookId = Book::kDefaultBookId;
    b.status = Bill::kStatusChanged;
    b.money = 12.5;
    b.cateid = categoryId;
    b.time = 1760000000 + id % 1000;
    b.createtime = b.time;
    b.updatetime = b.time;
    b.remark = QStringLiteral("bill %1").arg(id);
    return b;
}

// Empty both when the lookup fails and when there is no such bill, so a caller cannot tell the two
// apart.
std::optional<Bill> localBill(qint64 id)
{
    const auto found = BillDao().findById(id);
    return found.ok() && found.value() ? std::optional<Bill>(*found.value()) : std::nullopt;
}

} // namespace

class TestLocalServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before each test function. The configuration and the event bus are shared
    // by the whole process, so they are cleared first; the new folder gives each test a service
    // without accounts.
    void init()
    {
        DeploymentConfig::reset();
        EventBus::eventBus().clear();
        resetNetworkPeakPeriod();
        m_folder = TestEnvironment::newFolder(QStringLiteral("service"));
    }
    void cleanup()
    {
        EventBus::eventBus().clear();
        DeploymentConfig::reset();
    }

    void twoDevicesShareOneAccountAcrossARestart();
    void killedServiceLosesNoAnsweredPush();
    void signInPagesActionsAcrossARestart();
    void reimbursementAcrossARestart();
    void importAcrossARestart();

private:
    // Stays the same for the length of one test. Both starts of the service use it, and that is
    // how accounts and bills outlive the process.
    QString m_folder;
};

// Goes through three devices in turn, each in its own block, so that its database and syncer are
// gone before the next is made. What a later device needs, such as Ann's login and the ids, is
// carried in the locals above the blocks; the rest has to come from the service.
void TestLocalServer::twoDevicesShareOneAccountAcrossARestart()
{
    ServerProcess server(m_folder);
    QVERIFY(server.start());
    const QString email = QStringLiteral("ann@example.com");
    qint64 categoryId = 0;
    QString annId;
    LoginData annLogin;
    qint64 assetId = 0;
    // Larger than 2^53, so a double cannot hold it exactly: near this size doubles lie 256 apart,
    // and an id ending in 001 would end in 000. A step that passed it through a double would make
    // the lookups by id fail.
    const qint64 billId = 1760000000000000001LL;
    {
        Device phone(QStringLiteral("phone"), server);
        // Signed out, the defaults come: twelve spending and five income categories.
        const QList<Category> defaults = categoriesOf(QString());
        QCOMPARE(defaults.size(), 17);

        const std::optional<LoginData> login = server.signUp(email, QStringLiteral("s3cret-pass"));
        QVERIFY(login && login->user && login->token);
        phone.signIn(*login);
        annId = phone.uid;
        annLogin = *login;
        const QList<Category> mine = categoriesOf(annId);
        QCOMPARE(mine.size(), 17);
        QVERIFY(mine.first().icon && mine.first().icon->startsWith(server.baseUrl() + "icons/"));
        categoryId = mine.first().id.value_or(0);
        QVERIFY(mine.first().subList && !mine.first().subList->isEmpty());

        QVERIFY(BillDao().saveAll({newBill(billId, annId, categoryId)}).ok());
        QVERIFY(run(phone.syncer->startPush()));
        QCOMPARE(localBill(billId)->status, Bill::kStatusSynced);
    }

    // The second process starts with empty memory on the same folder, so what it knows of Ann was
    // left there by the first. The client's settings are applied again by the constructor of the
    // next Device.
    server.stop();
    QVERIFY(server.start());
    {
        Device laptop(QStringLiteral("laptop"), server);
        // The restart kept Ann's sign-in on her first device.
        laptop.signIn(annLogin);
        QCOMPARE(run(CategoryAPI().list(annId, Book::kDefaultBookId, -1)).ec, std::optional<int>(200));
        const APIResult login = run(AccountAPI().login(email, QStringLiteral("s3cret-pass")));
        QCOMPARE(login.ec, std::optional<int>(200));
        laptop.signIn(login.dataAs<LoginData>());
        QCOMPARE(laptop.uid, annId);
        QVERIFY(run(laptop.syncer->startSync(true)));
        const std::optional<Bill> pulled = localBill(billId);
        QVERIFY(pulled);
        QCOMPARE(pulled->cateid, std::optional<qint64>(categoryId));
        QCOMPARE(pulled->money, 12.5);
        // The book's tree survived the restart with the same ids.
        QCOMPARE(categoriesOf(annId).first().id, std::optional<qint64>(categoryId));

        // An asset of Ann's, for the other user to try.
        Asset cash(annId);
        cash.name = QStringLiteral("Wallet");
        const APIResult submitted = run(AssetAPI().submit(annId, cash));
        QCOMPARE(submitted.ec, std::optional<int>(200));
        assetId = submitted.dataAs<SubmitAssetWrapper>().asset.assetId;

        // Bo, another user, gets nothing of Ann's and changes nothing of hers.
        const std::optional<LoginData> bo = server.signUp(QStringLiteral("bo@example.com"), QStringLiteral("pw-bo"));
        QVERIFY(bo && bo->user);
        laptop.signIn(*bo);
        QVERIFY(laptop.uid != annId);
        // A request naming Ann with Bo's token is refused at the door (HTTP 403, no envelope).
        QCOMPARE(run(CategoryAPI().list(annId, Book::kDefaultBookId, -1)).ec, std::optional<int>(-1));
        // Two different refusals. Under his own id Bo gets past the token check, and the service
        // answers 1002 because the asset is not his. Under Ann's id his token does not fit, and ec
        // is -1 as for the category list above.
        QCOMPARE(run(AssetAPI().deleteAsset(laptop.uid, assetId)).ec, std::optional<int>(1002));
        QCOMPARE(run(AssetAPI().deleteAsset(annId, assetId)).ec, std::optional<int>(-1));
        // A bill of Bo's under the id of Ann's is refused as a clash, never written over hers.
        Bill forged = newBill(billId, laptop.uid, categoryId);
        // An amount other than Ann's 12.5, so that an overwrite would show when the tablet pulls
        // the bill.
        forged.money = 99;
        QVERIFY(BillDao().saveAll({forged}).ok());
        // The clash concerns one bill and does not make the push as a whole fail.
        QVERIFY(run(laptop.syncer->startPush()));
        // Bo's book has a tree of its own.
        const QList<Category> bosTree = categoriesOf(laptop.uid);
        QCOMPARE(bosTree.size(), 17);
        QVERIFY(bosTree.first().id != std::optional<qint64>(categoryId));
    }
    {
        // Ann's bill is still hers, as she saved it.
        Device tablet(QStringLiteral("tablet"), server);
        const APIResult login = run(AccountAPI().login(email, QStringLiteral("s3cret-pass")));
        tablet.signIn(login.dataAs<LoginData>());
        // The check needs this new, empty database: on the laptop Bo's forged bill was saved under
        // the same id, so a lookup there would say nothing about what the service holds.
        QVERIFY(run(tablet.syncer->startSync(true)));
        const std::optional<Bill> pulled = localBill(billId);
        QVERIFY(pulled);
        QCOMPARE(pulled->money, 12.5);
        QCOMPARE(pulled->userid, annId);
        const APIResult assets = run(AssetAPI().list(annId, Asset::kStatusNormal));
        QCOMPARE(assets.ec, std::optional<int>(200));
        const QList<Asset> held = assets.dataAs<QList<Asset>>();
        QCOMPARE(held.size(), 1);
        QCOMPARE(held.first().assetId, assetId);
    }
}

// The rule under test: a bill marked as synchronised on the device is held by the service, even if
// the process is killed a moment later. Bills go out one by one, the kill falls into the loop, and
// after a restart on the same folder one more push must bring both sides to the same fifty bills.
void TestLocalServer::killedServiceLosesNoAnsweredPush()
{
    ServerProcess server(m_folder);
    QVERIFY(server.start());
    Device phone(QStringLiteral("phone"), server);
    const std::optional<LoginData> login = server.signUp(QStringLiteral("kim@example.com"), QStringLiteral("pw"));
    QVERIFY(login);
    phone.signIn(*login);
    const qint64 categoryId = categoriesOf(phone.uid).first().id.value_or(0);

    // Fifty bills, each saved and pushed on its own; the service dies with
    // a push in flight.
    constexpr int kBills = 50;
    // Bills 0 to 22 are pushed before the timer is set, so at least 23 must be answered. Bill 23
    // itself may go either way.
    constexpr int kKillAt = 23;
    const qint64 firstId = 1760000000000100000LL;
    QList<qint64> answered;
    for (int i = 0; i < kBills; ++i) {
        const qint64 id = firstId + i;
        QVERIFY(BillDao().saveAll({newBill(id, phone.uid, categoryId)}).ok());
        // The timer is set before the push and fires in the event loop that run() keeps going. If
        // the push takes less than two milliseconds, the shot is still pending and goes off during
        // a later wait, so the bill that is hit is not fixed.
        if (i == kKillAt)
            QTimer::singleShot(2, [&server] { server.killHard(); });
        // The result is ignored on purpose: pushes fail once the service is dead, and the loop
        // goes on saving bills, which leaves a backlog for the restarted service.
        run(phone.syncer->startPush());
        // A bill that is still kStatusChanged was not answered, though the service may already
        // have stored it before it died.
        if (localBill(id)->status == Bill::kStatusSynced)
            answered << id;
    }
    QVERIFY(answered.size() >= kKillAt);
    QVERIFY(answered.size() < kBills);

    // The phone was built before the kill, so the client's settings are applied by hand here,
    // where elsewhere the constructor of a new Device does it.
    QVERIFY(server.start());
    server.applyToClient();
    // The pushes that were not answered go out again.
    QVERIFY(run(phone.syncer->startPush()));
    for (int i = 0; i < kBills; ++i)
        QCOMPARE(localBill(firstId + i)->status, Bill::kStatusSynced);

    // A fresh device pulls every bill once: those answered before the kill
    // and those sent again.
    const QString uid = phone.uid;
    Device other(QStringLiteral("other"), server);
    other.signIn(*login);
    QVERIFY(run(other.syncer->startSync(true)));
    const auto all = BillDao().listAllRaw({}, {});
    QVERIFY(all.ok());
    // Exactly fifty rules out both faults: a lost bill would give 49, and one stored before the
    // kill and then again under another id would give 51.
    QCOMPARE(all.value().size(), kBills);
    for (qint64 id : answered)
        QVERIFY2(localBill(id), qPrintable(QString::number(id)));
    QCOMPARE(localBill(firstId)->userid, uid);
}

ZV_TEST_MAIN(TestLocalServer)
void TestLocalServer::importAcrossARestart()
{
    // An import takes an upload token, the file in the storage, a submit that yields a pack, and a
    // confirmation; its bills then reach the device by the pull. After the restart a second device
    // finds the same pack, and deleting it must take the bills away again.
    ServerProcess server(m_folder);
    QVERIFY(server.start());
    LoginData annLogin;
    QString annId;
    qint64 packId = 0;
    QList<qint64> billIds;
    {
        Device phone(QStringLiteral("phone"), server);
        const std::optional<LoginData> login =
            server.signUp(QStringLiteral("im@example.com"), QStringLiteral("pw-im-1"));
        QVERIFY(login && login->user);
        phone.signIn(*login);
        annLogin = *login;
        annId = phone.uid;
        QVERIFY(!categoriesOf(annId).isEmpty());

        const QString path = QDir(TestEnvironment::newFolder(QStringLiteral("import"))).filePath("bills.csv");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file has a byte order mark and CRLF line ends. The first row quotes its last field
        // because of the comma in it, and "tea, cake" must come out as one remark; in the second
        // row that field is empty. Both rows name Snacks and Wallet, so each may be reported as
        // new just once.
        file.write(
            QStringLiteral(
                "\uFEFF\u65f6\u95f4,\u5206\u7c7b,\u7c7b\u578b,\u91d1\u989d,\u8d26\u62371,\u5907\u6ce8\r\n"
                "2025-10-02 12:30:00,Snacks,\u652f\u51fa,12.5,Wallet,\"tea, cake\"\r\n"
                "2025-10-03 09:00:00,Snacks,\u652f\u51fa,3,Wallet,\r\n")
                .toUtf8());
        // Closing writes out what is still buffered; putFile is given the path and could otherwise
        // find a shorter file.
        file.close();
        const APIResult token = run(CommonAPI().getUploadToken(annId, CommonAPI::kUploadImportFile));
        QCOMPARE(token.ec, std::optional<int>(200));
        const QString key = _generateUploadFileKey(QStringLiteral("importfile/"));
        const ObjectPutResult put =
            QCoro::waitFor(HttpObjectStorageClient().putFile(path, key, token.dataAs<QString>(), {}));
        QVERIFY2(put.isSuccess(), qPrintable(put.error));
        const APIResult submitted =
            run(ImportAPI().submit(annId, Book::kDefaultBookId, key, "bills.csv", 1, -1));
        QCOMPARE(submitted.ec, std::optional<int>(200));
        const ImportPack pack = submitted.dataAs<ImportPack>();
        QCOMPARE(pack.count, qint64(2));
        QCOMPARE(pack.new_spend_cates, QStringList{QStringLiteral("Snacks")});
        QCOMPARE(pack.new_accounts, QStringList{QStringLiteral("Wallet")});
        packId = pack.id;
        const APIResult confirmed = run(ImportAPI().confirmResult(annId, packId, true));
        QCOMPARE(confirmed.ec, std::optional<int>(200));
        const QList<Category> cates = confirmed.dataAs<ImportResult>().cates;
        QCOMPARE(cates.size(), 1);

        // The bills arrive by the ordinary pull, in the new category.
        QVERIFY(run(phone.syncer->startSync(true)));
        // The pack already lists the bills under the ids they have on the device. billIds keeps
        // the order of the pack, and the check on its first entry expects the first row of the
        // file there.
        for (const ImportBill& b : pack.billlist) {
            const std::optional<Bill> local = localBill(b.id);
            QVERIFY(local);
            QCOMPARE(local->packId, packId);
            QCOMPARE(local->cateid, cates.first().id);
            billIds << b.id;
        }
        QCOMPARE(localBill(billIds.first())->remark, std::optional<QString>(QStringLiteral("tea, cake")));
        bool listed = false;
        for (const Category& c : categoriesOf(annId))
            listed = listed || c.id == cates.first().id;
        QVERIFY(listed);
    }
    server.stop();
    QVERIFY(server.start());
    {
        Device laptop(QStringLiteral("laptop"), server);
        laptop.signIn(annLogin);
        QVERIFY(run(laptop.syncer->startSync(true)));
        QVERIFY(localBill(billIds.first()));
        const QList<ImportPack> packs = run(ImportAPI().packs(annId)).dataAs<QList<ImportPack>>();
        QCOMPARE(packs.size(), 1);
        QCOMPARE(packs.first().id, packId);
        QCOMPARE(run(ImportAPI().deletePack(annId, packId)).ec, std::optional<int>(200));
        laptop.syncer->reset();
        QVERIFY(run(laptop.syncer->startSync(true)));
        // The first synchronisation of this block stored these bills in the laptop's database, so
        // the second has to carry their deletion and not merely leave them out.
        for (qint64 id : billIds)
            QVERIFY(!localBill(id));
        QVERIFY(run(ImportAPI().packs(annId)).dataAs<QList<ImportPack>>().isEmpty());
    }
}

#include "tst_local_server.moc"

// Registers with an e-mail code, restarts the service and then recovers the password with a second
// code, through AccountAPI instead of server.signUp. The same id and name at the end show that
// recovery changes the existing account and does not make another.
void TestLocalServer::signInPagesActionsAcrossARestart()
{
    ServerProcess server(m_folder);
    QVERIFY(server.start());
    Device device(QStringLiteral("desk"), server);
    const AccountAPI api;
    const QString email = QStringLiteral("cy@example.com");

    // The code reaches only the service's console; the reply carries nothing of it.
    const APIResult asked = run(api.getVerifyCode(email, AccountAPI::kCodeRegister));
    QCOMPARE(asked.ec, std::optional<int>(200));
    const QString code = server.waitForCode(email, 0);
    QVERIFY(!code.isEmpty());
    QCOMPARE(asked.json.value_or(QJsonObject()), QJsonObject());

    // The name is a single space, which must count as no name. The password goes in as a digest
    // here, while login() further down is given plain text.
    RegisterForm form{QStringLiteral(" "), 1, PasswordDigest::of(QStringLiteral("first-pw")), code, email,
                      QStringLiteral("https://res.example/avatar/randv1_7.png")};
    // A nickname is required; the refusal keeps the code for the corrected form.
    QCOMPARE(run(api.registerAccount(form)).ec, std::optional<int>(400));
    form.name = QStringLiteral("Cy");
    const APIResult registered = run(api.registerAccount(form));
    QCOMPARE(registered.ec, std::optional<int>(200));
    const LoginData login = registered.dataAs<LoginData>();
    QVERIFY(login.user && login.token);
    QCOMPARE(login.user->name, std::optional<QString>(QStringLiteral("Cy")));
    QCOMPARE(login.user->avatar, std::optional<QString>(QStringLiteral("https://res.example/avatar/randv1_7.png")));
    device.signIn(login);
    // The sign-in loads the shown books: the service answers with none of its own.
    const APIResult books = run(BookAPI().list(device.uid, 1));
    QCOMPARE(books.ec, std::optional<int>(200));
    QVERIFY(books.dataAs<QList<Book>>().isEmpty());

    // Registering the account again is refused at the code request; recovering an unknown one too.
    QCOMPARE(run(api.getVerifyCode(email, AccountAPI::kCodeRegister)).ec,
             std::optional<int>(AccountService::kAccountTaken));
    QCOMPARE(run(api.getVerifyCode(QStringLiteral("nobody@example.com"), AccountAPI::kCodeFindPassword)).ec,
             std::optional<int>(AccountService::kNoSuchAccount));

    server.stop();
    QVERIFY(server.start());
    server.applyToClient();
    device.signIn(LoginData{});
    // Password recovery across the restart: the profile and the account stay.
    QCOMPARE(run(api.getVerifyCode(email, AccountAPI::kCodeFindPassword)).ec, std::optional<int>(200));
    const QString recovery = server.waitForCode(email, 0);
    QVERIFY(!recovery.isEmpty());
    QCOMPARE(run(api.resetPassword(email, PasswordDigest::of(QStringLiteral("second-pw")), recovery)).ec,
             std::optional<int>(200));
    // The old password is tried as well: its refusal shows that the reset replaced it and did not
    // add a second one.
    QCOMPARE(run(api.login(email, QStringLiteral("first-pw"))).ec,
             std::optional<int>(AccountService::kWrongPassword));
    const APIResult again = run(api.login(email, QStringLiteral("second-pw")));
    QCOMPARE(again.ec, std::optional<int>(200));
    const LoginData second = again.dataAs<LoginData>();
    QVERIFY(second.user);
    QCOMPARE(second.user->id, login.user->id);
    QCOMPARE(second.user->name, std::optional<QString>(QStringLiteral("Cy")));
    QCOMPARE(second.user->email, std::optional<QString>(email));
}

// A bill of 12.5 is reimbursed into an account of 100, which makes a record bill and a balance of
// 112.5. Both must survive the restart, and cancelling must undo both: the record goes, the bill
// itself stays, and the account is back at 100.
void TestLocalServer::reimbursementAcrossARestart()
{
    ServerProcess server(m_folder);
    QVERIFY(server.start());
    const qint64 billId = 1760000000000000007LL;
    QString annId;
    qint64 assetId = 0;
    qint64 recordId = 0;
    LoginData annLogin;
    {
        Device phone(QStringLiteral("phone"), server);
        const std::optional<LoginData> login = server.signUp(QStringLiteral("cy@example.com"), QStringLiteral("pw-cy-1"));
        QVERIFY(login && login->user);
        phone.signIn(*login);
        annLogin = *login;
        annId = phone.uid;
        Bill spent = newBill(billId, annId, -1);
        spent.type = Bill::kBaoxiao;
        QVERIFY(BillDao().saveAll({spent}).ok());
        QVERIFY(run(phone.syncer->startPush()));
        Asset cash(annId);
        cash.name = QStringLiteral("Wallet");
        cash.money = 100;
        const APIResult submitted = run(AssetAPI().submit(annId, cash));
        QCOMPARE(submitted.ec, std::optional<int>(200));
        assetId = submitted.dataAs<SubmitAssetWrapper>().asset.assetId;

        QCOMPARE(run(BaoxiaoAPI().upgradeV2(annId)).data.toLongLong(), 1);
        // Maps the id of the bill to the amount paid back for it. Keys of a JSON object are texts,
        // so the digits of the long id stay whole.
        const QJsonObject split{{QString::number(billId), QJsonObject{{QStringLiteral("money"), 12.5}}}};
        // Another bill id than the user's own is refused as a whole.
        const QJsonObject forged{{QStringLiteral("1760000000000000999"), QJsonObject{{QStringLiteral("money"), 1.0}}}};
        // The refusal must leave nothing behind: had the 1.0 been booked, the balance below would
        // be 113.5 instead of 112.5.
        QCOMPARE(run(BaoxiaoAPI().baoxiao(annId, assetId, QDateTime::fromSecsSinceEpoch(1760000100), forged)).ec,
                 std::optional<int>(1002));
        const APIResult done =
            run(BaoxiaoAPI().baoxiao(annId, assetId, QDateTime::fromSecsSinceEpoch(1760000100), split));
        QCOMPARE(done.ec, std::optional<int>(200));
        const BaoxiaoResult result = done.dataAs<BaoxiaoResult>();
        QVERIFY(result.asset);
        QCOMPARE(result.asset->money, 112.5);
        QCOMPARE(result.bills.size(), 2);
        // The record's id is not known beforehand. It is read from the end of the list here, so
        // that the laptop can look the record up after the restart.
        recordId = result.bills.last().id;
        QCOMPARE(result.bills.last().type, Bill::kBaoxiaoRecord);
    }
    server.stop();
    QVERIFY(server.start());
    {
        // The record and the account's new balance survived the restart and reach another device.
        Device laptop(QStringLiteral("laptop"), server);
        laptop.signIn(annLogin);
        QVERIFY(run(laptop.syncer->startSync(true)));
        const std::optional<Bill> record = localBill(recordId);
        QVERIFY(record);
        QCOMPARE(record->extra->bxsid, billId);
        QCOMPARE(run(AssetAPI().list(annId, Asset::kStatusNormal)).dataAs<QList<Asset>>().first().money, 112.5);

        QCOMPARE(run(BaoxiaoAPI().cancelBaoXiao(annId, QStringLiteral("[%1]").arg(billId))).ec,
                 std::optional<int>(200));
        // A second synchronisation within the syncer's minimum interval needs its reset.
        laptop.syncer->reset();
        QVERIFY(run(laptop.syncer->startSync(true)));
        QVERIFY(!localBill(recordId));
        QVERIFY(!localBill(billId)->hasBaoxiaoedCompat());
        QCOMPARE(run(AssetAPI().list(annId, Asset::kStatusNormal)).dataAs<QList<Asset>>().first().money, 100.0);
    }
}
