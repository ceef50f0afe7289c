/*
 * Drives the bill export from the page's option rows down to the bytes on disk. Most tests store
 * bills through the DAOs, open the page in a host, press its start button and then look at the
 * toast, the result row and the file; others call the bill source, the exporter or the type sheet
 * directly. The save dialog and the file opener only record what they are asked, and the clock is
 * fixed so that suggested names can be compared. Before each test init sets up server, database,
 * account and current book, and cleanup removes the page before the things it works on.
 */
#include "core/event_bus.h"
#include "core/kv.h"
#include "db/asset_dao.h"
#include "db/bill_dao.h"
#include "db/book_dao.h"
#include "db/db_provider.h"
#include "model/filter/book_filter.h"
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "model/user.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "server/category_list_service.h"
#include "support/api_test_fixture.h"
#include "support/bill_builder.h"
#include "support/fake_clock.h"
#include "support/file_bytes.h"
#include "support/local_date_time.h"
#include "support/page_host.h"
#include "support/recording_exported_file_opener.h"
#include "support/recording_save_file_dialog.h"
#include "support/temp_database.h"
#include "support/test_environment.h"
#include "support/test_main.h"
#include "ui/book/choose_book_sheet.h"
#include "ui/export/csv_exporter.h"
#include "ui/export/export_bill_source.h"
#include "ui/export/export_bill_type_sheet.h"
#include "ui/export/export_page.h"
#include "ui/export/export_page_state.h"
#include "ui/goto/goto_pages.h"
#include "ui/image/save_file_dialog.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/option/list_tile_with_long_trailing.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/process_button.h"
#include "ui/namedpages/named_pages.h"

#include <QAbstractButton>
#include <QDir>
#include <QProgressBar>
#include <QLocale>
#include <QLabel>
#include <QTemporaryDir>
#include <QStandardPaths>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTest>

#include <QCoroTask>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

// The signed-in user. Books, bills and saved accounts are stored under this id, and listings are
// made for it.
const QString kUid = QStringLiteral("50005");
constexpr qint64 kBookId = 7;

Book book(qint64 id, const QString& name)
{
    Book b(id, kUid);
    b.name = name;
    b.visible = 1;
    return b;
}

// A synced bill of the signed-in user in the current book. Tests that need a bill to stay out of
// the file change the book or the status.
Bill bill(qint64 id, int type, double money, qint64 time, qint64 bookId = kBookId)
{
    Bill b = makeBill(id, type, money, time);
    b.userid = kUid;
    b.bookId = bookId;
    b.status = Bill::kStatusSynced;
    return b;
}

// Only the id and the name, which is enough for the page's account filter. A test that saves the
// account has to add the user itself.
Asset asset(qint64 id, const QString& name)
{
    Asset a;
    a.assetId = id;
    a.name = name;
    return a;
}

// Gives an empty string when the row or its label is missing, so that a comparison fails with a
// message and does not crash.
QString trailing(const ListTileWithLongTrailing* row)
{
    return row && row->trailingLabel() ? row->trailingLabel()->text() : QString();
}

} // namespace

/// The export page over a real database and the test server: its options,
/// the file it writes and what it tells the user.
class TestExportPage : public QObject
{
    Q_OBJECT

private:
    // The page host is declared after what the page uses, so destruction in reverse order also
    // takes the page first.
    std::unique_ptr<ApiTestFixture> m_api;
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<RecordingSaveFileDialog> m_dialog;
    std::unique_ptr<PageHost> m_host;
    // Has to be empty when a test starts, because progressAndCancel compares the whole list of
    // files in it.
    QString m_folder;

    // Shows the page and waits until its placeholder has given way to the real content. The
    // pointer is good until m_host is reset or given another page.
    ExportPage* open(const QSize& size = {820, 1180})
    {
        auto* page = BasePage::create<ExportPage>();
        m_host = std::make_unique<PageHost>(page, size);
        // On failure the macro does a plain return, which does not compile in a function that
        // returns a pointer, hence the lambda. A failure leaves only the lambda, so the caller
        // still gets the page.
        [&] { QTRY_VERIFY(page->startButton()); }();
        return page;
    }

    // A failed check returns from this helper only. The test is marked as failed but its next
    // lines still run.
    void saveBills(const QList<Bill>& bills) { QVERIFY(BillDao().saveAll(bills).ok()); }

    /// Presses Start Export and waits for the export to end.
    void exportOnce(ExportPage* page)
    {
        QVERIFY(page->startButton());
        page->startButton()->click();
        // This works only because the click sets isExporting before it returns; if it were set
        // later, the wait could end before the export had begun.
        QTRY_VERIFY(!page->state().isExporting());
    }

private Q_SLOTS:
    // English is fixed for the whole class, since some tests compare written words such as
    // "Expense" in the file.
    void initTestCase() { S::load(AppLocale(QStringLiteral("en"))); }

    void init()
    {
        m_api = std::make_unique<ApiTestFixture>();
        QVERIFY(m_api->started);
        m_db = std::make_unique<TempDatabase>(QStringLiteral("export"));
        // The server learns the user and token first; the account manager then logs in below with
        // the same pair.
        m_api->signIn(kUid, QStringLiteral("tok"));
        // The account manager is a singleton that outlives a test, so what an earlier login left
        // is dropped before this one.
        AccountManager::instance().resetForTest();
        User user(kUid);
        user.name = QStringLiteral("Ann");
        QVERIFY(AccountManager::instance().onPreLogin(user, QStringLiteral("tok")));
        // The book is stored before the manager is initialised and switched to it. Its name is A,
        // one backslash, B, which the suggested file name has to turn into "AB".
        QVERIFY(BookDao().insertOrReplace(book(kBookId, QStringLiteral("A\\B"))).ok());
        BookManager::instance().init();
        QVERIFY(BookManager::instance().switchBook(book(kBookId, QStringLiteral("A\\B")), false));
        EventBus::eventBus().clear();
        NamedPages::reset();
        GotoPages::reset();
        m_clock = std::make_unique<FakeClock>();
        // This moment appears in each suggested file name as "2025-12-31_235905".
        m_clock->setNow(localDateTime(2025, 12, 31, 23, 59, 5));
        // With neither a path nor an error set in nextChoice, the dialog acts as if the user had
        // cancelled it.
        m_dialog = std::make_unique<RecordingSaveFileDialog>();
        m_folder = TestEnvironment::newFolder(QStringLiteral("export_out"));
    }

