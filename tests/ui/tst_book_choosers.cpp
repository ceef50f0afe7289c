// The book, book-type and cover choosers over a real database file and the
// test server's book store: selection rules, the row texts and what the
// catalogues keep.
#include "core/core_hooks.h"
#include "core/event_bus.h"
#include "core/kv.h"
#include "db/book_dao.h"
#include "db/book_type_dao.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "server/book_service.h"
#include "support/api_test_fixture.h"
#include "support/fake_clock.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "ui/book/book_item_for_choose_widget.h"
#include "ui/book/book_list_presenter_impl.h"
#include "ui/book/choose_book_cover_sheet.h"
#include "ui/book/choose_book_sheet.h"
#include "ui/book/type/choose_book_type_sheet.h"

#include <QtTest>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

const QString kUser = QStringLiteral("u-choose");
const QString kToken = QStringLiteral("tok-choose");
// Start of the fake clock. The tests also write it as the refresh stamp, which makes a stored list
// exactly zero milliseconds old.
const qint64 kNow = 1'750'000'000'000;

// Builds an unsaved book of kUser. Its name and createtime follow the id, so book 3 is "B3" with
// createtime 3, and no two books of a test tie on either. The defaults describe a shown book with
// a single member.
Book bookOf(qint64 id, int visible = 1, int members = 1)
{
    Book b(id, kUser);
    b.name = QStringLiteral("B%1").arg(id);
    b.visible = visible;
    b.membercount = members;
    b.cover = QStringLiteral("-");
    b.createtime = id;
    return b;
}

// One entry of the kind list in the JSON form that setTypes takes, holding just the number and the
// name.
QJsonObject typeOf(int type, const QString& name)
{
    return QJsonObject{{QStringLiteral("type"), type}, {QStringLiteral("name"), name}};
}

} // namespace

// Qt Test runs init and cleanup around each test function and, for the data-driven ones, around
// each row. Rows therefore share no database, server or clock, and a stamp saved for one row must
// be saved again for the next.
class TestBookChoosers : public QObject
{
    Q_OBJECT

private:
    // m_books is built on the server inside m_fixture, so the fixture has to be created first and
    // released after it.
    std::unique_ptr<ApiTestFixture> m_fixture;
    std::unique_ptr<BookService> m_books;
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<FakeClock> m_clock;

    /// A shown sheet with the books -1, 2 and 3 in the table and fresh stamps.
    std::unique_ptr<ChooseBookSheet> openBooks(ChooseBookSheet::Options options)
    {
        // The rows are written before the sheet exists, so its first read of the table already
        // finds them.
        BookDao dao;
        for (const Book& b : {bookOf(-1), bookOf(2), bookOf(3)})
            [&] { QVERIFY(dao.insertOrReplace(b).ok()); }();
        // A stamp equal to the clock's present time keeps the chooser on the table. Without it the
        // sheet would ask the test server, whose store holds none of these books.
        KV::saveUserInt(BookListPresenterImpl::refreshKey(1), kNow);
        std::unique_ptr<ChooseBookSheet> sheet(BasePage::create<ChooseBookSheet>(std::move(options)));
        sheet->resize(400, 500);
        sheet->show();
        // The QVERIFY and QTRY macros leave a function with a plain return, which does not compile
        // in a function that returns a value, hence the void lambdas. A failure leaves just the
        // lambda: the test is marked as failed, but the helper runs on and still returns the
        // sheet.
        [&] { QTRY_COMPARE(sheet->itemCount(), 3); }();
        return sheet;
    }

private Q_SLOTS:
    void init()
    {
        EventBus::eventBus().clear();
        m_fixture = std::make_unique<ApiTestFixture>();
        QVERIFY(m_fixture->started);
        m_books = std::make_unique<BookService>(m_fixture->server);
        m_db = std::make_unique<TempDatabase>(QStringLiteral("choosers"));
        m_clock = std::make_unique<FakeClock>(kNow);
        // The account left by an earlier test goes first, then the server learns the user and
        // token, and then the same pair is logged in on the client side. The two must match for
        // requests to be accepted.
        AccountManager::instance().resetForTest();
        m_fixture->signIn(kUser, kToken);
        QVERIFY(AccountManager::instance().onPreLogin(User(kUser), kToken));
        CoreHooks::userId = [] { return kUser; };
        BookManager::instance().init();
    }
    void cleanup()
    {
        EventBus::eventBus().clear();
        AccountManager::instance().resetForTest();
        BookManager::instance().init();
        // Released in the reverse order of init, so the service is gone before the server it was
        // built on.
        m_clock.reset();
        m_db.reset();
        m_books.reset();
        m_fixture.reset();
    }

