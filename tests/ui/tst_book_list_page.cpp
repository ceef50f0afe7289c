// The book list page over the test server's book and category stores: the
// column rule, a tap that switches the book, the hidden cards, copying, the
// options and the spinner after a failed load.
#include "core/core_hooks.h"
#include "core/event_bus.h"
#include "core/kv.h"
#include "core/kv_keys.h"
#include "i18n/s.h"
#include "model/home/home_state.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "server/category_list_service.h"
#include "server/book_service.h"
#include "support/api_test_fixture.h"
#include "support/fake_clock.h"
#include "support/page_host.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "support/toast_recorder.h"
#include "ui/book/book_list_page.h"
#include "ui/kit/display/default_cover.h"
#include "ui/book/list/book_grid_widget.h"
#include "ui/book/list/book_item_widget.h"
#include "ui/book/list/book_list_state.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/zv_refresh_app_bar_button.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_helper.h"

#include <QAbstractButton>
#include <QPainter>
#include <QtTest>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

const QString kUser = QStringLiteral("u-books-page");
const QString kToken = QStringLiteral("tok-books-page");
// Milliseconds since the epoch. FakeClock starts here, so a stamp saved as kNow has an age of zero
// until a test advances the clock.
const qint64 kNow = 1'750'000'000'000;

// Builds a book in memory alone; neither the server nor the database gets it. The cover "-" gives
// a plain card without the default cover, as the "plain card" row further down checks.
Book bookOf(qint64 id, int visible = 1)
{
    Book b(id, kUser);
    b.name = QStringLiteral("B%1").arg(id);
    b.visible = visible;
    b.cover = QStringLiteral("-");
    return b;
}

} // namespace

// Qt Test runs init() before and cleanup() after every test function, and again for every data
// row, so no row sees another's server, database or page. Tests fill the book store with
// putBook(), put a page on screen with open(), and then watch three places: the page's grid, the
// navigator's depth and the requests the server recorded. Page loads finish on the event loop, so
// their results are polled with the QTRY macros, while plain checks cover what must hold at once.
class TestBookListPage : public QObject
{
    Q_OBJECT

private:
    // The stores are built on this fixture's server, so it is created before them and released
    // after them.
    std::unique_ptr<ApiTestFixture> m_fixture;
    std::unique_ptr<BookService> m_books;
    std::unique_ptr<CategoryListService> m_categories;
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<PageHost> m_host;

    // Looks the navigator up in the current host, so it needs an earlier open(). After a second
    // open() it finds the new host's navigator, not the old one.
    PageNavigator* navigator() const { return m_host->widget.findChild<PageNavigator*>(); }

    // Puts a fresh host of the given window size in m_host and pushes the page over its root. The
    // depth is then 2, which is why the tests read a depth of 1 as "the page has closed". The
    // assignment destroys the previous host, so page and card pointers from an earlier open() must
    // not be used afterwards.
    BookListPage* open(QSize size, int visible = 1)
    {
        m_host = std::make_unique<PageHost>(new QWidget, size);
        auto* page = BasePage::create<BookListPage>(visible);
        gotoPage(navigator()->root(), page);
        return page;
    }

    // Stores a book on the test server; it reaches the page through a list load. With no sort
    // value given, the creation time decides the place: 32 created at 100 comes before 31 created
    // at 300.
    void putBook(qint64 id, qint64 createtime)
    {
        m_books->putBook(BookService::book(id, kUser, QStringLiteral("B%1").arg(id), createtime,
                                               std::nullopt, QStringLiteral("-")));
    }

private Q_SLOTS:
    // The order matters: the server must run before the stores attach to it, and the account and
    // the user hook are set before BookManager starts, so that it starts for kUser. A failed check
    // here keeps the test function from running.
    void init()
    {
        EventBus::eventBus().clear();
        m_fixture = std::make_unique<ApiTestFixture>();
        QVERIFY(m_fixture->started);
        m_books = std::make_unique<BookService>(m_fixture->server);
        m_categories = std::make_unique<CategoryListService>(m_fixture->server);
        m_db = std::make_unique<TempDatabase>(QStringLiteral("book-page"));
        m_clock = std::make_unique<FakeClock>(kNow);
        AccountManager::instance().resetForTest();
        m_fixture->signIn(kUser, kToken);
        QVERIFY(AccountManager::instance().onPreLogin(User(kUser), kToken));
        CoreHooks::userId = [] { return kUser; };
        BookManager::instance().init();
    }
    // Takes things down from the user's side inwards: the page first, then the listeners and the
    // managers' state, then the clock and the database, and last the stores and the server they
    // refer to.
    void cleanup()
    {
        m_host.reset();
        EventBus::eventBus().clear();
        AccountManager::instance().resetForTest();
        BookManager::instance().init();
        m_clock.reset();
        m_db.reset();
        m_categories.reset();
        m_books.reset();
        m_fixture.reset();
    }

