/*
 * Follows an import through the interface: a file is picked, its source chosen, the file uploaded
 * to storage and its key submitted, then a preview is confirmed or cancelled, and a sync brings
 * confirmed bills into the local database. Tests that need the server install working import
 * actions with withImportService(), script replies, or do both. Account, books, events and sync
 * are program-wide singletons, so init() and cleanup() set them up and down in a fixed order, and
 * several tests wait for the sync to stop and reset it before they end.
 */
#include "core/event_bus.h"
#include "core/server_host_config.h"
#include "core/user_api_configs.h"
#include "db/asset_dao.h"
#include "db/bill_dao.h"
#include "db/book_dao.h"
#include "db/category_dao.h"
#include "db/table_access.h"
#include "net/sync/data_syncer_v2.h"
#include "core/app_state.h"
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "model/user.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "server/bill_sync_server.h"
#include "server/import_service.h"
#include "support/bill_builder.h"
#include "support/page_host.h"
#include "support/recording_image_file_picker.h"
#include "support/temp_database.h"
#include "support/test_json.h"
#include "support/test_main.h"
#include "support/top_dialogs.h"
#include "support/upload_test_fixture.h"
#include "ui/book/choose_book_sheet.h"
#include "ui/goto/goto_pages.h"
#include "ui/import/import_list.h"
#include "ui/import/import_list_state.h"
#include "ui/import/import_pack_item_widget.h"
#include "ui/import/import_page.h"
#include "ui/import/import_page_state.h"
#include "ui/import/import_platform_list_sheet.h"
#include "ui/import/import_preview_page.h"
#include "ui/import/import_preview_state.h"
#include "ui/import/import_success_sheet.h"
#include "ui/kit/confirm_code_dialog.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/option/list_tile_with_long_trailing.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/process_button.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/sheet/lazy_widget_list.h"
#include "ui/kit/sheet/simple_option_list_sheet.h"
#include "ui/kit/tips/simple_sheet_confirm_button_widget.h"
#include "ui/kit/tips/tile_tips_list_sheet.h"
#include "ui/kit/tips/tile_tips_item_widget.h"
#include "ui/kit/zv_button_common.h"
#include "ui/kit/zv_dialog_button.h"
#include "ui/kit/display/empty_list_hint_widget.h"
#include <QLineEdit>
#include "ui/kit/zv_alert_button.h"
#include "ui/kit/zv_refresh_indicator.h"
#include "ui/kit/zv_dialog_react.h"
#include "ui/kit/text_field_alert_content.h"

#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QRegularExpression>
#include <QSqlQuery>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

// The account that init() logs in; bills of other users must survive a deletion.
const QString kUser = UploadTestFixture::kUser;
// Returned by the source that init() installs, so a test knows which digits to type into the code
// dialog.
constexpr int kCode = 4321;

// Makes a new folder for each call, so equal names do not collide. The base name is kept as given
// because it is submitted to the server as the file name.
QString writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = TestEnvironment::newFolder(QStringLiteral("pick")) + u'/' + name;
    QFile out(path);
    if (out.open(QIODevice::WriteOnly))
        out.write(bytes);
    return path;
}

// Writes a header and one spending row per bill. The seconds wrap at 60 but the amount goes on
// rising, so rows stay distinct: row 1 is 10:00:01 with amount 2, row 61 is 10:00:01 again with
// amount 62.
QByteArray csv(int bills)
{
    QString text = QStringLiteral("时间,分类,类型,金额,账户1,备注\n");
    for (int i = 0; i < bills; ++i)
        text += QStringLiteral("2024-06-01 10:00:%1,Food,支出,%2,Cash,n\n")
                    .arg(i % 60, 2, 10, QLatin1Char('0'))
                    .arg(i + 1);
    return text.toUtf8();
}

ImportPlatform platform(qint64 id, const QString& name)
{
    ImportPlatform p;
    p.id = id;
    p.name = name;
    return p;
}

// A cash account in which the sub-type is what varies, since the linked account chooser filters by
// it.
Asset asset(qint64 id, int stype, const QString& name)
{
    Asset a(kUser);
    a.assetId = id;
    a.icon = QString();
    a.type = Asset::kTypeCash;
    a.stype = stype;
    a.name = name;
    return a;
}

// Numbers the names from 0 so that they differ: names(2, "A") gives A0 and A1.
QStringList names(int n, const QString& prefix)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << prefix + QString::number(i);
    return out;
}

// count is the number of bills the batch claims to hold, sent the number it really carries in
// billlist. pack(120, 50) therefore gives a preview that shows 50 of 120 bills. The id 5 comes
// back as the did field when the batch is confirmed or cancelled.
ImportPack pack(qint64 count, int sent, int accounts = 0, int spendCates = 0, int incomeCates = 0)
{
    ImportPack p;
    p.id = 5;
    p.count = count;
    p.spend_count = count;
    p.income_count = 0;
    p.transfer_count = 0;
    p.new_accounts = names(accounts, QStringLiteral("A"));
    p.new_spend_cates = names(spendCates, QStringLiteral("S"));
    p.new_income_cates = names(incomeCates, QStringLiteral("I"));
    for (int i = 0; i < sent; ++i) {
        ImportBill b;
        b.id = 100 + i;
        b.userid = kUser;
        b.money = 10 + i;
        b.time = 1717200000 + i;
        b.catename = QStringLiteral("Food");
        p.billlist << b;
    }
    return p;
}

/// The sheet or dialog content of type T on top of the window of `context`.
template <class T> T* topSheet(QWidget* context)
{
    // Only the topmost overlay is searched, so a sheet lying under another dialog is reported as
    // absent, just as when no overlay is open.
    ModalOverlay* overlay = ModalOverlay::topOf(context);
    return overlay ? overlay->findChild<T*>() : nullptr;
}

} // namespace