    void cleanup()
    {
        // The page goes first, while the dialog, clock, database and server it may still use are
        // there.
        m_host.reset();
        m_dialog.reset();
        m_clock.reset();
        AccountManager::instance().resetForTest();
        // Initialised again after the logout and before the database is removed, so the manager
        // does not carry this test's book over.
        BookManager::instance().init();
        m_db.reset();
        m_api.reset();
    }

    void theSaveDialogStartsInTheUsersFolders()
    {
        QTemporaryDir home;
        // The old value is put back by the scope guard, which also runs when a check or the skip
        // below leaves the function early.
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        const auto restore = qScopeGuard([&] { qputenv("HOME", oldHome); });
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        // Some platforms do not take these folders from HOME. The test creates folders, so it
        // stops here and leaves the user's real ones alone.
        if (!documents.startsWith(home.path()) || !pictures.startsWith(home.path()))
            QSKIP("the user folders are not under HOME here");
        // Neither folder made yet: the home folder, never the folder the app was started from.
        QCOMPARE(SaveFileDialog::startFolder(QStringLiteral("Zelvik_Household.csv")), home.path());
        QVERIFY(QDir().mkpath(documents) && QDir().mkpath(pictures));
        QCOMPARE(SaveFileDialog::startFolder(QStringLiteral("Zelvik_Household.csv")), documents);
        // The file's extension picks the folder: a table goes to the documents and an image to the
        // pictures. The capitals show that letter case does not matter.
        QCOMPARE(SaveFileDialog::startFolder(QStringLiteral("card.PNG")), pictures);
    }

    void suggestedName_data()
    {
        QTest::addColumn<QString>("ledger");
        QTest::addColumn<QString>("name");
        // A backslash is removed without a trace, unlike the refused characters further down,
        // which each leave an underscore.
        QTest::newRow("backslash dropped") << "A\\B" << "Zelvik_AB_2025-12-31_235905.csv";
        QTest::newRow("plain") << "Home" << "Zelvik_Home_2025-12-31_235905.csv";
        // An empty name also takes its separator with it, so there is one underscore before the
        // date and not two.
        QTest::newRow("no name") << "" << "Zelvik_2025-12-31_235905.csv";
        // The leading dots go and each slash becomes an underscore, so "../x/y" gives "_x_y". The
        // second underscore after Zelvik is the one that was the first slash.
        QTest::newRow("path climbing") << "../x/y" << "Zelvik__x_y_2025-12-31_235905.csv";
        QTest::newRow("only dots") << "..." << "Zelvik_2025-12-31_235905.csv";
        QTest::newRow("refused characters") << "a:b*c?d\"e<f>g|h" << "Zelvik_a_b_c_d_e_f_g_h_2025-12-31_235905.csv";
        QTest::newRow("control characters") << "a\tb\nc" << "Zelvik_a_b_c_2025-12-31_235905.csv";
        QTest::newRow("other characters stay") << "家 & Co. (2)" << "Zelvik_家 & Co. (2)_2025-12-31_235905.csv";
        // The cap counts the ledger's part alone: 70 letters become 64, while the prefix, date and
        // extension are added in full.
        QTest::newRow("capped at 64")
            << QString(70, u'x') << QStringLiteral("Zelvik_") + QString(64, u'x') + "_2025-12-31_235905.csv";
    }

    void suggestedName()
    {
        QFETCH(QString, ledger);
        QFETCH(QString, name);
        QCOMPARE(ExportPageState::suggestedFileName(ledger, localDateTime(2025, 12, 31, 23, 59, 5)), name);
    }

    void capNeverSplitsACharacter()
    {
        // A character outside the basic plane takes two code units across the cap.
        const QString name = QString(63, u'x') + QString::fromUtf8("\xF0\x9F\x98\x80");
        // The name has 63 + 2 = 65 code units, and a cut at 64 would fall between the two halves
        // of the last character. The whole character is left out, so 63 remain.
        const QString part = ExportPageState::safeNamePart(name);
        QCOMPARE(part, QString(63, u'x'));
    }