    void startSelection_data()
    {
        QTest::addColumn<qint64>("selectedBookId");
        QTest::addColumn<QList<qint64>>("marked");
        // An id selects a row just when a listed book carries it: -1 is the default book, 3 an
        // ordinary one, while -2 and 0 match nothing and leave the selection empty.
        QTest::newRow("default book") << qint64(-1) << QList<qint64>{-1};
        QTest::newRow("nothing") << qint64(-2) << QList<qint64>{};
        QTest::newRow("a book") << qint64(3) << QList<qint64>{3};
        QTest::newRow("no such book") << qint64(0) << QList<qint64>{};
    }
    void startSelection()
    {
        QFETCH(qint64, selectedBookId);
        QFETCH(QList<qint64>, marked);
        ChooseBookSheet::Options options;
        options.selectedBookId = selectedBookId;
        auto sheet = openBooks(options);
        QList<qint64> selected;
        for (const Book& b : sheet->selectedBooks())
            selected << b.bookid;
        QCOMPARE(selected, marked);
        // The rows show it too.
        QTRY_VERIFY(sheet->rowAt(0));
        auto* first = qobject_cast<BookItemForChooseWidget*>(sheet->rowAt(0));
        QVERIFY(first);
        // The expected state comes from whichever book the first row shows, so this check does not
        // depend on the sort order. With 3 selected and book -1 on top, the row must be
        // unselected.
        QCOMPARE(first->isSelected(), marked.contains(first->book().bookid));
    }

    void singleChoiceIgnoresTheSelectedRow()
    {
        // Declared before the sheet, because the callback holds it by reference and must not
        // outlive it.
        QList<qint64> chosen;
        ChooseBookSheet::Options options;
        options.selectedBookId = 2;
        options.onChoose = [&](const Book& b) { chosen << b.bookid; };
        auto sheet = openBooks(options);
        QTRY_VERIFY(sheet->rowAt(2));
        auto* selectedRow = qobject_cast<BookItemForChooseWidget*>(sheet->rowAt(1));
        QCOMPARE(selectedRow->book().bookid, 2);
        // Book 2 is already the selection, so this click must not report it again. The next click
        // moves the selection: 3 is reported and becomes selected, and 2 loses its mark.
        QTest::mouseClick(selectedRow, Qt::LeftButton);
        QVERIFY(chosen.isEmpty());
        QTest::mouseClick(sheet->rowAt(2), Qt::LeftButton);
        QCOMPARE(chosen, QList<qint64>{3});
        QVERIFY(sheet->isSelected(3));
        QVERIFY(!sheet->isSelected(2));
    }

    void multipleChoiceTogglesAndReports()
    {
        QList<qint64> chosen;
        ChooseBookSheet::Options options;
        options.multiple = true;
        options.presetIds = {2};
        options.onChoose = [&](const Book& b) { chosen << b.bookid; };
        auto sheet = openBooks(options);
        QTRY_VERIFY(sheet->rowAt(1));
        QTest::mouseClick(sheet->rowAt(1), Qt::LeftButton);
        // The callback reports each toggle, not just additions: book 2 was preset, the click
        // removes it, and it is still handed over.
        QCOMPARE(chosen, QList<qint64>{2});
        QVERIFY(!sheet->isSelected(2));
        // selectAll works as a toggle and returns the new selection. Nothing is selected here, so
        // the first call returns all three books; with everything selected, the second call clears
        // the list.
        QCOMPARE(sheet->selectAll().size(), 3);
        QVERIFY(sheet->selectAll().isEmpty());
        QVERIFY(sheet->selectedBooks().isEmpty());
    }

    void staleChooserLoadsTheServerList()
    {
        // No stamp and no rows are saved in this test, so openBooks cannot be used and the sheet
        // has to fetch from the server.
        m_books->putBook(BookService::book(7, kUser, QStringLiteral("Server"), 1));
        ChooseBookSheet::Options options;
        options.selectedBookId = -2;
        std::unique_ptr<ChooseBookSheet> sheet(BasePage::create<ChooseBookSheet>(options));
        sheet->show();
        QTRY_COMPARE(sheet->itemCount(), 2);
        QCOMPARE(sheet->items().at(0).bookid, Book::kDefaultBookId);
        QCOMPARE(sheet->items().at(1).bookid, 7);
        // Two items are shown but one row is stored: the default book is put in front of the
        // server's list without being saved to the table.
        QCOMPARE(BookDao().listAll().value().size(), 1);
        QVERIFY(!sheet->isLoading());
    }