    // The saved column count matters on the phone, where 2 gives two columns, but not on the
    // desktop, where a saved 2 still gives one. The landscape tablet gives four columns from a
    // saved 1.
    void columnsFollowTheWindow_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("books");
        QTest::addColumn<int>("saved");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("ratio");
        QTest::newRow("tablet landscape") << QSize(1000, 700) << 3 << 1 << 4 << 2.0;
        // The ratio is 347 / 140, the size of the list card used in the card tests below.
        QTest::newRow("tablet portrait") << QSize(820, 1180) << 3 << 1 << 1 << 2.4785714285714286;
        QTest::newRow("desktop") << QSize(1280, 800) << 3 << 2 << 1 << 4.0;
        QTest::newRow("phone, two chosen") << QSize(400, 860) << 3 << 2 << 2 << 2.0;
        QTest::newRow("phone, default") << QSize(400, 860) << 3 << 1 << 1 << 2.4785714285714286;
        // The same window as the first row, but a single book brings the four columns down to one,
        // and the ratio goes from 2.0 to 4.0.
        QTest::newRow("one book") << QSize(1000, 700) << 1 << 2 << 1 << 4.0;
    }
    void columnsFollowTheWindow()
    {
        QFETCH(QSize, window);
        QFETCH(int, books);
        QFETCH(int, saved);
        QFETCH(int, columns);
        QFETCH(double, ratio);
        // Both rules are static functions of their arguments, so no page is opened. The ratio is
        // asked for with the computed count; a wrong count stops the row at the first comparison.
        const int got = BookListState::columnsFor(QSizeF(window), books, saved);
        QCOMPARE(got, columns);
        QCOMPARE(Book::getBookRatio(QSizeF(window), got), ratio);
    }

    void tapSwitchesTheBook_data()
    {
        QTest::addColumn<bool>("stale");
        QTest::newRow("stale categories") << true;
        QTest::newRow("fresh categories") << false;
    }
    // Follows one tap through its effects: the current book, the toast, the home's budget flag,
    // the closing page and, when the category stamps are missing, one category request. The two
    // rows differ in those stamps alone.
    void tapSwitchesTheBook()
    {
        QFETCH(bool, stale);
        putBook(11, 100);
        putBook(12, 200);
        // Book 12 has the budget entry off, while HomeState is set to on below. The later check
        // for off can therefore pass only if something after that changed the flag.
        KV::saveUserInt(QStringLiteral("budget_main_entry_12"), 0);
        // One category of kind 0 and one of kind 1, so both trees of book 12 have content when
        // they are fetched.
        m_categories->setBook(kUser, 12,
                              {CategoryListService::category(501, QStringLiteral("Food"), 0, 12),
                               CategoryListService::category(502, QStringLiteral("Salary"), 1, 12)});
        if (!stale) {
            // Both kinds need a stamp. Set to the clock's own time they have an age of zero, and
            // the switch then has nothing to fetch.
            KV::saveUserInt(KVKeys::getCategoryRefreshTime(12, 0), kNow);
            KV::saveUserInt(KVKeys::getCategoryRefreshTime(12, 1), kNow);
        }
        HomeState::instance().setHomeBudgetEnable(true);
        QVariantList categoryUpdates;
        // Collects the kinds in the order they arrive, because the stale row expects exactly 0 and
        // then 1. A repeated or swapped update would fail that comparison.
        EventBus::eventBus().addListener(QStringLiteral("category.update"),
                                         [&](const QVariant& kind) { categoryUpdates << kind; });
        ToastRecorder toasts;
        BookListPage* page = open(QSize(820, 1180));
        QTRY_VERIFY(page->isContentShown());
        // The local default book first, then the service's books.
        QTRY_COMPARE(page->grid()->cards().size(), 3);
        QCOMPARE(page->grid()->columns(), 1);
        QCOMPARE(navigator()->depth(), 2);
        // Card 0 is the local default book, card 1 is book 11 created at 100, and card 2 is book
        // 12 created at 200.
        page->grid()->cards().at(2)->tap();
        // Checked without waiting: the book, the toast and the budget flag must have changed by
        // the time tap() returns. The page's closing and the category load may come later and are
        // polled.
        QCOMPARE(BookManager::instance().getCurrentBookId(), 12);
        QVERIFY(toasts.texts().contains(S::book_switch_done()));
        QVERIFY(!HomeState::instance().homeBudgetEnable());
        QTRY_COMPARE(navigator()->depth(), 1);
        if (stale) {
            // A single request has to serve both kinds; two updates follow from it.
            QTRY_COMPARE(m_fixture->server.requestsTo(QStringLiteral("category/listv2")).size(), 1);
            // The home, drawn before the trees arrived, hears of both.
            QTRY_COMPARE(categoryUpdates, (QVariantList{0, 1}));
        } else {
            // That no request is sent cannot be polled for, as the check would pass before a late
            // request had a chance to go out. The event loop gets a fixed 100 ms first.
            QTest::qWait(100);
            QCOMPARE(m_fixture->server.requestsTo(QStringLiteral("category/listv2")).size(), 0);
        }
    }

    // Once another book is current, the local default book is still a card
    // of the list (first, under its own name and the default cover), and a
    // tap makes it current again; the hidden list never offers it.
    void theDefaultBookStaysReachable()
    {
        putBook(11, 100);
        putBook(12, 200);
        // Makes book 12 current before the page exists, so the default book has to show up as a
        // card although it is not the current one.
        QVERIFY(BookManager::instance().switchBook(bookOf(12), false));
        BookListPage* page = open(QSize(1280, 800));
        QTRY_COMPARE(page->grid()->cards().size(), 3);
        BookItemWidget* card = page->grid()->cards().at(0);
        QCOMPARE(card->book().bookid, Book::kDefaultBookId);
        QCOMPARE(card->book().name, S::book_default_name());
        QCOMPARE(card->book().cover, Book::DEFAULT_COVER());
        QCOMPARE(card->book().visible, 1);
        QList<qint64> service;
        for (const Book& b : page->state()->books())
            service << b.bookid;
        QCOMPARE(service, (QList<qint64>{Book::kDefaultBookId, 11, 12}));
        card->tap();
        QCOMPARE(BookManager::instance().getCurrentBookId(), Book::kDefaultBookId);
        // The choice must also reach the user's stored settings, not just BookManager's memory.
        QCOMPARE(KV::getUserInt(QLatin1String(BookManager::kCurrentBookKey)), Book::kDefaultBookId);
        QTRY_COMPARE(navigator()->depth(), 1);
        // Nothing of the default book went to the service as a book of its own.
        for (const ServerRequest& r : m_fixture->server.requests()) {
            // The default book's id is -1 and belongs to this device. The rule is checked for the
            // paths under "book/"; requests to other services are not looked at.
            if (r.path.startsWith(QLatin1String("book/")))
                QVERIFY2(r.field(QStringLiteral("bookid")) != QStringLiteral("-1"), qPrintable(r.path));
        }

        BookListPage* hidden = open(QSize(1280, 800), 0);
        QTRY_VERIFY(hidden->isContentShown());
        // The server's record runs on across both pages, so 2 means one list call from the first
        // page and one from the hidden list.
        QTRY_COMPARE(m_fixture->server.requestsTo(QStringLiteral("book/list")).size(), 2);
        QVERIFY(hidden->grid()->cards().isEmpty());
    }

    // Builds cards without a page and counts how often onTap gets through. A hidden card answers
    // with a toast instead, the current card does nothing at all, and allowAnyTap lets even a
    // hidden one through.
    void hiddenAndCurrentCardsDoNotSwitch()
    {
        ToastRecorder toasts;
        int taps = 0;
        BookItemWidget::Options options;
        options.onTap = [&](const Book&) { ++taps; };
        BookItemWidget hidden(bookOf(21, 0), options);
        hidden.tap();
        QCOMPARE(taps, 0);
        QCOMPARE(toasts.texts(), QStringList{S::book_hide_can_not_select()});
        // The current card is refused silently: the count stays at 0, and the final toast count of
        // 1 is still the hidden card's.
        BookItemWidget current(BookManager::instance().currentBook(), options);
        current.tap();
        QCOMPARE(taps, 0);
        // Set after the first two cards were built and tapped, so it takes part in the last case
        // alone.
        options.allowAnyTap = true;
        BookItemWidget any(bookOf(21, 0), options);
        any.tap();
        QCOMPARE(taps, 1);
        QCOMPARE(toasts.texts().size(), 1);
    }

    // The two tablet rows have the same height of 33 and differ in width: at 160 the count fits
    // beside the name, at 99 it has to give way. The name stays whole in both.
    void aSharedBooksMemberCountStaysOnItsCard_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("countShown");
        // The statistics filter's cells at three to one, and a list card at its usual ratio.
        QTest::newRow("filter cell of a 1280 window") << QSize(157, 52) << true << true;
        QTest::newRow("filter cell of a phone") << QSize(170, 57) << false << true;
        QTest::newRow("filter cell of a tablet, beside the name") << QSize(160, 33) << false << true;
        QTest::newRow("filter cell of a tablet, too narrow for both") << QSize(99, 33) << false << false;
        QTest::newRow("list card") << QSize(347, 140) << false << true;
    }
    void aSharedBooksMemberCountStaysOnItsCard()
    {
        QFETCH(QSize, size);
        QFETCH(bool, selected);
        QFETCH(bool, countShown);
        Book shared = bookOf(31);
        shared.name = QStringLiteral("Family");
        shared.membercount = 3;
        BookItemWidget::Options options;
        options.selected = selected;
        // The check mark is centred, and on a selected card the member count must end to the left
        // of it.
        options.centerCheck = true;
        BookItemWidget card(shared, options);
        card.resize(size);
        QCOMPARE(card.nameLines(), QStringList{QStringLiteral("Family")});
        const QRect members = card.membersRect();
        // A null rectangle is how the card says that it leaves the count out.
        QCOMPARE(!members.isNull(), countShown);
        if (countShown) {
            QVERIFY(card.rect().contains(members));
            // QRect::right() is the last column inside the rectangle, so the strict comparison
            // means that the two share no pixel column.
            if (selected)
                QVERIFY(members.right() < card.checkRect().left());
        }
        // The counterpart: a book without a member count set has no place for one, even with the
        // same options.
        QVERIFY(BookItemWidget(bookOf(32), options).membersRect().isNull());
    }

    void aCardWithoutItsPictureWearsTheDefaultCover_data()
    {
        QTest::addColumn<QString>("cover");
        QTest::addColumn<bool>("drawnCover");
        // No picture host answers here: the default cover and a cover of the
        // book's own never arrive.
        QTest::newRow("default cover") << QString() << true;
        QTest::newRow("own cover unreachable") << QStringLiteral("http://127.0.0.1:9/own.png") << true;
        QTest::newRow("plain card") << QStringLiteral("-") << false;
    }
    // Paints the default cover into an image of the card's size and compares one pixel with the
    // card as it really renders. One spot is enough to tell the cover from a plain card, and the
    // texts and corners stay out of the comparison.
    void aCardWithoutItsPictureWearsTheDefaultCover()
    {
        QFETCH(QString, cover);
        QFETCH(bool, drawnCover);
        Book book = bookOf(31);
        book.cover = cover;
        BookItemWidget card(book, {});
        card.resize(347, 140);
        QImage expected(card.size(), QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        {
            // The painter lives in its own block so that it has finished with the image before a
            // pixel is read from it.
            QPainter p(&expected);
            DefaultCover::paint(p, QRectF(card.rect()));
        }
        const QImage shown = card.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // A spot below the texts, away from the rounded corners.
        const QPoint spot(card.width() * 6 / 10, card.height() * 8 / 10);
        // For the card of 347 by 140 the integer division gives the pixel (208, 112).
        const QColor got = shown.pixelColor(spot);
        const QColor want = expected.pixelColor(spot);
        // Each colour channel may differ by up to 8, which leaves room for rounding while
        // rendering: 120 against 128 still matches, 120 against 129 does not.
        const bool same = std::abs(got.red() - want.red()) <= 8 && std::abs(got.green() - want.green()) <= 8 &&
                          std::abs(got.blue() - want.blue()) <= 8;
        // Works in both directions. A plain card has to differ from the cover by more than 8 in at
        // least one channel, so a card that wrongly draws the cover fails too.
        QVERIFY2(same == drawnCover, qPrintable(got.name() + QStringLiteral(" vs ") + want.name()));
    }

    void aLongNameTakesASecondLineOnANarrowCard_data()
    {
        QTest::addColumn<QSize>("card");
        QTest::addColumn<int>("members");
        QTest::addColumn<QStringList>("lines");
        const QString name = QStringLiteral("Family shared ledger");
        QTest::newRow("two columns on a phone") << QSize(182, 91) << 3
                                                << QStringList{QStringLiteral("Family shared"), QStringLiteral("ledger")};
        QTest::newRow("one column: one line") << QSize(376, 150) << 3 << QStringList{name};
        // The empty list does not mean that no line is shown. It marks the case where one
        // shortened line is expected, since the exact cut depends on the font's widths.
        QTest::newRow("too low for two lines") << QSize(182, 50) << 3 << QStringList{};
    }
    // Lays the same name out on three card sizes. The theme is applied before the card is built,
    // so the lines are measured with the application's font.
    void aLongNameTakesASecondLineOnANarrowCard()
    {
        QFETCH(QSize, card);
        QFETCH(int, members);
        QFETCH(QStringList, lines);
        // The application's font, whose lines are the tallest.
        ThemeHelper::applyTheme(AppTheme::build(false));
        Book book = bookOf(41);
        book.name = QStringLiteral("Family shared ledger");
        book.membercount = members;
        BookItemWidget widget(book, {.onMore = [](const Book&) {}});
        widget.resize(card);
        const QStringList shown = widget.nameLines();
        if (lines.isEmpty()) {
            // One line, cut with "…".
            QCOMPARE(shown.size(), 1);
            QVERIFY(shown.first().endsWith(QChar(0x2026)));
        } else {
            QCOMPARE(shown, lines);
        }
    }

    void copyAppendsTheNewBookLast()
    {
        // The creation times run against the ids, so the list reads default book, 32, 31, and
        // index 1 is book 32.
        putBook(31, 300);
        putBook(32, 100);
        BookListPage* page = open(QSize(1280, 800));
        QTRY_COMPARE(page->grid()->cards().size(), 3);
        QCOMPARE(page->state()->books().at(1).bookid, 32);
        // The stamp from the first load is kept and the clock moves on by 5 s. If copying stamped
        // the list again, the value would become kNow + 5000 and the comparison below would fail.
        const qint64 stamp = KV::getUserInt(QStringLiteral("book_refresh_1"));
        m_clock->advanceMs(5000);
        page->startCopyBook(page->state()->books().at(1));
        QTRY_COMPARE(page->state()->books().size(), 4);
        const Book copied = page->state()->books().last();
        QVERIFY(copied.bookid != 31 && copied.bookid != 32);
        QCOMPARE(copied.name, QStringLiteral("B32"));
        QTRY_COMPARE(page->grid()->cards().size(), 4);
        QCOMPARE(KV::getUserInt(QStringLiteral("book_refresh_1")), stamp);
        // The field "v" of the copy request carries the source book's id.
        QCOMPARE(
            m_fixture->server.requestsTo(QStringLiteral("book/copy")).constLast().field(QStringLiteral("v")),
            QStringLiteral("32"));
    }

    void failedLoadStopsTheSpinner()
    {
        // The failure stays set until it is changed, so it meets both the opening load and the
        // forced refresh below.
        m_books->failWith(1001);
        BookListPage* page = open(QSize(1280, 800));
        QTRY_VERIFY(page->isContentShown());
        QVERIFY(page->refreshButton());
        QTRY_COMPARE(m_fixture->server.requestsTo(QStringLiteral("book/list")).size(), 1);
        QTRY_VERIFY(!page->refreshButton()->isRefreshing());
        page->refresh(true);
        // Has to hold before the event loop runs again, since the failed reply switches the
        // spinner off there. Polling here could miss it.
        QVERIFY(page->refreshButton()->isRefreshing());
        QTRY_VERIFY(!page->refreshButton()->isRefreshing());
        QTRY_COMPARE(m_fixture->server.requestsTo(QStringLiteral("book/list")).size(), 2);
    }

    void hiddenListShowsItsPlaceholderAndNoActions()
    {
        // A shown book on the server, which must not turn up in the hidden list.
        putBook(41, 1);
        BookListPage* page = open(QSize(1280, 800), 0);
        QTRY_VERIFY(page->isContentShown());
        QVERIFY(page->emptyHint()->isVisible());
        QVERIFY(!page->refreshButton());
        // The table's empty list shows first; the server is asked after it.
        QTRY_COMPARE(m_fixture->server.requestsTo(QStringLiteral("book/list")).size(), 1);
        // The field "t" carries the wanted visibility, here 0 for hidden books.
        QCOMPARE(
            m_fixture->server.requestsTo(QStringLiteral("book/list")).constLast().field(QStringLiteral("t")),
            QStringLiteral("0"));
    }

    void phoneOptionsStoreTheColumns()
    {
        putBook(51, 1);
        putBook(52, 2);
        BookListPage* page = open(QSize(400, 860));
        QTRY_COMPARE(page->grid()->cards().size(), 3);
        QCOMPARE(page->grid()->columns(), 1);
        page->showSettingSheet();
        QAbstractButton* two = nullptr;
        // The assignment sits inside the polled condition, so every try searches again and "two"
        // ends up holding the button once the dialog has built it.
        QTRY_VERIFY((two = m_host->widget.findChild<QAbstractButton*>(QStringLiteral("bookColumns2"))) !=
                    nullptr);
        // Both choices keep their whole words in the phone's narrow dialog.
        auto* one = m_host->widget.findChild<QAbstractButton*>(QStringLiteral("bookColumns1"));
        QVERIFY(one);
        for (QAbstractButton* choice : {one, two}) {
            QTRY_VERIFY(choice->isVisible());
            QVERIFY2(choice->width() >= choice->sizeHint().width(), qPrintable(choice->text()));
        }
        two->click();
        // The click stores the count under the user's key, and the open page follows without being
        // reopened. The new ratio of 2.0 is the one from the "phone, two chosen" row.
        QCOMPARE(KV::getUserInt(QStringLiteral("book_list_cols")), 2);
        QTRY_COMPARE(page->grid()->columns(), 2);
        QCOMPARE(page->grid()->ratio(), 2.0);
    }

    void desktopOptionsHaveNoColumnRow()
    {
        putBook(61, 1);
        BookListPage* page = open(QSize(1280, 800));
        QTRY_VERIFY(page->isContentShown());
        page->showSettingSheet();
        // Waiting for another row of the dialog first proves that it has been built. Without that,
        // the missing column row would pass on a dialog that is not there yet.
        QTRY_VERIFY(m_host->widget.findChild<QWidget*>(QStringLiteral("bookOptionHidden")));
        QVERIFY(!m_host->widget.findChild<QWidget*>(QStringLiteral("bookColumnsRow")));
    }

    void arrowsMoveBetweenCardsAndEnterSwitches()
    {
        putBook(71, 1);
        putBook(72, 2);
        putBook(73, 3);
        BookListPage* page = open(QSize(400, 860));
        QTRY_COMPARE(page->grid()->cards().size(), 4);
        // The default book is card 0, so this is book 71 and the next one is book 72.
        BookItemWidget* first = page->grid()->cards().at(1);
        first->setFocus();
        QTRY_VERIFY(first->hasFocus());
        // The phone window shows one column, so the card below is the next in the list. With more
        // columns, Down would not have to land on index 2.
        QTest::keyClick(first, Qt::Key_Down);
        QTRY_VERIFY(page->grid()->cards().at(2)->hasFocus());
        QTest::keyClick(page->grid()->cards().at(2), Qt::Key_Return);
        QCOMPARE(BookManager::instance().getCurrentBookId(), 72);
        QTRY_COMPARE(navigator()->depth(), 1);
    }

    void refreshEventReloadsOnlyItsVisibility()
    {
        putBook(81, 1);
        BookListPage* page = open(QSize(1280, 800));
        QTRY_COMPARE(page->grid()->cards().size(), 2);
        putBook(82, 2);
        // Fresh stamps: the event reloads the table, and the table has one book.
        EventBus::eventBus().sendEvent(QStringLiteral("book_refresh_local"), QVariantList{0});
        // The event names visibility 0 and this page shows 1, so nothing should change. There is
        // no change to poll for, hence the fixed wait before counting the default book and book
        // 81.
        QTest::qWait(50);
        QCOMPARE(page->grid()->cards().size(), 2);
        // The server list replaced the table: book 82 now comes from there.
        KV::saveUserInt(QStringLiteral("book_refresh_1"), 0);
        EventBus::eventBus().sendEvent(QStringLiteral("book_refresh_local"), QVariantList{1});
        // The default book, 81 and 82. The zeroed stamp made the list for visibility 1 due, so the
        // event for that visibility went on to the server.
        QTRY_COMPARE(page->grid()->cards().size(), 3);
    }
};

// The test class is declared in a source file, so its generated meta-object code has to be
// included below; without it the program would not link.
ZV_TEST_MAIN(TestBookListPage)
#include "tst_book_list_page.moc"
