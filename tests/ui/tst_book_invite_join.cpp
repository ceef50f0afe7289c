// Sharing a book: the owner's invitation code sheet and another user's join
// page, over the test server's book store.
#include "core/api_configs.h"
#include "core/core_hooks.h"
#include "core/event_bus.h"
#include "db/book_dao.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "net/api/book_api.h"
#include "net/book_manager.h"
#include "server/book_service.h"
#include "support/api_test_fixture.h"
#include "support/fake_clock.h"
#include "support/page_host.h"
#include "support/recording_clipboard.h"
#include "support/recording_url_opener.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "ui/account/account_text_field.h"
#include "ui/book/invite/book_invite_code_sheet.h"
#include "ui/book/join/join_book_page.h"
#include "ui/book/join/join_book_state.h"
#include "ui/book/list/book_item_widget.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/process_button.h"
#include "ui/kit/tips/index_tips_list_sheet.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

// Each user's token is "tok-" followed by the id. init registers the tokens with the server and
// signIn uses the same rule, so the two places have to change together.
const QString kOwner = QStringLiteral("u-owner");
const QString kGuest = QStringLiteral("u-guest");
const qint64 kNow = 1'760'000'000'000;

} // namespace

// Both sides of an invitation run in one process against one server. A test changes sides by
// calling signIn again, while the book store and the local database stay as they are.
class TestBookInviteJoin : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<ApiTestFixture> m_fixture;
    std::unique_ptr<BookService> m_books;
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<PageHost> m_host;
    // Counts calls of the sync hook, and m_refreshes counts "book_refresh_local" events. Together
    // they show whether a join told the rest of the app about the new book.
    int m_syncs = 0;
    int m_refreshes = 0;

    // Needs a host, so openSheet or openJoin must have run before.
    PageNavigator* navigator() const { return m_host->widget.findChild<PageNavigator*>(); }

    void signIn(const QString& user)
    {
        // The previous account is dropped first, which lets a test switch from owner to guest
        // midway.
        AccountManager::instance().resetForTest();
        m_fixture->signIn(user, QStringLiteral("tok-") + user);
        QVERIFY(AccountManager::instance().onPreLogin(User(user), QStringLiteral("tok-") + user));
        // The id is captured by value because the hook stays in place after this call returns.
        CoreHooks::userId = [user] { return user; };
    }

    BookInviteCodeSheet* openSheet(qint64 bookId)
    {
        // A new host replaces the old one and destroys its widgets, so a sheet or page pointer
        // from an earlier call must not be used afterwards. It also means findChild cannot find
        // the earlier sheet.
        m_host = std::make_unique<PageHost>(new QWidget, QSize(400, 860));
        BookInviteCodeSheet::show(navigator()->root(), bookId);
        BookInviteCodeSheet* sheet = nullptr;
        // The sheet may appear after show returns, so the search is repeated until it succeeds. If
        // the wait runs out, the result is null. The lambda is there because QTRY_VERIFY returns
        // without a value.
        [&] { QTRY_VERIFY((sheet = m_host->widget.findChild<BookInviteCodeSheet*>()) != nullptr); }();
        return sheet;
    }

    JoinBookPage* openJoin()
    {
        m_host = std::make_unique<PageHost>(new QWidget, QSize(400, 860));
        JoinBookPage::open(navigator()->root());
        // Null when the top page is of another type.
        return qobject_cast<JoinBookPage*>(navigator()->top());
    }

    // Counts since init, because the server is new for each test.
    int requests(const QString& path) const { return m_fixture->server.requestsTo(path).size(); }