    void offersTheLocalDefaultBook_data()
    {
        QTest::addColumn<int>("visible");
        QTest::addColumn<bool>("withLocalDefault");
        QTest::addColumn<QList<qint64>>("offered");
        // Book 4 is the hidden one. A visible value of 1 lists shown books, 0 hidden ones and -1
        // both. The default book counts as shown, so the hidden list leaves it out even with
        // withLocalDefault set.
        QTest::newRow("shown books") << 1 << true << QList<qint64>{-1, 2, 3};
        QTest::newRow("all books") << -1 << true << QList<qint64>{-1, 2, 3, 4};
        QTest::newRow("hidden books") << 0 << true << QList<qint64>{4};
        QTest::newRow("books of the service only") << -1 << false << QList<qint64>{2, 3, 4};
    }
    // Two books of the service and the current one among them: the default
    // book is still offered, first and under its own name, and choosing it
    // hands over book -1.
    void offersTheLocalDefaultBook()
    {
        QFETCH(int, visible);
        QFETCH(bool, withLocalDefault);
        QFETCH(QList<qint64>, offered);
        BookDao dao;
        for (const Book& b : {bookOf(2), bookOf(3), bookOf(4, 0)})
            QVERIFY(dao.insertOrReplace(b).ok());
        // Shown and hidden books have a stamp each. Both are set to now because the rows cover
        // both lists, and a missing one would let the sheet call book/list, which is checked
        // below.
        KV::saveUserInt(BookListPresenterImpl::refreshKey(1), kNow);
        KV::saveUserInt(BookListPresenterImpl::refreshKey(0), kNow);
        QVERIFY(BookManager::instance().switchBook(bookOf(3), false));
        QList<qint64> chosen;
        ChooseBookSheet::Options options;
        options.visible = visible;
        options.withLocalDefault = withLocalDefault;
        options.selectedBookId = 3;
        options.onChoose = [&](const Book& b) { chosen << b.bookid; };
        std::unique_ptr<ChooseBookSheet> sheet(BasePage::create<ChooseBookSheet>(std::move(options)));
        sheet->resize(400, 500);
        sheet->show();
        QTRY_COMPARE(sheet->itemCount(), int(offered.size()));
        QList<qint64> ids;
        for (const Book& b : sheet->items())
            ids << b.bookid;
        QCOMPARE(ids, offered);
        QVERIFY(m_fixture->server.requestsTo(QStringLiteral("book/list")).isEmpty());
        // The rest concerns the default book, so the two rows whose lists start with 4 and 2 end
        // here.
        if (offered.first() != Book::kDefaultBookId)
            return;
        QCOMPARE(sheet->items().first().name, S::book_default_name());
        QTRY_VERIFY(sheet->rowAt(0));
        auto* row = qobject_cast<BookItemForChooseWidget*>(sheet->rowAt(0));
        QVERIFY(row);
        // Book 3 is the selected one. That matters for the click: a single-choice sheet ignores a
        // click on the row already selected.
        QVERIFY(!row->isSelected());
        QTest::mouseClick(row, Qt::LeftButton);
        QCOMPARE(chosen, QList<qint64>{Book::kDefaultBookId});
        QVERIFY(sheet->isSelected(Book::kDefaultBookId));
        // The static list of the chooser agrees.
        const std::optional<QList<Book>> books = ChooseBookSheet::visibleBooks(kUser, visible == -1);
        // Checked before first() is called, since the list comes as an optional. The second
        // argument of visibleBooks is true just for the "all books" row.
        QVERIFY(books);
        QCOMPARE(books->first().bookid, Book::kDefaultBookId);
    }

    void subtitleNamesHiddenAndMembers_data()
    {
        QTest::addColumn<int>("visible");
        QTest::addColumn<int>("members");
        QTest::addColumn<QString>("subtitle");
        // The parts are joined by a comma without a space. The member count appears from two
        // members up, so a shown book with one member has an empty subtitle.
        QTest::newRow("hidden, three") << 0 << 3 << QStringLiteral("Hidden,3 Members");
        QTest::newRow("shown, three") << 1 << 3 << QStringLiteral("3 Members");
        QTest::newRow("hidden, alone") << 0 << 1 << QStringLiteral("Hidden");
        QTest::newRow("shown, alone") << 1 << 1 << QString();
    }
    void subtitleNamesHiddenAndMembers()
    {
        QFETCH(int, visible);
        QFETCH(int, members);
        QFETCH(QString, subtitle);
        QCOMPARE(BookItemForChooseWidget::subtitleOf(bookOf(5, visible, members)), subtitle);
    }