/// The import screens against the test server's import actions and object
/// storage, over a real database: the import page, the preview with its
/// warning and success sheet, and the import records with their deletion.
class TestImportScreens : public QObject
{
    Q_OBJECT

private:
    // Holds the API server, object storage, upload tokens and toasts. The servers below are built
    // on it, so it is destroyed last.
    std::unique_ptr<UploadTestFixture> f;
    std::unique_ptr<TempDatabase> m_db;
    // Stays null unless a test needs it. The import service is built on it, so cleanup() destroys
    // that one first.
    std::unique_ptr<BillSyncServer> m_bills;
    std::unique_ptr<ImportService> m_imports;
    // Answers the page's file row with nextAnswer and records what was asked for in requests.
    std::unique_ptr<RecordingImageFilePicker> m_picker;
    // The window with the page under test. It goes first in cleanup(), so that no page is left
    // using services that are being taken down.
    std::unique_ptr<PageHost> m_host;

    /// The server's import actions (instead of scripted replies).
    void withImportService()
    {
        // Has to exist before the import service, which is handed this object and stores the
        // confirmed bills in it.
        m_bills = std::make_unique<BillSyncServer>(f->api.server);
        m_imports = std::make_unique<ImportService>(f->api.server, f->storage, *m_bills);
    }

    template <class Page> Page* host(Page* page, QSize size = {820, 1180})
    {
        m_host = std::make_unique<PageHost>(page, size);
        return page;
    }

    // Needs a preceding host() call, because m_host is null until then.
    PageNavigator* navigator() const { return m_host->widget.findChild<PageNavigator*>(); }

    /// Picks the file through the page's file row.
    void pick(ImportPage* page, const QString& path)
    {
        // Set before the page asks, because the picker replies from it. A check that fails in this
        // helper returns only from the helper; the test that called it goes on.
        m_picker->nextAnswer = FilePickResult{{path}, std::nullopt};
        page->chooseFile();
        QTRY_COMPARE(page->state().file(), std::optional<QString>(path));
    }

    /// A preview pushed above an empty root page.
    ImportPreviewPage* openPreview(const ImportPack& p)
    {
        // The records page serves as the root, so a preview that closes itself has a page to
        // return to and the depth goes back to 1.
        host(BasePage::create<ImportList>());
        auto* preview = BasePage::create<ImportPreviewPage>(std::optional<ImportPack>(p));
        navigator()->push(preview);
        return preview;
    }

private Q_SLOTS:
    // Runs once, ahead of the _data functions, some of which store translated texts in their rows
    // and so need the language loaded by then.
    void initTestCase() { S::load(AppLocale(QStringLiteral("en"))); }

    void init()
    {
        f = std::make_unique<UploadTestFixture>();
        QVERIFY(f->started);
        m_db = std::make_unique<TempDatabase>(QStringLiteral("import"));
        // The manager outlives each test, so the user of an earlier one is dropped before the
        // login.
        AccountManager::instance().resetForTest();
        QVERIFY(AccountManager::instance().onPreLogin(User(kUser), QStringLiteral("login-token")));
        // A listener may capture locals of the test that added it, as the refresh counter in the
        // deletion test does; without this it could be called in a later test.
        EventBus::eventBus().clear();
        m_picker = std::make_unique<RecordingImageFilePicker>();
        setConfirmCodeSource([] { return kCode; });
        // The sheets' pictures come from the loopback storage, so their
        // downloads end before the fixture's image cache goes.
        ServerHostConfig::updateResHost(f->storage.baseUrl());
    }

    // The widgets go first, and the event loop then gets 100 ms to run queued deletions and
    // answers while the servers still exist. Only after that are the servers, the singletons, the
    // database and finally the fixture taken down.
    void cleanup()
    {
        m_host.reset();
        QTest::qWait(100);
        setConfirmCodeSource({});
        m_picker.reset();
        m_imports.reset();
        m_bills.reset();
        AccountManager::instance().resetForTest();
        // A test may have switched the current book, so the manager is set up again after the
        // account is reset and while the database still exists.
        BookManager::instance().init();
        m_db.reset();
        f.reset();
    }