private Q_SLOTS:
    void init()
    {
        EventBus::eventBus().clear();
        m_clock = std::make_unique<FakeClock>(kNow);
        m_fixture = std::make_unique<ApiTestFixture>();
        QVERIFY(m_fixture->started);
        m_fixture->server.addUser(kOwner, QStringLiteral("tok-") + kOwner);
        m_fixture->server.addUser(kGuest, QStringLiteral("tok-") + kGuest);
        m_books = std::make_unique<BookService>(m_fixture->server);
        // Book 31 belongs to the owner and starts without an invitation code or the guest as a
        // member; tests add what they need.
        m_books->putBook(BookService::book(31, kOwner, QStringLiteral("Family"), 10, std::nullopt,
                                               QStringLiteral("-")));
        m_db = std::make_unique<TempDatabase>(QStringLiteral("book-join"));
        m_syncs = 0;
        m_refreshes = 0;
        // Stands in for the real sync, so a join starts no background work here. It captures this,
        // which is why cleanup clears the hook.
        JoinBookState::startSync = [this] { ++m_syncs; };
        EventBus::eventBus().addListener(
            QStringLiteral("book_refresh_local"), [this](const QVariant&) { ++m_refreshes; }, this);
    }
    void cleanup()
    {
        // The pages go first, while the services, database and clock they may still use exist.
        m_host.reset();
        JoinBookState::startSync = nullptr;
        EventBus::eventBus().clear();
        AccountManager::instance().resetForTest();
        BookManager::instance().init();
        m_db.reset();
        m_books.reset();
        m_fixture.reset();
        m_clock.reset();
    }

    void ownerGetsACodeToCopy()
    {
        signIn(kOwner);
        RecordingClipboard clipboard;
        RecordingUrlOpener opener;
        BookInviteCodeSheet* sheet = openSheet(31);
        QTRY_COMPARE(sheet->phase(), BookInviteCodeSheet::Phase::Shown);
        const std::optional<QString> live = m_books->codeOf(31);
        QVERIFY(live);
        // The sheet must show the very code the server holds for the book, not merely some code.
        QCOMPARE(sheet->code(), live);
        QCOMPARE(sheet->codeLabel()->text(), *live);
        // The help icon opens the guide and copies nothing.
        QTest::mouseClick(sheet->helpButton(), Qt::LeftButton);
        QVERIFY(clipboard.texts.isEmpty());
        QTRY_COMPARE(opener.opened.size(), 1);
        QCOMPARE(opener.opened.first(), QUrl(ApiConfigs::getShareBookGuideUrl()));
        // The code itself, and the button, copy it.
        QTest::mouseClick(sheet->codeLabel(), Qt::LeftButton);
        QCOMPARE(clipboard.texts, QStringList{*live});
        // Exactly one toast so far, so opening the guide raised none and the first copy raised
        // one.
        QCOMPARE(m_fixture->toasts.texts(), QStringList{S::common_copied()});
        QTest::mouseClick(sheet->copyButton(), Qt::LeftButton);
        QCOMPARE(clipboard.texts.size(), 2);
        // Every opening asks again.
        openSheet(31);
        QTRY_COMPARE(requests(QStringLiteral("book/invitecode")), 2);
    }

    void refusedCodeShowsLoadError_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<qint64>("bookId");
        // Two different reasons for a refusal: the guest is a member but not the owner, and book
        // -1 exists on the device alone, so even the owner gets no code for it.
        QTest::newRow("a member asks") << kGuest << qint64(31);
        QTest::newRow("the device book") << kOwner << qint64(-1);
    }
    void refusedCodeShowsLoadError()
    {
        QFETCH(QString, user);
        QFETCH(qint64, bookId);
        m_books->addMember(31, kGuest);
        signIn(user);
        RecordingClipboard clipboard;
        BookInviteCodeSheet* sheet = openSheet(bookId);
        // Shown means that the request has ended, not that it succeeded. A refusal reaches the
        // same phase and is told apart by the empty code.
        QTRY_COMPARE(sheet->phase(), BookInviteCodeSheet::Phase::Shown);
        // One request in both rows: the sheet does not filter out book -1 itself but leaves the
        // refusal to the server.
        QCOMPARE(requests(QStringLiteral("book/invitecode")), 1);
        QCOMPARE(sheet->code(), std::nullopt);
        QCOMPARE(sheet->codeLabel()->text(), S::common_load_error());
        // The label now holds the error text, and neither way of copying may put that text on the
        // clipboard.
        QTest::mouseClick(sheet->codeLabel(), Qt::LeftButton);
        QTest::mouseClick(sheet->copyButton(), Qt::LeftButton);
        QVERIFY(clipboard.texts.isEmpty());
        // A refused request must not leave a live code behind on the server.
        QVERIFY(!m_books->codeOf(31));
    }

    void codeEntryChecks_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("toast");
        QTest::newRow("blanks") << "   " << S::book_invite_code_empty();
        // Nine characters are typed but seven remain without the blanks, so the length is measured
        // after trimming.
        QTest::newRow("seven digits") << " 1234567 " << S::book_invite_code_short();
        QTest::newRow("unknown code")
            << "12345678" << QStringLiteral("the invitation code is wrong or has expired");
    }
    void codeEntryChecks()
    {
        QFETCH(QString, typed);
        QFETCH(QString, toast);
        signIn(kGuest);
        JoinBookPage* page = openJoin();
        QVERIFY(page);
        page->codeField()->edit()->setText(typed);
        QTest::mouseClick(page->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(m_fixture->toasts.texts(), QStringList{toast});
        // The page stops the first two entries itself. From eight characters on the server
        // decides, and the toast is then the server's own message.
        QCOMPARE(requests(QStringLiteral("book/infobycode")), typed.trimmed().size() >= 8 ? 1 : 0);
        QVERIFY(!page->isShowingBook());
        // The button has to leave its loading state after a refusal too, or the user could not try
        // another code.
        QTRY_VERIFY(!page->confirmButton()->isLoading());
    }

    void foundBookIsJoined()
    {
        signIn(kOwner);
        // Fetched through the API as the owner, with waitFor running the event loop until the
        // answer is there. The guest then needs no sheet to get the code.
        const QString code = QCoro::waitFor(BookAPI().getInviteCode(kOwner, 31)).dataAs<QString>();
        QCOMPARE(code.size(), 8);
        signIn(kGuest);
        JoinBookPage* page = openJoin();
        QTRY_VERIFY(page->codeField()->edit()->hasFocus());
        // The blanks around the code must be gone from the request, as the check of field "v"
        // shows. Return does the same as the confirm button.
        QTest::keyClicks(page->codeField()->edit(), QStringLiteral(" ") + code + QStringLiteral(" "));
        QTest::keyClick(page->codeField()->edit(), Qt::Key_Return);
        QTRY_VERIFY(page->isShowingBook());
        QCOMPARE(m_fixture->server.requestsTo(QStringLiteral("book/infobycode"))
                     .first()
                     .field(QStringLiteral("v")),
                 code);
        QVERIFY(page->bookCard());
        QCOMPARE(page->bookCard()->book().bookid, 31);
        QVERIFY(!page->codeField()->isVisible());
        QPointer<JoinBookPage> alive(page);
        QTest::mouseClick(page->joinButton(), Qt::LeftButton);
        // A successful join closes the page, which may also delete it. The QPointer turns null in
        // that case, so either sign of closing ends the wait.
        QTRY_VERIFY(!alive || navigator()->top() != page);
        QVERIFY(m_books->bookFor(31, kGuest).has_value());
        // valueOr folds a failed query into "no row", so the check below fails for both. The row
        // is looked up under the guest, the user who joined.
        const std::optional<Book> stored = BookDao().findByUserAndId(31, kGuest).valueOr(std::nullopt);
        QVERIFY(stored);
        QCOMPARE(stored->memberId, std::optional<QString>(kGuest));
        // One join gives one local refresh and one sync, not several.
        QCOMPARE(m_refreshes, 1);
        QCOMPARE(m_syncs, 1);
        // Joining leaves the current book alone.
        QCOMPARE(BookManager::instance().getCurrentBookId(), Book::kDefaultBookId);
    }

    void refusedJoinKeepsTheCard()
    {
        signIn(kOwner);
        const QString code = QCoro::waitFor(BookAPI().getInviteCode(kOwner, 31)).dataAs<QString>();
        signIn(kGuest);
        JoinBookPage* page = openJoin();
        page->codeField()->edit()->setText(code);
        QTest::mouseClick(page->confirmButton(), Qt::LeftButton);
        // The lookup has to finish while the code is still valid; otherwise the test would end at
        // the entry field and never reach the join.
        QTRY_VERIFY(page->isShowingBook());
        // The code runs out before the join.
        m_clock->advanceMs(BookService::kCodeLifeMs);
        QTest::mouseClick(page->joinButton(), Qt::LeftButton);
        QTRY_COMPARE(requests(QStringLiteral("book/addbycode")), 1);
        // The request is counted once it reaches the server, which can be before the page has
        // handled the answer. The checks below need the second wait.
        QTRY_VERIFY(!page->joinButton()->isLoading());
        QCOMPARE(navigator()->top(), page);
        QVERIFY(page->isShowingBook());
        QCOMPARE(m_syncs, 0);
        QCOMPARE(m_refreshes, 0);
        // A refused join must leave no trace: no sync, no refresh and no book row for the guest.
        QVERIFY(!BookDao().findByUserAndId(31, kGuest).valueOr(std::nullopt));
        // The button can be pressed again.
        QTest::mouseClick(page->joinButton(), Qt::LeftButton);
        QTRY_COMPARE(requests(QStringLiteral("book/addbycode")), 2);
        // Its answer lands here, not as a failure toast in the next test
        // once this test's service is gone.
        QTRY_VERIFY(!page->joinButton()->isLoading());
    }

    void signedOutLooksNothingUp()
    {
        AccountManager::instance().resetForTest();
        JoinBookPage* page = openJoin();
        // Eight characters pass the length check, so the toast can come just from the missing
        // sign-in, and the lookup is never sent.
        page->codeField()->edit()->setText(QStringLiteral("12345678"));
        QTest::mouseClick(page->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(m_fixture->toasts.texts(), QStringList{S::login_check_not()});
        QCOMPARE(requests(QStringLiteral("book/infobycode")), 0);
    }

    void guideSheetListsThreeSteps()
    {
        JoinBookPage* page = openJoin();
        QTest::mouseClick(page->guideButton(), Qt::LeftButton);
        IndexTipsListSheet* sheet = nullptr;
        // The assignment inside the condition keeps the pointer found by the last try.
        QTRY_VERIFY((sheet = m_host->widget.findChild<IndexTipsListSheet*>()) != nullptr);
        QStringList texts;
        // The steps may be part of longer labels, so the texts are joined and searched. The
        // separator stops a step from matching across the end of one label and the start of the
        // next.
        for (QLabel* label : sheet->findChildren<QLabel*>())
            texts << label->text();
        for (const QString& step : {S::book_join_guide_1(), S::book_join_guide_2(), S::book_join_guide_3()})
            QVERIFY2(texts.join(QLatin1Char('|')).contains(step), qPrintable(step));
    }
};

// The Q_OBJECT class is defined in this .cpp, so its moc file has to be included here, after the
// class.
ZV_TEST_MAIN(TestBookInviteJoin)
#include "tst_book_invite_join.moc"