    void bookTypesKeepOlderKinds()
    {
        m_books->setTypes({typeOf(1, QStringLiteral("Daily")), typeOf(2, QStringLiteral("Travel"))});
        std::unique_ptr<ChooseBookTypeSheet> sheet(
            BasePage::create<ChooseBookTypeSheet>(QStringLiteral("Kinds"), [](const BookType&) {}));
        sheet->show();
        QTRY_COMPARE(sheet->itemCount(), 2);
        QTRY_VERIFY(!sheet->isLoading());
        QVERIFY(KV::containsKey(kUser + QStringLiteral("_book_type_refresh")));
        // Closing the first sheet before the server's answer changes makes sure the second load
        // belongs to a new sheet.
        sheet.reset();

        m_books->setTypes({typeOf(2, QStringLiteral("Trips"))});
        // One millisecond past the interval makes the stamp from the first load too old, so the
        // new sheet must ask again.
        m_clock->advanceMs(ChooseBookTypeSheet::kRefreshIntervalMs + 1);
        sheet.reset(BasePage::create<ChooseBookTypeSheet>(QStringLiteral("Kinds"), [](const BookType&) {}));
        sheet->show();
        // The count includes the first sheet's request. Waiting for it matters because the sheet
        // may not have started loading yet, and isLoading alone could then pass too early.
        QTRY_COMPARE(m_fixture->server.requestsTo(QStringLiteral("book/typeList")).size(), 2);
        QTRY_VERIFY(!sheet->isLoading());
        const QList<BookType> stored = BookTypeDao().listAll().value();
        // The refresh merges instead of replacing. The second answer holds just type 2, yet two
        // rows remain: type 1 is kept for books that may still use it, and type 2 takes its new
        // name.
        QCOMPARE(stored.size(), 2);
        for (const BookType& t : stored) {
            if (t.type == 2)
                QCOMPARE(t.name, QStringLiteral("Trips"));
        }
    }

    void coverGridCells_data()
    {
        QTest::addColumn<QStringList>("covers");
        QTest::addColumn<int>("cells");
        // Two fixed cells, upload and "no cover", come before the covers, so one cover gives 3
        // cells and two give 4. With no covers the fixed cells are left out too and the
        // placeholder is shown.
        QTest::newRow("none") << QStringList{} << 0;
        QTest::newRow("one") << QStringList{QStringLiteral("http://127.0.0.1:9/a.jpg")} << 3;
        QTest::newRow("two") << QStringList{QStringLiteral("http://127.0.0.1:9/a.jpg"),
                                            QStringLiteral("http://127.0.0.1:9/b.jpg")}
                             << 4;
    }
    void coverGridCells()
    {
        QFETCH(QStringList, covers);
        QFETCH(int, cells);
        m_books->setCovers(covers);
        QString chosen;
        std::unique_ptr<ChooseBookCoverSheet> sheet(
            BasePage::create<ChooseBookCoverSheet>([&](const QString& cover) { chosen = cover; }, [] {}));
        sheet->resize(400, 600);
        sheet->show();
        QTRY_VERIFY(!sheet->isLoading());
        QCOMPARE(ChooseBookCoverSheet::cellCount(int(sheet->items().size())), cells);
        // The list counts rows of two cells, rounded up: 3 and 4 cells both give 2 rows, and 0
        // cells give 0.
        QCOMPARE(sheet->itemCount(), (cells + 1) / 2);
        QCOMPARE(sheet->emptyPlaceHolder() != nullptr, cells == 0);
        if (cells == 0)
            return;
        QTRY_VERIFY(sheet->cellAt(1));
        QCOMPARE(sheet->cellAt(0)->objectName(), QStringLiteral("coverUploadCell"));
        QTest::mouseClick(sheet->cellAt(1), Qt::LeftButton);
        QCOMPARE(chosen, QStringLiteral("-"));
        // Covers start at cell 2, after the two fixed cells, so cell 2 is covers[0]. Cell 1 gave
        // "-", the mark for no cover.
        sheet->tapCell(2);
        QCOMPARE(chosen, covers.first());
        // Stored for the next opening.
        sheet.reset(BasePage::create<ChooseBookCoverSheet>([](const QString&) {}, [] {}));
        sheet->show();
        QTRY_VERIFY(!sheet->isLoading());
        QCOMPARE(sheet->items(), covers);
        // Still one request after two openings, so the second sheet took its covers from what the
        // first one stored.
        QCOMPARE(m_fixture->server.requestsTo(QStringLiteral("settings/headimages")).size(), 1);
    }
};

ZV_TEST_MAIN(TestBookChoosers)
#include "tst_book_choosers.moc"