    // Follows one file all the way to the preview. Two accounts with different sub-types are
    // stored, so the chooser has to filter them, and the one picked must arrive at the server as
    // assetid 7.
    void linkedAccountImportOpensThePreview()
    {
        withImportService();
        QVERIFY(AssetDao()
                    .insertOrReplace(asset(7, ImportPageState::kWeChatSType, QStringLiteral("Wallet")))
                    .ok());
        QVERIFY(AssetDao()
                    .insertOrReplace(asset(8, ImportPageState::kAlipaySType, QStringLiteral("Other")))
                    .ok());
        auto* page = host(BasePage::create<ImportPage>());
        // The form grows with the choices: the source row needs a file, and the linked account row
        // a platform that has such accounts.
        QVERIFY(!page->sourceRow());
        pick(page, writeFile(QStringLiteral("wechat.csv"), csv(3)));
        QCOMPARE(m_picker->requests.last().extensions, (QStringList{"csv", "xlsx", "xls"}));
        QVERIFY(page->filePathLabel());
        QVERIFY(!page->bookRow()); // no ledger in the local table
        QVERIFY(!page->linkedAccountRow());

        page->state().setPlatform(platform(ImportPageState::kWeChat, QStringLiteral("WeChat Pay")));
        QVERIFY(page->linkedAccountRow());
        page->chooseLinkedAccount();
        SimpleOptionListSheet* sheet = nullptr;
        // The assignment is part of the polled condition, so the pointer that ends the wait is the
        // one used below.
        QTRY_VERIFY((sheet = topSheet<SimpleOptionListSheet>(page)));
        QCOMPARE(sheet->itemCount(), 1); // only the accounts of the WeChat sub-type
        // The list builds its rows lazily, so the row widget may not exist yet when the sheet
        // does.
        QTRY_VERIFY(sheet->list()->rowWidget(0));
        auto* row = sheet->list()->rowWidget(0);
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, row->height() / 2));
        QTRY_COMPARE(page->state().linkedAsset().value_or(Asset()).assetId, qint64(7));
        QCOMPARE(page->linkedAccountValue()->text(), QStringLiteral("Wallet"));

        page->startButton()->click();
        QTRY_VERIFY(qobject_cast<ImportPreviewPage*>(navigator()->top()));
        const QString key = f->storage.uploads().last().key;
        // The object is stored under a key of 32 hexadecimal digits, not under the name of the
        // user's file; that name is sent separately in the filename field.
        QVERIFY(QRegularExpression(QStringLiteral("^importfile/[0-9a-f]{32}$")).match(key).hasMatch());
        QCOMPARE(f->tokens.calls().last().dt, QStringLiteral("3"));
        const ServerRequest submit = f->api.server.requestsTo(QStringLiteral("import/submitfile")).last();
        QCOMPARE(submit.field("assetid"), QStringLiteral("7"));
        // The server receives the storage key and not the contents, so the upload has to be
        // finished before the submit.
        QCOMPARE(submit.field("v"), key);
        QCOMPARE(submit.field("pt"), QStringLiteral("102"));
        // With no ledger row on the page, no book was chosen, and the request carries -1.
        QCOMPARE(submit.field("bookid"), QStringLiteral("-1"));
        QCOMPARE(submit.field("filename"), QStringLiteral("wechat.csv"));
        // Once the batch is accepted the form is cleared, so a user who comes back from the
        // preview cannot start the same file again by accident.
        QVERIFY(!page->state().file());
        QVERIFY(!page->state().platform());
        QVERIFY(!page->filePathLabel());
        QVERIFY(!page->state().isImporting());
        auto* preview = qobject_cast<ImportPreviewPage*>(navigator()->top());
        QCOMPARE(preview->state().pack()->count, qint64(3));
    }

    // One book of the service and it current: the ledger row offers the
    // local default book too, and it can be chosen again after another.
    void ledgerChooserOffersTheDefaultBook()
    {
        withImportService();
        Book travel(7, kUser);
        travel.name = QStringLiteral("Travel");
        travel.cover = QStringLiteral("-");
        QVERIFY(BookDao().insertOrReplace(travel).ok());
        QVERIFY(BookManager::instance().switchBook(travel, false));
        auto* page = host(BasePage::create<ImportPage>());
        pick(page, writeFile(QStringLiteral("wechat.csv"), csv(2)));
        QVERIFY(page->bookRow());
        // Opens a new sheet for each choice. The items are checked before the click because the
        // row number is derived from their order: the default book is row 0, book 7 is row 1.
        const auto choose = [&](qint64 bookId) {
            page->chooseBook();
            ChooseBookSheet* sheet = nullptr;
            QTRY_VERIFY((sheet = topSheet<ChooseBookSheet>(page)));
            QTRY_COMPARE(sheet->itemCount(), 2);
            QCOMPARE(sheet->items().at(0).bookid, Book::kDefaultBookId);
            QCOMPARE(sheet->items().at(1).bookid, 7);
            const int row = bookId == Book::kDefaultBookId ? 0 : 1;
            QTRY_VERIFY(sheet->rowAt(row));
            QTest::mouseClick(sheet->rowAt(row), Qt::LeftButton);
            // An unset book is compared as id 0, which matches neither choice, so the check fails
            // cleanly and does not read an empty optional.
            QTRY_COMPARE(page->state().book().value_or(Book(0, kUser)).bookid, bookId);
        };
        choose(7);
        choose(Book::kDefaultBookId);
        QCOMPARE(page->state().book()->name, S::book_default_name());
    }

    // A sub-type of 0 stands for no linked account row. It is expected both for a platform without
    // such accounts and for a platform that has them while the asset switch is off.
    void linkedAccountRowFollowsSwitchAndPlatform_data()
    {
        QTest::addColumn<bool>("assetsOn");
        QTest::addColumn<qint64>("platformId");
        QTest::addColumn<int>("stype");
        QTest::newRow("alipay") << true << ImportPageState::kAlipay << ImportPageState::kAlipaySType;
        QTest::newRow("wechat") << true << ImportPageState::kWeChat << ImportPageState::kWeChatSType;
        QTest::newRow("other platform") << true << qint64(1) << 0;
        QTest::newRow("switch off") << false << ImportPageState::kWeChat << 0;
    }
    void linkedAccountRowFollowsSwitchAndPlatform()
    {
        QFETCH(bool, assetsOn);
        QFETCH(qint64, platformId);
        QFETCH(int, stype);
        // Saved before the page is built, so that the page sees the setting from its start.
        QVERIFY(UserApiConfigs::_save(QStringLiteral("asseton2"), assetsOn));
        auto* page = host(BasePage::create<ImportPage>());
        pick(page, writeFile(QStringLiteral("a.csv"), csv(1)));
        page->state().setPlatform(platform(ImportPageState::kWeChat, QStringLiteral("W")));
        // Links an account so that the next setPlatform() has something to drop. In the wechat row
        // the same platform id is set again, and the account must go there too.
        page->state().setLinkedAsset(asset(7, ImportPageState::kWeChatSType, QStringLiteral("Wallet")));
        page->state().setPlatform(platform(platformId, QStringLiteral("P")));
        QCOMPARE(page->state().linkedAccountSType(), stype);
        QCOMPARE(page->linkedAccountRow() != nullptr, stype != 0);
        QVERIFY(!page->state().linkedAsset()); // a new platform drops it
        // A second file asks for the source again.
        pick(page, writeFile(QStringLiteral("b.csv"), csv(1)));
        // The platform belongs to the file it was chosen for, so picking a second file clears it.
        QVERIFY(!page->state().platform());
        QCOMPARE(page->sourceValue()->text(), S::common_not_select());
    }

    void sourceSheetAsksEachTimeAndDropsTheAccount()
    {
        withImportService();
        auto* page = host(BasePage::create<ImportPage>());
        pick(page, writeFile(QStringLiteral("a.csv"), csv(1)));
        page->state().setPlatform(platform(ImportPageState::kWeChat, QStringLiteral("W")));
        page->state().setLinkedAsset(asset(7, ImportPageState::kWeChatSType, QStringLiteral("Wallet")));
        // A failed call leaves the sheet empty; the next opening asks again.
        f->api.server.enqueueReply("import", "platforms", ServerReply::error(500, "down"));
        // The first round takes the scripted error and the second reaches the import service. The
        // request count has to equal the round, which shows that no answer, not even a failed one,
        // is reused.
        for (int round = 1; round <= 2; ++round) {
            page->chooseSource();
            ImportPlatformListSheet* sheet = nullptr;
            QTRY_VERIFY((sheet = topSheet<ImportPlatformListSheet>(page)));
            QTRY_COMPARE(f->api.server.requestsTo("import/platforms").size(), round);
            QTRY_VERIFY(!sheet->isLoading());
            QCOMPARE(sheet->itemCount(), round == 1 ? 0 : 3);
            if (round == 1) {
                // The sheet has to be gone before the next round, or topSheet() could find the old
                // one and its empty list.
                closeSheet(sheet);
                QTRY_VERIFY(!topSheet<ImportPlatformListSheet>(page));
                continue;
            }
            QTRY_VERIFY(sheet->list()->rowWidget(0));
            QTest::mouseClick(sheet->list()->rowWidget(0), Qt::LeftButton);
            QTRY_VERIFY(!topSheet<ImportPlatformListSheet>(page));
        }
        // The first row offered is the one clicked, and choosing it replaces the platform and
        // drops the account linked under the former one.
        QCOMPARE(page->state().platform()->id, std::optional<qint64>(ImportService::kAlipay));
        QVERIFY(!page->state().linkedAsset());
        QCOMPARE(page->sourceValue()->text(), *page->state().platform()->name);
    }

    // No import actions are installed because none should be needed: a token count of 0 shows that
    // the source is checked before the first network step.
    void startWithoutSourceOnlyTells()
    {
        auto* page = host(BasePage::create<ImportPage>());
        pick(page, writeFile(QStringLiteral("a.csv"), csv(1)));
        page->startButton()->click();
        QTRY_VERIFY(f->api.toasts.texts().contains(S::import_choose_source_first()));
        QVERIFY(!page->state().isImporting());
        QCOMPARE(f->tokens.callCount(), 0);
    }

    // An empty toast column means that the toast is not checked, not that none is shown. Only a
    // file imported before is dropped from the form; after the other failures the user can try
    // again with the same one.
    void failuresKeepOrDropTheFile_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("fileKept");
        QTest::addColumn<QString>("toast");
        QTest::newRow("token refused") << "token" << true << "";
        QTest::newRow("upload fails") << "upload" << true << S::import_upload_failed();
        QTest::newRow("excel refused by the server") << "excel" << true << "";
        QTest::newRow("imported before") << "repeat" << false << "";
    }
    // Each row breaks the import at a later step: the token, the upload, the server's reading of
    // the file, and the check for a repeated file. The last one needs a whole confirmed import of
    // the same file first.
    void failuresKeepOrDropTheFile()
    {
        QFETCH(QString, failure);
        QFETCH(bool, fileKept);
        QFETCH(QString, toast);
        withImportService();
        auto* page = host(BasePage::create<ImportPage>());
        const QString path =
            writeFile(failure == "excel" ? QStringLiteral("a.xlsx") : QStringLiteral("a.csv"),
                      failure == "excel" ? QByteArray("PK\x03\x04 x", 6) : csv(2));
        if (failure == "repeat") {
            // Imported before means confirmed: a file whose batch still waits
            // for its confirmation gets that batch again instead.
            pick(page, path);
            page->state().setPlatform(platform(66, QStringLiteral("Alipay")));
            page->startButton()->click();
            QTRY_VERIFY(qobject_cast<ImportPreviewPage*>(navigator()->top()));
            // Guarded, because closing the success sheet also closes and deletes the preview,
            // which is awaited below.
            QPointer<ImportPreviewPage> preview(qobject_cast<ImportPreviewPage*>(navigator()->top()));
            preview->confirmButton()->click();
            // New names are warned of first; the warning's confirm leaves the page to be confirmed again.
            QTRY_VERIFY(topSheet<ImportSuccessSheet>(preview) || topReactDialog(preview));
            if (topReactDialog(preview)) {
                QTest::mouseClick(topReactDialog(preview)->confirmButton(), Qt::LeftButton);
                QTRY_VERIFY(!topReactDialog(preview));
                preview->confirmButton()->click();
            }
            QTRY_VERIFY(topSheet<ImportSuccessSheet>(preview));
            topSheet<ImportSuccessSheet>(preview)->confirmButton()->button()->click();
            QTRY_VERIFY(!preview);
            // The confirmation started a sync: the next test starts with none behind it.
            QTRY_VERIFY(!DataSyncerV2::instance().isRunning());
            DataSyncerV2::instance().reset();
        }
        // Armed only now, right before the start under test, because the failure is used up by the
        // next call.
        if (failure == "token")
            f->api.server.enqueueReply("common", "uploadtoken", ServerReply::error(4001, "no"));
        if (failure == "upload")
            f->storage.failNextUploads(1);
        pick(page, path);
        page->state().setPlatform(platform(66, QStringLiteral("Alipay")));
        page->startButton()->click();
        // Starting sets the importing flag at once, so this waits for the end of the attempt and
        // cannot pass before it has begun.
        QTRY_VERIFY(!page->state().isImporting());
        QCOMPARE(page->state().file().has_value(), fileKept);
        // A depth of 1 means that no preview was opened on top of the page.
        QCOMPARE(navigator()->depth(), 1);
        if (!toast.isEmpty())
            QTRY_VERIFY(f->api.toasts.texts().contains(toast));
        // A repeated file is explained in a sheet of two tips and not just in a toast; the other
        // failures must not open it.
        auto* tips = topSheet<TileTipsListSheet>(page);
        QCOMPARE(tips != nullptr, failure == "repeat");
        if (tips) {
            QCOMPARE(tips->rows().size(), 2);
            tips->confirmButton()->button()->click();
            QTRY_VERIFY(!topSheet<TileTipsListSheet>(page));
        }
    }

    // The delayed token keeps the first import running while the second click arrives. One token
    // and one submit show that this click started nothing.
    void secondStartWhileImportingIsIgnored()
    {
        withImportService();
        f->tokens.setDelayMs(300);
        auto* page = host(BasePage::create<ImportPage>());
        pick(page, writeFile(QStringLiteral("a.csv"), csv(2)));
        page->state().setPlatform(platform(66, QStringLiteral("Alipay")));
        page->startButton()->click();
        QVERIFY(page->state().isImporting());
        QVERIFY(page->startButton()->isLoading());
        page->startButton()->click();
        QTRY_VERIFY(qobject_cast<ImportPreviewPage*>(navigator()->top()));
        QCOMPARE(f->tokens.callCount(), 1);
        QCOMPARE(f->api.server.requestsTo(QStringLiteral("import/submitfile")).size(), 1);
    }

    // Confirms when a sync has only just ended. If the syncer skipped a run for being too close to
    // the last one, the four bills would not arrive in the local table.
    void confirmedImportReachesTheDeviceRightAfterASync()
    {
        withImportService();
        auto* page = host(BasePage::create<ImportPage>());
        pick(page, writeFile(QStringLiteral("a.csv"), csv(4)));
        page->state().setPlatform(platform(66, QStringLiteral("Alipay")));
        page->startButton()->click();
        QTRY_VERIFY(qobject_cast<ImportPreviewPage*>(navigator()->top()));
        auto* preview = qobject_cast<ImportPreviewPage*>(navigator()->top());
        // Read before the confirmation, since the query below needs it whatever happens to the
        // preview.
        const qint64 packId = preview->state().pack()->id;
        // The home page synchronised moments before the user confirms.
        DataSyncerV2& syncer = DataSyncerV2::instance();
        QVERIFY(QCoro::waitFor(syncer.startSync()));
        preview->confirmButton()->click();
        // Gives -1 when the query fails, so an error cannot be taken for an empty table or match
        // the expected count.
        const auto imported = [packId] {
            QSqlQuery q(TableAccess::connection().value());
            q.prepare(QStringLiteral("SELECT COUNT(*) FROM user_bill WHERE packid = ?"));
            q.addBindValue(packId);
            return q.exec() && q.next() ? q.value(0).toInt() : -1;
        };
        QTRY_COMPARE(imported(), 4);
        QTRY_VERIFY(!syncer.isRunning());
        syncer.reset();
    }

    // The service stores a confirmed batch a chunk of bills at a time; the
    // test holds its steps, so what reached the device before the answer was
    // pulled while the rest waited to be stored.
    void confirmedBillsReachTheDeviceWhileTheRestAreStored()
    {
        // Two full chunks and 200 bills more need three chunks, so there is a point at which some
        // bills are stored and others still wait.
        constexpr int kBills = 2 * ImportService::kChunkBills + 200;
        withImportService();
        auto* page = host(BasePage::create<ImportPage>());
        pick(page, writeFile(QStringLiteral("a.csv"), csv(kBills)));
        page->state().setPlatform(platform(66, QStringLiteral("Alipay")));
        page->startButton()->click();
        // Reading and storing this many bills can take longer than the default five seconds of the
        // QTRY macros.
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<ImportPreviewPage*>(navigator()->top()), 20000);
        QPointer<ImportPreviewPage> preview(qobject_cast<ImportPreviewPage*>(navigator()->top()));
        const qint64 packId = preview->state().pack()->id;
        const auto imported = [packId] {
            QSqlQuery q(TableAccess::connection().value());
            q.prepare(QStringLiteral("SELECT COUNT(*) FROM user_bill WHERE packid = ?"));
            q.addBindValue(packId);
            return q.exec() && q.next() ? q.value(0).toInt() : -1;
        };
        // Gets one entry for each sync that reports success, holding the number of bills it took
        // in.
        QList<qint64> syncCounts;
        QObject listener;
        EventBus::eventBus().addListener(
            QStringLiteral("bill.on_sync_success"),
            [&syncCounts](const QVariant& v) { syncCounts << v.toList().value(0).toLongLong(); }, &listener);
        DataSyncerV2& syncer = DataSyncerV2::instance();

        // Set before the click, or the first steps could run through before the hold takes effect.
        m_imports->holdSteps(true);
        preview->confirmButton()->click();
        // Steps run one at a time until the service holds some of the bills.
        const auto stored = [this] { return m_bills->bills(kUser).size(); };
        // Each pass waits until the service stands at a held step and then lets one through. The
        // count is read again after the wait, because the step released before may have stored the
        // first chunk in the meantime; releasing another would then go too far. The limit of 20
        // steps ends the loop if no bill is ever stored.
        for (int steps = 0; stored() == 0; ++steps) {
            QVERIFY(steps < 20);
            QVERIFY(QTest::qWaitFor([this] { return m_imports->heldSteps() > 0; }, 20000));
            if (stored() == 0)
                m_imports->allowSteps(1);
        }
        // Once the next step is held the service stands still, so the number read below does not
        // change while the device catches up.
        QVERIFY(QTest::qWaitFor([this] { return m_imports->heldSteps() > 0; }, 20000));
        const qsizetype partway = stored();
        QVERIFY(partway > 0 && partway < kBills);
        // The device must hold exactly the bills stored so far while the confirmation is still
        // unanswered: no success sheet yet, the sync still running and no success event sent.
        QTRY_COMPARE_WITH_TIMEOUT(imported(), int(partway), 20000);
        QCOMPARE(preview->state().pending(), ImportPreviewState::kConfirming);
        QVERIFY(!topSheet<ImportSuccessSheet>(preview));
        QVERIFY(syncer.isRunning());
        QVERIFY(syncCounts.isEmpty());

        m_imports->holdSteps(false);
        QTRY_VERIFY_WITH_TIMEOUT(topSheet<ImportSuccessSheet>(preview), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!syncer.isRunning(), 20000);
        QCOMPARE(imported(), kBills);
        // One synchronisation took every bill once: none pulled twice, none
        // run again after the answer.
        QCOMPARE(syncCounts, QList<qint64>{kBills});
        // Waits for two of the syncer's waiting periods, long enough for a needless second run to
        // show up.
        QTest::qWait(2 * DataSyncerV2::kArrivingWaitMs);
        QVERIFY(!syncer.isRunning());
        QCOMPARE(syncCounts.size(), 1);
        topSheet<ImportSuccessSheet>(preview)->confirmButton()->button()->click();
        QTRY_VERIFY(!preview);
        syncer.reset();
    }

    // The hint names both numbers when fewer bills are shown than found, as with 120 and 50, and
    // only the total when they are equal. With none sent there is no hint. The rows with 1 check
    // the singular for each number separately.
    void previewHint_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("sent");
        QTest::addColumn<QString>("hint");
        QTest::newRow("en part") << "en" << 120 << 50
                                 << QStringLiteral("Found 120 bills in total, showing only 50 bills");
        QTest::newRow("zh part") << "zh" << 120 << 50
                                 << QStringLiteral("共发现120条账单\uFF0C此处仅展示了50条");
        QTest::newRow("en all") << "en" << 80 << 80 << QStringLiteral("Found 80 bills in total");
        QTest::newRow("en one") << "en" << 1 << 1 << QStringLiteral("Found 1 bill in total");
        QTest::newRow("en one of two") << "en" << 2 << 1
                                       << QStringLiteral("Found 2 bills in total, showing only 1 bill");
        QTest::newRow("none sent") << "en" << 80 << 0 << QString();
    }
    void previewHint()
    {
        QFETCH(QString, language);
        QFETCH(int, count);
        QFETCH(int, sent);
        QFETCH(QString, hint);
        S::load(AppLocale(language));
        const ImportPreviewState state(pack(count, sent));
        // The text is taken while the row's language is loaded and compared only after English is
        // back: a failing QCOMPARE returns at once and would leave the other language to the tests
        // that follow.
        const QString shown = state.billListHint().value_or(QString());
        S::load(AppLocale(QStringLiteral("en")));
        QCOMPARE(shown, hint);
    }

    // The spending, transfer and new category counts are 0 here and must get no line. That leaves
    // a heading and three lines, so the list has 4 summary rows, 1 bill heading, 80 bills and 1
    // footer, 86 in all.
    void previewSummaryShowsOnlyCounts()
    {
        ImportPack p = pack(80, 80, 2);
        p.spend_count = 0;
        p.income_count = 80;
        auto* preview = openPreview(p);
        QStringList titles;
        for (const ImportSummaryItem& item : preview->state().summary())
            titles << item.title;
        QCOMPARE(titles, (QStringList{S::import_preview_summary(), S::import_preview_new_asset(),
                                      S::import_preview_bill_count(), S::import_preview_bill_income()}));
        // Summary, bill heading, 80 bills, footer.
        QCOMPARE(preview->list()->rowCount(), 4 + 1 + 80 + 1);
        QTRY_VERIFY(preview->findChild<QLabel*>(QStringLiteral("importBillHint")));
        QCOMPARE(preview->findChild<QLabel*>(QStringLiteral("importBillHint"))->text(),
                 QStringLiteral("Found 80 bills in total"));
        // New accounts are counted as names, the bills as bills.
        const QList<ImportSummaryItem> rows = preview->state().summary();
        QCOMPARE(rows.at(1).value, QStringLiteral("2"));
        QCOMPARE(rows.at(2).value, QStringLiteral("80 bills"));
    }

    // The warning starts above 30 accounts or above 100 categories of one kind. Spending and
    // income are not added up, since 100 of each passes, and accounts are checked first: 31 of
    // them with 200 categories gives the account warning.
    void warningBeforeConfirm_data()
    {
        QTest::addColumn<int>("accounts");
        QTest::addColumn<int>("spend");
        QTest::addColumn<int>("income");
        QTest::addColumn<QString>("warning");
        QTest::newRow("45 accounts") << 45 << 0 << 0 << S::import_alert_too_many_assets();
        QTest::newRow("31 accounts, many categories") << 31 << 200 << 0 << S::import_alert_too_many_assets();
        QTest::newRow("101 income categories") << 10 << 0 << 101 << S::import_alert_too_many_categories();
        QTest::newRow("101 spending categories") << 0 << 101 << 0 << S::import_alert_too_many_categories();
        QTest::newRow("29 accounts, 100 categories") << 29 << 100 << 0 << QString();
        QTest::newRow("exactly 30 and 100") << 30 << 100 << 100 << QString();
    }
    // The scripted answer contains a category, which has to be in the local table once the batch
    // is confirmed.
    void warningBeforeConfirm()
    {
        QFETCH(int, accounts);
        QFETCH(int, spend);
        QFETCH(int, income);
        QFETCH(QString, warning);
        f->api.server.setReply(
            "import", "confirmresult",
            ServerReply::ok(QJsonObject{
                {"cates", QJsonArray{jsonObject("{'id':66,'name':'Tea','type':0,'bookid':-1}")}}}));
        auto* preview = openPreview(pack(3, 3, accounts, spend, income));
        preview->confirmButton()->click();
        if (!warning.isEmpty()) {
            QTRY_VERIFY(topReactDialog(preview));
            QCOMPARE(topReactDialog(preview)->findChild<QLabel*>("dialogMessage")->text(), warning);
            QVERIFY(!topReactDialog(preview)->cancelButton());
            QTest::mouseClick(topReactDialog(preview)->confirmButton(), Qt::LeftButton);
            QTRY_VERIFY(!topReactDialog(preview));
            // Closing the warning sends nothing. The user has to press confirm a second time, and
            // that press must go through without another warning.
            QVERIFY(f->api.server.requestsTo("import/confirmresult").isEmpty());
            preview->confirmButton()->click();
        }
        QTRY_VERIFY(topSheet<ImportSuccessSheet>(preview));
        const QList<ServerRequest> calls = f->api.server.requestsTo("import/confirmresult");
        QCOMPARE(calls.size(), 1);
        // The same action serves both buttons: true confirms the batch, while cancelling sends
        // false.
        QCOMPARE(calls.first().field("v"), QStringLiteral("true"));
        QCOMPARE(calls.first().field("did"), QStringLiteral("5"));
        // Settled: no spinner turning behind the sheet, and no second answer.
        QVERIFY(!preview->confirmButton()->isLoading());
        QVERIFY(!preview->confirmButton()->isEnabled());
        QCOMPARE(preview->state().pending(), ImportPreviewState::kSettled);
        QVERIFY(CategoryDao().findById(66).value().has_value());

        // "Got it" closes the sheet and then the preview.
        QPointer<ImportPreviewPage> alive(preview);
        topSheet<ImportSuccessSheet>(preview)->confirmButton()->button()->click();
        QTRY_VERIFY(!alive);
        QCOMPARE(navigator()->depth(), 1);
    }

    // The sheet is first built with no sync running and then told of one, so it has to follow
    // changes of the state and not just read it once.
    void successSheetFollowsSync()
    {
        AppState state;
        ImportSuccessSheet sheet(state);
        QVERIFY(!sheet.showsSyncing());
        QCOMPARE(sheet.syncRow()->titleLabel()->text(), S::import_success_synced());
        state.setSyncState(SyncState{true, 0});
        QVERIFY(sheet.showsSyncing());
        QCOMPARE(sheet.syncRow()->titleLabel()->text(), S::import_success_syncing());
    }

    // The answer is held back for 200 ms, so the second cancel and the confirm arrive while the
    // first request is open. Both must be ignored: one request, carrying false, and no success
    // sheet.
    void cancelClosesWithoutSheet()
    {
        f->api.server.setReply("import", "confirmresult", ServerReply::ok(QJsonObject()).after(200));
        auto* preview = openPreview(pack(3, 3));
        QPointer<ImportPreviewPage> alive(preview);
        preview->cancelButton()->click();
        QVERIFY(preview->cancelButton()->isLoading());
        preview->cancelButton()->click();
        preview->confirmButton()->click();
        QTRY_VERIFY(!alive);
        QCOMPARE(f->api.server.requestsTo("import/confirmresult").size(), 1);
        QCOMPARE(f->api.server.requestsTo("import/confirmresult").first().field("v"),
                 QStringLiteral("false"));
        QVERIFY(!topSheet<ImportSuccessSheet>(navigator()));
    }

    void failedConfirmFreesTheButtons()
    {
        // Only the sync actions are needed, so that the pull started by the confirmation is
        // answered. The confirmation itself gets a scripted error, 300 ms late, which leaves time
        // for a pull before it fails.
        m_bills = std::make_unique<BillSyncServer>(f->api.server);
        f->api.server.setReply("import", "confirmresult", ServerReply::error(1002, "gone").after(300));
        auto* preview = openPreview(pack(3, 3));
        preview->confirmButton()->click();
        // Waiting for the request first matters: nothing is pending before the click either, so
        // the next check alone could pass before the confirmation has started.
        QTRY_COMPARE(f->api.server.requestsTo("import/confirmresult").size(), 1);
        QTRY_COMPARE(preview->state().pending(), ImportPreviewState::kNone);
        QVERIFY(!preview->confirmButton()->isLoading());
        QCOMPARE(navigator()->top(), preview);
        // The synchronisation that pulled while the confirmation ran ends with it.
        QVERIFY(!f->api.server.requestsTo("syncv2/pull").isEmpty());
        QTRY_VERIFY(!DataSyncerV2::instance().isRunning());
        // Counted once the syncer has stopped; the number must stay the same over two waiting
        // periods, so no pull goes on for a batch that was not confirmed.
        const qsizetype pulls = f->api.server.requestsTo("syncv2/pull").size();
        QTest::qWait(2 * DataSyncerV2::kArrivingWaitMs);
        QCOMPARE(f->api.server.requestsTo("syncv2/pull").size(), pulls);
        DataSyncerV2::instance().reset();
    }

    // Names the dialog that is cancelled; an empty value goes through both.
    void deleteAsksTwiceThenRemovesOnlyThisUsersBills_data()
    {
        QTest::addColumn<QString>("stopAt");
        QTest::newRow("first dialog cancelled") << "first";
        QTest::newRow("code dialog cancelled") << "code";
        QTest::newRow("both confirmed") << "";
    }
    void deleteAsksTwiceThenRemovesOnlyThisUsersBills()
    {
        QFETCH(QString, stopAt);
        QJsonObject stored =
            jsonObject("{'id':5,'name':'Alipay','time':1717200000,'count':2,'info':{'name':'a.csv'}}");
        f->api.server.setReply("import", "packs", ServerReply::ok(QJsonObject{{"list", QJsonArray{stored}}}));
        f->api.server.setReply("import", "deletepack", ServerReply::ok());
        // Three bills around the pack to delete: one of this user in pack 5, one of another user
        // in pack 5 and one of this user in pack 6. Only the first may disappear, so the deletion
        // has to match both user and pack.
        Bill mine = makeBill(1, Bill::kSpend, 3);
        mine.userid = kUser;
        mine.packId = 5;
        Bill other = makeBill(2, Bill::kSpend, 4);
        other.userid = QStringLiteral("3003");
        other.packId = 5;
        Bill unrelated = makeBill(3, Bill::kSpend, 5);
        unrelated.userid = kUser;
        unrelated.packId = 6;
        QVERIFY(BillDao().saveAll({mine, other, unrelated}).ok());
        // Counts the requests to redraw from local data. A completed deletion must send exactly
        // one.
        int refreshes = 0;
        EventBus::eventBus().addListener(QStringLiteral("bill.main_refresh_local"),
                                         [&refreshes](const QVariant&) { ++refreshes; });

        auto* list = host(BasePage::create<ImportList>());
        QTRY_COMPARE(list->state().packs().size(), 1);
        QVERIFY(list->emptyHint()->isHidden());
        QTRY_VERIFY(list->list()->rowWidget(0));
        auto* row = list->list()->rowWidget(0)->findChild<ImportPackItemWidget*>();
        // The name may carry invisible break points for narrow rows.
        QCOMPARE(row->fileLabel()->text().remove(QChar(0x200B)), S::import_pack_file() + S::common_colon() + QStringLiteral("a.csv"));
        row->deleteButton()->click();
        QTRY_VERIFY(topReactDialog(list));
        if (stopAt == "first") {
            QTest::mouseClick(topReactDialog(list)->cancelButton(), Qt::LeftButton);
        } else {
            QTest::mouseClick(topReactDialog(list)->confirmButton(), Qt::LeftButton);
            QTRY_VERIFY(topCodeDialog(list));
            if (stopAt == "code") {
                QTest::mouseClick(topCodeDialog(list)->cancelButton(), Qt::LeftButton);
            } else {
                // Passing the first dialog is not enough: nothing may reach the server until the
                // code has been typed and confirmed.
                QVERIFY(f->api.server.requestsTo("import/deletepack").isEmpty());
                QTest::keyClicks(topCodeDialog(list)->field(), QString::number(kCode));
                QTest::mouseClick(topCodeDialog(list)->confirmButton(), Qt::LeftButton);
            }
        }
        if (!stopAt.isEmpty()) {
            QTRY_VERIFY(!ModalOverlay::topOf(list));
            // Gives a request sent by mistake time to arrive before its absence is checked.
            QTest::qWait(50);
            QVERIFY(f->api.server.requestsTo("import/deletepack").isEmpty());
            QCOMPARE(BillDao().findById(1).value().has_value(), true);
            // The checks below belong to the completed deletion, so a cancelled row ends here,
            // with its bill still in the table.
            return;
        }
        // The scripted pack list still holds the entry, so the row has to go through the deletion
        // itself and not through a new load.
        QTRY_VERIFY(list->state().packs().isEmpty());
        QCOMPARE(f->api.server.requestsTo("import/deletepack").first().field("did"), QStringLiteral("5"));
        QVERIFY(!list->emptyHint()->isHidden());
        QCOMPARE(refreshes, 1);
        QVERIFY(!BillDao().findById(1).value().has_value());
        QVERIFY(BillDao().findById(2).value().has_value());
        QVERIFY(BillDao().findById(3).value().has_value());
        QTRY_VERIFY(!ModalOverlay::topOf(list));
    }

    // The table of link targets is shared by the whole program. It is emptied first so that only
    // the registration made here can open the page, and again at the end so that later tests do
    // not find it.
    void linkRouterOpensThePage()
    {
        GotoPages::reset();
        ImportPage::registerPages();
        auto* list = host(BasePage::create<ImportList>());
        QVERIFY(GotoPages::open(GotoPage::Import, list, {}));
        QTRY_VERIFY(qobject_cast<ImportPage*>(navigator()->top()));
        GotoPages::reset();
    }

    void failedLoadKeepsTheEmptyHint()
    {
        f->api.server.setReply("import", "packs", ServerReply::error(500, "down"));
        auto* list = host(BasePage::create<ImportList>());
        // The request has to be seen first, because the list is not refreshing before the load
        // starts either, and the next check would then pass too early.
        QTRY_COMPARE(f->api.server.requestsTo("import/packs").size(), 1);
        QTRY_VERIFY(!list->refresher()->isRefreshing());
        QVERIFY(!list->emptyHint()->isHidden());
    }
};

// The moc output is included after this line because the Q_OBJECT class is defined in a .cpp file
// and not in a header.
ZV_TEST_MAIN(TestImportScreens)
#include "tst_import_screens.moc"