    // An id of -1 stands for no account. Empty lists in the types and assets columns mean that the
    // filter is not set.
    void keepBill_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<qint64>("assetId");
        QTest::addColumn<qint64>("fromId");
        QTest::addColumn<qint64>("targetId");
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<QList<qint64>>("assets");
        QTest::addColumn<bool>("kept");
        const QList<int> all;
        const QList<qint64> none;
        QTest::newRow("no filters") << 0 << qint64(-1) << qint64(-1) << qint64(-1) << all << none << true;
        QTest::newRow("type chosen") << 1 << qint64(-1) << qint64(-1) << qint64(-1) << QList<int>{0, 1} << none
                                     << true;
        QTest::newRow("type not chosen") << 2 << qint64(-1) << qint64(-1) << qint64(-1) << QList<int>{0, 1}
                                         << none << false;
        // A filter that holds -1 takes all types, so type 21 passes without being listed.
        QTest::newRow("all types") << 21 << qint64(-1) << qint64(-1) << qint64(-1) << QList<int>{-1} << none
                                   << true;
        QTest::newRow("own account") << 0 << qint64(3) << qint64(-1) << qint64(-1) << all << QList<qint64>{3}
                                     << true;
        // The bill has no account of its own, and 3 is only its source. One match among the bill's
        // three account fields is enough.
        QTest::newRow("repayment source only") << 3 << qint64(-1) << qint64(3) << qint64(9) << all
                                               << QList<qint64>{3} << true;
        QTest::newRow("transfer target only") << 2 << qint64(-1) << qint64(9) << qint64(3) << all
                                              << QList<qint64>{3} << true;
        QTest::newRow("other account") << 0 << qint64(9) << qint64(-1) << qint64(-1) << all << QList<qint64>{3}
                                       << false;
        // The account matches but type 3 is not among the chosen types. Both filters have to
        // accept a bill.
        QTest::newRow("both filters") << 3 << qint64(-1) << qint64(3) << qint64(9) << QList<int>{0}
                                      << QList<qint64>{3} << false;
    }

    void keepBill()
    {
        QFETCH(int, type);
        QFETCH(qint64, assetId);
        QFETCH(qint64, fromId);
        QFETCH(qint64, targetId);
        QFETCH(QList<int>, types);
        QFETCH(QList<qint64>, assets);
        QFETCH(bool, kept);
        Bill b = makeBill(1, type, 1);
        b.assetid = assetId;
        b.fromid = fromId;
        b.targetid = targetId;
        std::optional<TypesFilter> filter;
        // No types gives an unset optional, which is the page's state before anything is chosen,
        // and not a filter object with nothing in it.
        if (!types.isEmpty()) {
            filter = TypesFilter();
            for (int t : types)
                filter->add(t);
        }
        QCOMPARE(ExportBillSource::keepBill(b, filter, QSet<qint64>(assets.begin(), assets.end())), kept);
    }

    // Goes through three sets of books on one database: the default book alone, the default beside
    // a current service book, and the default beside a hidden one. The page is closed before the
    // books change, and a new one is opened for each set.
    void ledgerRowOnlyForSeveralLedgers()
    {
        // The local default book alone: nothing to choose.
        QVERIFY(BookDao().deleteById(kBookId).ok());
        QVERIFY(BookManager::instance().switchBook(Book::newDefaultBook(), false));
        ExportPage* page = open();
        QVERIFY(!page->bookRow());
        QCOMPARE(trailing(page->sortRow()), S::sort_time_desc());
        QCOMPARE(trailing(page->dateRow()), S::all());
        QCOMPARE(trailing(page->typeRow()), S::all());
        QCOMPARE(trailing(page->assetRow()), S::all());
        m_host.reset();

        // One book of the service and it current: the default book is the
        // other choice, and its bills are the ones exported once chosen.
        QVERIFY(BookDao().insertOrReplace(book(kBookId, QStringLiteral("A\\B"))).ok());
        QVERIFY(BookManager::instance().switchBook(book(kBookId, QStringLiteral("A\\B")), false));
        // One bill in each book, so that the single row in the file tells which book was exported.
        saveBills({bill(1, Bill::kSpend, 100, localDateTime(2025, 3, 1, 9).toSecsSinceEpoch()),
                   bill(2, Bill::kSpend, 7, localDateTime(2025, 3, 2, 9).toSecsSinceEpoch(), Book::kDefaultBookId)});
        page = open();
        QVERIFY(page->bookRow());
        QCOMPARE(trailing(page->bookRow()), QStringLiteral("A\\B"));
        page->chooseBook();
        ChooseBookSheet* sheet = nullptr;
        // The sheet appears some time after chooseBook returns, so the search is repeated until it
        // finds one. Its rows are waited for separately.
        QTRY_VERIFY((sheet = m_host->widget.findChild<ChooseBookSheet*>()) != nullptr);
        QTRY_COMPARE(sheet->itemCount(), 2);
        QCOMPARE(sheet->items().first().bookid, Book::kDefaultBookId);
        QTRY_VERIFY(sheet->rowAt(0));
        QTest::mouseClick(sheet->rowAt(0), Qt::LeftButton);
        QCOMPARE(page->state().book().bookid, Book::kDefaultBookId);
        QTRY_COMPARE(trailing(page->bookRow()), S::book_default_name());
        const QString path = QDir(m_folder).filePath(QStringLiteral("default.csv"));
        m_dialog->nextChoice.path = path;
        exportOnce(page);
        // Dropping three bytes removes the byte order mark. Two lines are the header and one bill,
        // as the file has no line end after its last row; "zv2" is the id of the default book's
        // bill.
        const QList<QByteArray> lines = fileBytes(path).mid(3).split('\n');
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.at(1).startsWith("zv2,"), lines.at(1).constData());
        m_host.reset();

        // Hidden ledgers count too.
        QVERIFY(BookDao().deleteById(kBookId).ok());
        QVERIFY(BookManager::instance().switchBook(Book::newDefaultBook(), false));
        Book hidden = book(8, QStringLiteral("Old"));
        // Hidden is the only difference from the earlier service book. The page still has to offer
        // a choice, or this book's bills could not be exported.
        hidden.visible = 0;
        QVERIFY(BookDao().insertOrReplace(hidden).ok());
        page = open();
        QVERIFY(page->bookRow());
        QCOMPARE(trailing(page->bookRow()), S::book_default_name());
        page->state().setBook(hidden);
        QCOMPARE(trailing(page->bookRow()), QStringLiteral("Old"));
    }

    // Builds the page without open(), which would wait until the state checked here has passed.
    void placeholderUntilStartUp()
    {
        auto* page = BasePage::create<ExportPage>();
        m_host = std::make_unique<PageHost>(page, QSize(820, 1180));
        QVERIFY(page->lazyPage());
        QVERIFY(!page->startButton());
        QTRY_VERIFY(page->startButton());
        QVERIFY(!page->lazyPage());
    }

    void exportWritesTheFileAndShowsTheResult()
    {
        saveBills({bill(1, Bill::kSpend, 100, localDateTime(2025, 3, 1, 9).toSecsSinceEpoch()),
                   bill(2, Bill::kIncome, 0.1, localDateTime(2025, 3, 2, 9).toSecsSinceEpoch()),
                   bill(3, Bill::kSpend, 5, localDateTime(2025, 3, 3, 9).toSecsSinceEpoch(), 99)});
        // Saved in the current book with a date inside the range, so its status is the only reason
        // it may be left out.
        Bill deleted = bill(4, Bill::kSpend, 7, localDateTime(2025, 3, 4, 9).toSecsSinceEpoch());
        deleted.status = Bill::kStatusDeleted;
        saveBills({deleted});
        const QString path = QDir(m_folder).filePath(QStringLiteral("out.csv"));
        m_dialog->nextChoice.path = path;
        // Must be alive when the view button is pressed, so that the request to open the file is
        // recorded here.
        RecordingExportedFileOpener opener;
        ExportPage* page = open();
        exportOnce(page);

        QCOMPARE(m_dialog->suggestedNames, QStringList{QStringLiteral("Zelvik_AB_2025-12-31_235905.csv")});
        QCOMPARE(m_api->toasts.texts().last(), S::export_finished());
        const QByteArray bytes = fileBytes(path);
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QList<QByteArray> lines = bytes.mid(3).split('\n');
        // The header and two bills. Bill 3 is in book 99 and bill 4 is deleted.
        QCOMPARE(lines.size(), 3);
        // Newest first; another ledger's and deleted bills stay out.
        QVERIFY2(lines.at(1).startsWith("zv2,2025-03-02 09:00:00,"), lines.at(1).constData());
        QVERIFY2(lines.at(2).startsWith("zv1,2025-03-01 09:00:00,"), lines.at(2).constData());
        QVERIFY(lines.at(2).contains(",100.0,"));
        QVERIFY(lines.at(2).contains(",Ann,"));

        QVERIFY(!page->startButton());
        QVERIFY(page->resultRow());
        QCOMPARE(page->resultTitle()->text(), S::export_result() + " (2" + S::common_tiao() + ")");
        // The label's text carries zero-width spaces, which must be removed before it can be
        // compared with the real path.
        QVERIFY(page->resultPathLabel()->text().remove(QChar(0x200B)).endsWith(path));
        page->viewButton()->click();
        QCOMPARE(opener.opened, QStringList{path});

        // Any option change drops the result and brings the button back.
        page->sortRow()->tap();
        QVERIFY(page->startButton());
        QVERIFY(!page->resultRow());
        QCOMPARE(trailing(page->sortRow()), S::sort_time_asc());
        // Exports to the same path again. The single byte order mark counted below shows that the
        // new file replaced the old one and was not appended to it.
        exportOnce(page);
        const QList<QByteArray> ascending = fileBytes(path).mid(3).split('\n');
        QVERIFY(ascending.at(1).startsWith("zv1,"));
        QCOMPARE(fileBytes(path).count("\xEF\xBB\xBF"), 1);
    }

    // The same end state is expected from three causes: a dialog closed without a path, a dialog
    // that reports an error, and a path that cannot be written.
    void failuresShowNoResult_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("cancelled dialog") << 0;
        QTest::newRow("dialog error") << 1;
        QTest::newRow("write error") << 2;
    }

    void failuresShowNoResult()
    {
        QFETCH(int, kind);
        // Months enough that the months after the first are being read
        // ahead while the dialog is open.
        saveBills({bill(1, Bill::kSpend, 10, localDateTime(2025, 3, 1, 9).toSecsSinceEpoch()),
                   bill(2, Bill::kSpend, 20, localDateTime(2025, 5, 1, 9).toSecsSinceEpoch()),
                   bill(3, Bill::kSpend, 30, localDateTime(2025, 8, 1, 9).toSecsSinceEpoch())});
        if (kind == 1)
            m_dialog->nextChoice.error = QStringLiteral("no dialog");
        // The folder "missing" is never created, so the dialog succeeds and the failure comes from
        // opening the file.
        if (kind == 2)
            m_dialog->nextChoice.path = QDir(m_folder).filePath(QStringLiteral("missing/out.csv"));
        ExportPage* page = open();
        exportOnce(page);
        // In all three cases the dialog was asked once. Afterwards the page must be ready for
        // another try, with a start button that is not loading and no result path kept.
        QCOMPARE(m_dialog->suggestedNames.size(), 1);
        QCOMPARE(m_api->toasts.texts().last(), S::export_failed());
        QVERIFY(!page->resultRow());
        QVERIFY(page->startButton());
        QVERIFY(!page->startButton()->isLoading());
        QVERIFY(!page->state().resultPath());
    }

    // The book holds a spending bill but the filter takes only income. The empty result has to be
    // noticed before the dialog, so that the user is not asked to name a file that will not be
    // written.
    void noBillsAsksForNoFile()
    {
        saveBills({bill(1, Bill::kSpend, 10, localDateTime(2025, 3, 1, 9).toSecsSinceEpoch())});
        ExportPage* page = open();
        page->state().setTypesFilter([] {
            TypesFilter f;
            f.add(Bill::kIncome);
            return f;
        }());
        QCOMPARE(trailing(page->typeRow()), Bill::getBillTitle(Bill::kIncome, nullptr, -1, false));
        exportOnce(page);
        QCOMPARE(m_api->toasts.texts().last(), S::common_no_data());
        QVERIFY(m_dialog->suggestedNames.isEmpty());
        QVERIFY(!page->resultRow());
    }

    void chosenAccountsKeepTheirBills()
    {
        Bill repay = bill(1, Bill::kCreditRepay, 300, localDateTime(2025, 3, 1, 9).toSecsSinceEpoch());
        // Account 3 is the source of the repayment and the target of the transfer, and the
        // spending does not touch it. Filtering on 3 gives bills 3 and 1, newest first.
        repay.fromid = 3;
        repay.targetid = 9;
        Bill other = bill(2, Bill::kSpend, 10, localDateTime(2025, 3, 2, 9).toSecsSinceEpoch());
        other.assetid = 9;
        Bill transfer = bill(3, Bill::kTransfer, 20, localDateTime(2025, 3, 3, 9).toSecsSinceEpoch());
        transfer.fromid = 8;
        transfer.targetid = 3;
        saveBills({repay, other, transfer});
        ExportPage* page = open();
        page->state().setAssets({asset(3, QStringLiteral("Bank"))});
        QCOMPARE(trailing(page->assetRow()), QStringLiteral("Bank"));
        const DbResult<QList<Bill>> listed = page->state().listBills();
        QVERIFY(listed.ok());
        QCOMPARE(idsOf(listed.value()), (QList<qint64>{3, 1}));
        // One chosen account is shown by its name, several as a count, and an empty choice returns
        // the row to "All".
        page->state().setAssets({asset(3, QStringLiteral("Bank")), asset(9, QStringLiteral("Card"))});
        QCOMPARE(trailing(page->assetRow()), S::asset_title_short() + " (2)");
        page->state().setAssets({});
        QCOMPARE(trailing(page->assetRow()), S::all());
    }

    // Checks which of a bill's three account ids ends up in which of the two account columns.
    // Account 3 is Bank and 9 is Card.
    void accountColumnsNameTheBillsAccounts_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<qint64>>("ids"); // assetid, fromid, targetid
        QTest::addColumn<QString>("fromText");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        const QList<qint64> none{-1, -1, -1};
        QTest::newRow("spending recorded in the app")
            << Bill::kSpend << QList<qint64>{3, -1, -1} << QString() << "Bank"
            << "";
        QTest::newRow("income recorded in the app")
            << Bill::kIncome << QList<qint64>{9, -1, -1} << QString() << "Card"
            << "";
        QTest::newRow("transfer") << Bill::kTransfer << QList<qint64>{-1, 3, 9} << QString() << "Bank"
                                  << "Card";
        QTest::newRow("credit card repayment")
            << Bill::kCreditRepay << QList<qint64>{-1, 3, 9} << QString() << "Bank"
            << "Card";
        // The money leaves fromid and the loan is in assetid, so the columns take fromid first and
        // then assetid.
        QTest::newRow("lending: paid from the account into the loan")
            << Bill::kDebtLend << QList<qint64>{9, 3, -1} << QString() << "Bank"
            << "Card";
        // The reverse of lending: the debt in assetid comes first and the account that receives
        // the money, targetid, second.
        QTest::newRow("borrowing: from the debt into the account")
            << Bill::kDebtBorrow << QList<qint64>{9, -1, 3} << QString() << "Card"
            << "Bank";
        // The bill has both a text of its own and the id of a stored account. The text wins, so
        // "Alipay" is written and not "Bank".
        QTest::newRow("imported text is kept")
            << Bill::kSpend << QList<qint64>{3, -1, -1} << QStringLiteral("Alipay") << "Alipay"
            << "";
        // No account 77 is stored, and the export leaves the cell empty and does not fail.
        QTest::newRow("an account no longer stored")
            << Bill::kSpend << QList<qint64>{77, -1, -1} << QString() << ""
            << "";
        QTest::newRow("no account") << Bill::kSpend << none << QString() << ""
                                    << "";
    }

    void accountColumnsNameTheBillsAccounts()
    {
        QFETCH(int, type);
        QFETCH(QList<qint64>, ids);
        QFETCH(QString, fromText);
        QFETCH(QString, first);
        QFETCH(QString, second);
        for (const Asset& a : {asset(3, QStringLiteral("Bank")), asset(9, QStringLiteral("Card"))}) {
            // The loop's accounts are const, so a copy takes the user that asset() leaves out.
            Asset stored = a;
            stored.userid = kUid;
            stored.icon = QString();
            const DbResult<bool> saved = AssetDao().insertOrReplace(stored);
            QVERIFY2(saved.ok(), qPrintable(saved.error()));
        }
        Bill b = bill(1, type, 25, localDateTime(2025, 3, 1, 9).toSecsSinceEpoch());
        b.assetid = ids.at(0);
        b.fromid = ids.at(1);
        b.targetid = ids.at(2);
        if (!fromText.isEmpty())
            b.fromact = fromText;
        saveBills({b});
        const QString path = QDir(m_folder).filePath(QStringLiteral("accounts.csv"));
        m_dialog->nextChoice.path = path;
        ExportPage* page = open();
        exportOnce(page);
        const QList<QByteArray> lines = fileBytes(path).mid(3).split('\n');
        QCOMPARE(lines.size(), 2);
        // Splitting at bare commas is enough because no value in this row needs quoting. The count
        // is checked before cells 7 and 8 are read.
        const QList<QByteArray> cells = lines.at(1).trimmed().split(',');
        QCOMPARE(cells.size(), 17);
        QCOMPARE(QString::fromUtf8(cells.at(7)), first);
        QCOMPARE(QString::fromUtf8(cells.at(8)), second);
    }

    // The bill knows its category only by the id 311, and this test saves no category in the
    // database. The names can reach the file only if the export asks the service for the
    // categories before it writes.
    void categoryNamesAreRefreshedFirst()
    {
        CategoryListService service(m_api->server);
        service.setBook(kUid, kBookId,
                        {CategoryListService::category(31, QStringLiteral("Travel"), 0, kBookId,
                                                       {CategoryListService::subCategory(311, QStringLiteral("Train"),
                                                                                         0, kBookId, 31)})});
        Bill b = bill(1, Bill::kSpend, 10, localDateTime(2025, 3, 1, 9).toSecsSinceEpoch());
        b.cateid = 311;
        saveBills({b});
        const QString path = QDir(m_folder).filePath(QStringLiteral("categories.csv"));
        m_dialog->nextChoice.path = path;
        ExportPage* page = open();
        exportOnce(page);
        QVERIFY2(fileBytes(path).contains(",Travel,Train,Expense,10.0,"), fileBytes(path).constData());
    }

    void typeSheet()
    {
        // Two levels are needed: the outer optional tells whether the sheet handed anything over,
        // the inner one whether that was a filter or no choice at all.
        std::optional<std::optional<TypesFilter>> handed;
        auto* sheet = BasePage::create<ExportBillTypeSheet>(
            S::export_bill_type(), std::nullopt, [&](const std::optional<TypesFilter>& t) { handed = t; });
        m_host = std::make_unique<PageHost>(sheet, QSize(400, 860));
        QCOMPARE(sheet->itemCount(), 8);
        QCOMPARE(ExportBillTypeSheet::types(), (QList<int>{-1, 0, 1, 5, 2, 3, 20, 21}));
        sheet->confirm();
        QVERIFY(handed && !*handed);

        handed.reset();
        sheet->tapType(Bill::kSpend);
        sheet->tapType(Bill::kIncome);
        // A second tap on a chosen type must not take it away: after these three taps spending is
        // still chosen, and the filter holds it once.
        sheet->tapType(Bill::kSpend);
        QVERIFY(!handed);
        QVERIFY(sheet->isChosen(Bill::kSpend));
        QVERIFY(sheet->isChosen(Bill::kIncome));
        QVERIFY(!sheet->isChosen(TypesFilter::kAll));
        sheet->confirm();
        QVERIFY(handed && *handed);
        QCOMPARE((*handed)->types(), (QList<int>{0, 1}));

        handed.reset();
        // Choosing "All" hands the result over at once, without confirm, and as a filter holding
        // -1. Confirming an untouched sheet hands over no filter instead.
        sheet->tapType(TypesFilter::kAll);
        QVERIFY(handed && *handed && (*handed)->isAll());
        QCOMPARE((*handed)->types(), QList<int>{-1});
    }

    void typeRowNamesTheChosenTypes()
    {
        ExportPage* page = open();
        page->chooseTypes();
        ExportBillTypeSheet* sheet = nullptr;
        QTRY_VERIFY((sheet = m_host->widget.findChild<ExportBillTypeSheet*>()) != nullptr);
        sheet->tapType(Bill::kSpend);
        sheet->tapType(Bill::kIncome);
        sheet->confirm();
        QCOMPARE(trailing(page->typeRow()), Bill::getBillTitle(Bill::kSpend, nullptr, -1, false) + ", " + Bill::getBillTitle(Bill::kIncome, nullptr, -1, false));

        page->chooseTypes();
        QTRY_VERIFY((sheet = m_host->widget.findChild<ExportBillTypeSheet*>()) != nullptr);
        // The sheet starts from the page's choice and "All" closes it at once.
        QVERIFY(sheet->isChosen(Bill::kIncome));
        sheet->tapType(TypesFilter::kAll);
        QCOMPARE(trailing(page->typeRow()), S::all());
    }

    void linkOpensThePushedPage()
    {
        // init has emptied the table of pages, so the export page has to be registered again
        // before it can be opened by its name.
        ExportPage::registerPages();
        auto* root = new QWidget;
        m_host = std::make_unique<PageHost>(root, QSize(820, 1180));
        QVERIFY(GotoPages::open(GotoPage::Export, root, {}));
        QTRY_VERIFY(m_host->widget.findChild<ExportPage*>());
    }

    void monthByMonthEqualsOneReading_data()
    {
        QTest::addColumn<bool>("timeDesc");
        QTest::addColumn<bool>("range");
        // 0: ids in time order; 1: ids against it, so the table stores the
        // rows in another order than the file's; 2: a row that only the
        // general reading takes (a fractional creation time).
        QTest::addColumn<int>("rows");
        QTest::newRow("newest first, all time") << true << false << 0;
        QTest::newRow("oldest first, all time") << false << false << 0;
        QTest::newRow("newest first, range cutting months") << true << true << 0;
        QTest::newRow("oldest first, range cutting months") << false << true << 0;
        QTest::newRow("newest first, all time, ids against the time") << true << false << 1;
        QTest::newRow("oldest first, range cutting months, ids against the time") << false << true << 1;
        QTest::newRow("newest first, all time, a row for the general reading") << true << false << 2;
        QTest::newRow("oldest first, range cutting months, a row for the general reading")
            << false << true << 2;
    }

    // Exports through the source that reads in steps, then builds the same CSV from one listing of
    // the whole range, and requires equal bytes. A bill lost, repeated or reordered at a month's
    // edge shows up as a difference.
    void monthByMonthEqualsOneReading()
    {
        QFETCH(bool, timeDesc);
        QFETCH(bool, range);
        QFETCH(int, rows);
        // Month edges to the second, a pack of bills at one time, a gap of
        // empty months and a year change.
        const qint64 endOfJan = localDateTime(2025, 2, 1, 0).toSecsSinceEpoch() - 1;
        // Bills 1 and 2 stand one second apart on either side of a month's start, and so do 5 and
        // 6. Nothing falls between 1 February and 15 June, so the steps also meet months without
        // bills.
        QList<Bill> bills{
            bill(1, Bill::kSpend, 1, localDateTime(2024, 11, 30, 23, 59, 59).toSecsSinceEpoch()),
            bill(2, Bill::kSpend, 2, localDateTime(2024, 12, 1, 0).toSecsSinceEpoch()),
            bill(3, Bill::kIncome, 3, localDateTime(2025, 1, 1, 0).toSecsSinceEpoch()),
            bill(4, Bill::kSpend, 4, endOfJan),
            bill(5, Bill::kSpend, 5, endOfJan),
            bill(6, Bill::kSpend, 6, endOfJan + 1),
            bill(7, Bill::kSpend, 7, localDateTime(2025, 6, 15, 12).toSecsSinceEpoch())};
        // Bills 4 and 5 now share both time and pack, which leaves the id alone to decide their
        // order.
        bills[3].packId = 9;
        bills[4].packId = 9;
        // Replaces each id by 8 minus itself: bill 1 becomes 7 and bill 7 becomes 1, while the
        // pack's two become 4 and 3.
        if (rows == 1) {
            // Within January too: the pack's two bills and the one after them.
            for (Bill& b : bills)
                b.id = 8 - b.id;
        }
        // Rows whose texts come from outside the bill (the signed-in user's
        // name, the base currency, the image host), made on the read-ahead's
        // threads as on this one: another member's bill, a foreign amount,
        // pictures, a remark to be quoted.
        bills[1].userid = QStringLiteral("60006");
        CurrencyExtra foreign;
        foreign.srcSymbol = QStringLiteral("USD");
        bills[2].extra = BillExtra();
        bills[2].extra->curr = foreign;
        bills[5].images = QStringList{QStringLiteral("a1"), QStringLiteral("b2_hg")};
        bills[6].remark = QStringLiteral("tea, \"green\"");
        saveBills(bills);
        if (rows == 2) {
            // Changed in the table after saving. The row is one of the pack's two at the end of
            // January, which the cut range keeps as well, so both data rows with this setting read
            // it.
            QSqlQuery q(DBProvider::db().database().value());
            QVERIFY(q.exec(
                QStringLiteral("UPDATE user_bill SET createtime=1700000000.7 WHERE id=%1").arg(bills[4].id)));
        }
        ExportPage* page = open();
        if (!timeDesc)
            page->state().flipSort();
        if (range) {
            // Starts in the middle of December and ends in the middle of June, so the first and
            // the last month are read only in part.
            DateFilter part;
            part.setTimeRangeFilter(localDateTime(2024, 12, 15, 0), localDateTime(2025, 6, 10, 0));
            page->state().setDateFilter(part);
        }

        BillTimeListOptions options;
        options.loadParentCategory = true;
        // The second value of each pair means ascending. Time alone does not settle the order of
        // bills made at the same second, so the pack and then the id follow in the same direction.
        options.order = {{QStringLiteral("time"), !timeDesc},
                         {QStringLiteral("packid"), !timeDesc},
                         {QStringLiteral("id"), !timeDesc}};
        const DbResult<QList<Bill>> whole = BillDao().listByTime(
            kUid, BookFilter(page->state().book()), page->state().dateFilter(), std::nullopt, options);
        QVERIFY(whole.ok());
        // The range drops the November bill, the one of 1 December and the one of 15 June, which
        // leaves four of the seven.
        QCOMPARE(whole.value().size(), range ? 4 : 7);

        ExportBillSource source = page->state().billSource();
        // The source is planned before its steps are counted or it is handed to the exporter. With
        // a single step the comparison below would show nothing about joining months.
        QVERIFY(source.plan().ok());
        QVERIFY(source.stepCount() > 1);
        const QString path = QDir(m_folder).filePath(QStringLiteral("months.csv"));
        CsvExporter streamed(path);
        // Stays alive until the export has ended; ownerGoneLeavesTheFileAsItWas covers an owner
        // that does not.
        QObject owner;
        const ExportOutcome outcome =
            QCoro::waitFor(streamed.startExport(source, QPointer<const QObject>(&owner)));
        QVERIFY2(outcome.ok, qPrintable(outcome.error));
        QCOMPARE(source.billsRead(), whole.value().size());
        QCOMPARE(fileBytes(path), QByteArray("\xEF\xBB\xBF") + CsvExporter(path).buildCsv(whole.value()));
    }

    void progressAndCancel_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("existing");
        QTest::newRow("to the end") << false << false;
        QTest::newRow("cancelled, no file before") << true << false;
        QTest::newRow("cancelled over an older file") << true << true;
    }

    // Watches the progress signal during a real export. The cancelling rows press the button from
    // inside that signal, which fixes the point at which the export is stopped.
    void progressAndCancel()
    {
        QFETCH(bool, cancel);
        QFETCH(bool, existing);
        // Two years of months, five bills each: months are read ahead.
        QList<Bill> bills;
        for (int month = 0; month < 24; ++month) {
            for (int i = 0; i < 5; ++i) {
                // With at most five bills a month the ids do not collide: the first month has 1 to
                // 5, the second 11 to 15 and the last 231 to 235.
                const qint64 id = month * 10 + i + 1;
                bills << bill(id, Bill::kSpend, double(id),
                              localDateTime(2023 + month / 12, month % 12 + 1, i + 1, 9).toSecsSinceEpoch());
            }
        }
        saveBills(bills);
        const QString path = QDir(m_folder).filePath(QStringLiteral("progress.csv"));
        if (existing) {
            // The file object closes at the end of this block, so the old content is on disk
            // before the export starts.
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        m_dialog->nextChoice.path = path;
        ExportPage* page = open();
        QList<qint64> seen;
        QList<qint64> bounds;
        connect(&page->state(), &ExportPageState::progressChanged, page, [&] {
            // The signal also comes at times when nothing is being written, and those must not
            // enter the lists.
            if (!page->state().isWriting())
                return;
            seen << page->state().billsWritten();
            bounds << page->state().billsBound();
            QVERIFY(page->progressBox() && page->progressBox()->isVisible());
            QCOMPARE(page->progressBar()->value(), int(seen.last()));
            // The total reads 120, for 24 months of five bills, from the first report on, and not
            // only once the bills have been read.
            QCOMPARE(page->progressText()->text(),
                     S::export_progress().arg(QLocale().toString(seen.last()), QLocale().toString(120)));
            // The report of 0 is let through, so the cancel comes after the first month has been
            // written and the exporter already has output to discard.
            if (cancel && seen.last() > 0)
                page->cancelButton()->click();
        });
        exportOnce(page);

        QVERIFY(seen.size() >= 2);
        QCOMPARE(seen.first(), 0);
        QVERIFY(std::is_sorted(seen.begin(), seen.end()));
        QCOMPARE(bounds.last(), 120);
        QVERIFY(!page->progressBox() || !page->progressBox()->isVisible());
        if (!cancel) {
            QCOMPARE(seen.last(), 120);
            QCOMPARE(m_api->toasts.texts().last(), S::export_finished());
            // The header and 120 bills make 121 lines, with 120 line ends between them and none
            // after the last.
            QCOMPARE(fileBytes(path).count('\n'), 120);
            QVERIFY(page->resultRow());
            return;
        }
        // Five is the first month written. No later month may be reported after the cancel.
        QCOMPARE(seen.last(), 5);
        QCOMPARE(m_api->toasts.texts().last(), S::export_cancelled());
        QVERIFY(!page->resultRow());
        QVERIFY(page->startButton() && !page->startButton()->isLoading());
        // Nothing half-written stays behind, and an older file is untouched.
        const QStringList left = QDir(m_folder).entryList(QDir::Files | QDir::Hidden);
        // Hidden files are listed as well, so a temporary file left beside the target would be
        // found too.
        QCOMPARE(left, existing ? QStringList{QStringLiteral("progress.csv")} : QStringList());
        if (existing)
            QCOMPARE(fileBytes(path), QByteArray("old"));
    }

    void ownerGoneLeavesTheFileAsItWas()
    {
        // Two bills in different months, so that a step is still to come when the owner goes after
        // the first.
        saveBills({bill(1, Bill::kSpend, 10, localDateTime(2025, 3, 1, 9).toSecsSinceEpoch()),
                   bill(2, Bill::kSpend, 20, localDateTime(2025, 5, 1, 9).toSecsSinceEpoch())});
        const QString path = QDir(m_folder).filePath(QStringLiteral("kept.csv"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        // Closed so that the old content is on disk before the export begins.
        old.close();
        ExportPage* page = open();
        ExportBillSource source = page->state().billSource();
        QVERIFY(source.plan().ok());
        // Held by a pointer so that the progress callback can destroy it in the middle of the
        // export. The exporter gets a QPointer, which becomes null at that moment.
        auto owner = std::make_unique<QObject>();
        CsvExporter exporter(path);
        // The owner goes once the first month is written: whether the next
        // month was read already or is still awaited, nothing may be kept.
        QCoro::Task<ExportOutcome> task = exporter.startExport(source, QPointer<const QObject>(owner.get()),
                                                               [&owner](qint64) { owner.reset(); });
        // The source, the exporter and the owner pointer are locals declared before the task, so
        // they outlive it.
        const ExportOutcome outcome = QCoro::waitFor(std::move(task));
        // Shows that the callback did run; otherwise the failure below could have had another
        // cause.
        QVERIFY(!owner);
        QVERIFY(!outcome.ok);
        QCOMPARE(fileBytes(path), QByteArray("old"));
    }

    void leavingThePageWritesNothing()
    {
        saveBills({bill(1, Bill::kSpend, 10, localDateTime(2025, 3, 1, 9).toSecsSinceEpoch())});
        const QString path = QDir(m_folder).filePath(QStringLiteral("left.csv"));
        // A path is ready, so if the export did go on to the dialog it would write a file and the
        // last check would notice.
        m_dialog->nextChoice.path = path;
        // The category refresh never answers while the page goes away.
        m_api->server.setReply(QStringLiteral("category"), QStringLiteral("listv2"),
                               ServerReply::ok().stalling(ServerReply::Stall::AfterHeaders));
        ExportPage* page = open();
        page->startButton()->click();
        // The click alone puts the page in its exporting state, and the stalled reply keeps it
        // there when the page is destroyed.
        QVERIFY(page->state().isExporting());
        QVERIFY(page->startButton()->isLoading());
        m_host.reset();
        // Gives the event loop time to run whatever the abandoned export may still have pending,
        // before checking that no dialog was asked for.
        QTest::qWait(50);
        QVERIFY(m_dialog->suggestedNames.isEmpty());
        QVERIFY(!QFile::exists(path));
    }
};

ZV_TEST_MAIN(TestExportPage)
#include "tst_export_page.moc"
