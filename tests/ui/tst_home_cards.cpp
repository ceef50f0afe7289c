/*
 * These tests drive three parts of the home page: the bottom tab bar, the month's header card and
 * the reimbursement row. Each case starts in init() from a fresh key-value folder, a temporary
 * database, a clock fixed in March 2026 and reset account, event and page records, because those
 * managers are shared by the whole process. Month data goes in through monthWith(), and the
 * widgets are then read back through their accessors or clicked inside a real page stack made by
 * host(). Cases that depend on a book or its cover sign in first.
 */
#include "core/event_bus.h"
#include "core/kv.h"
#include "core/zv_money_formatter.h"
#include "i18n/s.h"
#include "model/billlist/home_page_data_list.h"
#include "model/book.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "support/bill_builder.h"
#include "support/fake_clock.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "ui/bill/submit/submit_bill_page_state.h"
#include "ui/bill/submit_bill_page.h"
#include "ui/home/book_entry_for_pc.h"
#include "ui/home/frames/bao_xiao_entry_widget.h"
#include "ui/home/frames/home_page_tab_bar.h"
#include "ui/home/frames/main_header_widget.h"
#include "ui/kit/amount_label.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/page_navigator.h"
#include "ui/namedpages/named_pages.h"
#include "ui/theme/theme_helper.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QToolButton>

#include <cmath>

using namespace zv;
using namespace zv::test;

namespace {

const QString kUid = QStringLiteral("10086");

// Packs bills into a list for March 2026, the month in which init() sets the clock. The same
// filter goes to the constructor and to refresh(), so the list's month and its contents agree. An
// empty bill list is valid and gives a month whose balance is 0.00.
std::shared_ptr<const HomePageDataList> monthWith(const QList<Bill>& bills)
{
    const DateFilter filter = DateFilter::create(2026, 3);
    auto list = std::make_shared<HomePageDataList>(filter);
    list->refresh(bills, filter);
    return list;
}

} // namespace

class TestHomeCards : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> clock;
    // The bill editor reads its categories.
    std::unique_ptr<TempDatabase> db;

    // QVERIFY leaves a function through a plain return, so a helper that uses it has to return
    // void.
    static void signIn()
    {
        QVERIFY(AccountManager::instance().onPreLogin(User(kUid), QStringLiteral("tok")));
    }

    /// A window with a page stack whose root holds `content`.
    static std::unique_ptr<PageNavigator> host(QWidget* content)
    {
        // The returned pointer owns the window. A test keeps it in a local variable until its last
        // check, because the raw widget pointers it works with sit inside that window.
        auto nav = std::make_unique<PageNavigator>(content);
        nav->resize(400, 860);
        nav->show();
        return nav;
    }

private Q_SLOTS:
    // Runs once for the whole class, while init() and cleanup() run around each test and each data
    // row.
    void initTestCase() { AccountManager::installHooks(); }

    void init()
    {
        EventBus::eventBus().clear();
        // A new folder for each case keeps stored values of one case from reaching the next.
        KV::initAt(TestEnvironment::newFolder(QStringLiteral("homecards")));
        AccountManager::instance().resetForTest();
        NamedPages::reset();
        // Fixed separators make expected texts such as "379.50" hold whatever the machine's locale
        // is.
        ZVMoneyFormatter::setSeparators(QStringLiteral("."), QStringLiteral(","));
        // localTime() gives seconds and the clock takes milliseconds, hence the factor of 1000.
        clock = std::make_unique<FakeClock>(localTime(2026, 3, 5) * 1000);
        db = std::make_unique<TempDatabase>(QStringLiteral("homecards"));
    }
    void cleanup()
    {
        // Both managers go back to their start state while the clock and the database still exist;
        // those two are dropped last.
        AccountManager::instance().resetForTest();
        BookManager::instance().init();
        clock.reset();
        db.reset();
    }

    // The tab bar.

    void tabBarHighlightsOnlyTheCurrentTab_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("bill");
        QTest::addColumn<bool>("asset");
        QTest::newRow("bills") << 0 << true << false;
        QTest::newRow("assets") << 2 << false << true;
        // Index 1 belongs to the add button between the two tabs. Passing it as the current tab
        // leaves both tabs unlit.
        QTest::newRow("add slot is never a tab") << 1 << false << false;
    }
    void tabBarHighlightsOnlyTheCurrentTab()
    {
        QFETCH(int, current);
        QFETCH(bool, bill);
        QFETCH(bool, asset);
        HomePageTabBar bar(current, {});
        QCOMPARE(bar.billTab()->isHighlighted(), bill);
        QCOMPARE(bar.assetTab()->isHighlighted(), asset);
        QVERIFY(!bar.addButton()->isHighlighted());
        const QColor accent = ThemeHelper::currentTheme().scheme.secondary;
        // Comparing the equality with the flag checks both directions: a lit tab has the accent
        // colour, and an unlit tab must not have it.
        QCOMPARE(bar.billTab()->currentColor() == accent, bill);
        QCOMPARE(bar.assetTab()->currentColor() == accent, asset);
        QCOMPARE(bar.billTab()->label(), S::bill());
        QCOMPARE(bar.assetTab()->label(), S::asset_title_short());
        QVERIFY(bar.addButton()->label().isEmpty());
        QCOMPARE(bar.addButton()->accessibleName(), S::a11y_add_bill_btn());
    }

    void tabClicksReportTheirIndex()
    {
        QList<int> clicks;
        auto* bar = new HomePageTabBar(0, [&clicks](int index) { clicks << index; });
        auto nav = host(bar);
        // This click lands near the tab's corner, so the whole tab has to react and not just its
        // icon or text. The next click uses the default position, the centre.
        QTest::mouseClick(bar->assetTab(), Qt::LeftButton, {}, QPoint(2, 2));
        QTest::mouseClick(bar->billTab(), Qt::LeftButton);
        QCOMPARE(clicks, (QList<int>{2, 0}));
        // The bar keeps no choice of its own.
        QCOMPARE(bar->currentIndex(), 0);
        // A tab click goes to the callback and pushes no page.
        QCOMPARE(nav->top(), nav->root());
    }

    void addButtonOpensTheEditor_data()
    {
        QTest::addColumn<bool>("hold");
        QTest::addColumn<int>("initType");
        QTest::newRow("click: spending") << false << 0;
        QTest::newRow("press and hold: income") << true << 1;
    }
    void addButtonOpensTheEditor()
    {
        QFETCH(bool, hold);
        QFETCH(int, initType);
        QList<int> clicks;
        auto* bar = new HomePageTabBar(0, [&clicks](int index) { clicks << index; });
        auto nav = host(bar);
        QWidget* add = bar->addButton();
        // A hold needs a separate press and release, as mouseClick() would let go at once. The
        // wait runs 150 ms past the hold time to leave room for a late timer. If the release also
        // counted as a click, a second editor for spending would end up on top.
        if (hold) {
            QTest::mousePress(add, Qt::LeftButton);
            QTest::qWait(HomePageTabBar::kHoldMs + 150);
            QTest::mouseRelease(add, Qt::LeftButton);
        } else {
            QTest::mouseClick(add, Qt::LeftButton);
        }
        auto* editor = qobject_cast<SubmitBillPage*>(nav->top());
        QVERIFY(editor);
        QCOMPARE(editor->state().args().initType, initType);
        // The editor is opened without a preset bill time.
        QVERIFY(!editor->state().args().billTime);
        // The add button opens the editor itself and does not report index 1 through the tab
        // callback.
        QVERIFY(clicks.isEmpty());
        // One press opens one editor.
        QCOMPARE(nav->findChildren<SubmitBillPage*>().size(), 1);
    }

    // The month header card.

    void headerShowsBalanceAndTotals()
    {
        signIn();
        MainHeaderWidget card(monthWith({makeBill(1, Bill::kIncome, 500, localTime(2026, 3, 2)),
                                         makeBill(2, Bill::kSpend, 120.5, localTime(2026, 3, 3))}));
        // Income less spending: 500 - 120.50 = 379.50.
        QCOMPARE(card.balanceText(), QStringLiteral("379.50"));
        QCOMPARE(card.balanceLabel()->text(), QStringLiteral("379.50"));
        QCOMPARE(card.bottomLineText(), S::month_income() + QStringLiteral(": 500.00  ") + S::month_spend() +
                                            QStringLiteral(": 120.50"));
        QCOMPARE(card.bottomLabel()->text(), card.bottomLineText());
        QCOMPARE(card.accessibleName(), S::a11y_home_header_image() + QStringLiteral(": ") +
                                            S::month_balance() + QStringLiteral(" 379.50 ") +
                                            card.bottomLineText());
        QCOMPARE(card.balanceLabel()->font().pointSize(), 22);
        QVERIFY(card.balanceLabel()->font().bold());

        // A new list shows its totals at once.
        card.setDataList(monthWith({}));
        QCOMPARE(card.balanceLabel()->text(), QStringLiteral("0.00"));
        // A null list is accepted and reads like an empty month.
        card.setDataList(nullptr);
        QCOMPARE(card.balanceText(), QStringLiteral("0.00"));
    }

    // The rows cover both inputs of the rule. Signed in, "-" and "--" mean a plain card and an
    // address means a picture. Signed out, the given cover gives way to the default one, which is
    // a picture, and the book button is gone.
    void headerCoverRules_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("cover");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<bool>("button");
        QTest::newRow("plain --") << true << "--" << false << true;
        QTest::newRow("plain -") << true << "-" << false << true;
        QTest::newRow("picture") << true << "http://127.0.0.1:9/c.png" << true << true;
        QTest::newRow("signed out ignores the cover") << false << "--" << true << false;
    }
    void headerCoverRules()
    {
        QFETCH(bool, signedIn);
        QFETCH(QString, cover);
        QFETCH(bool, picture);
        QFETCH(bool, button);
        if (signedIn)
            signIn();
        MainHeaderWidget card(monthWith({}), cover);
        QCOMPARE(card.coverInForce(), signedIn ? cover : Book::DEFAULT_COVER());
        // Read straight after construction with no wait, so it tells which kind of cover is in
        // force and not that a download has ended.
        QCOMPARE(card.hasPicture(), picture);
        QCOMPARE(bool(card.bookButton()), button);
        // The text colour follows the background: white on a picture, the theme's onSurface on a
        // plain card.
        const QColor text = card.balanceLabel()->palette().color(QPalette::WindowText);
        if (picture)
            QCOMPARE(text, QColor(Qt::white));
        else
            QCOMPARE(text, ThemeHelper::currentTheme().scheme.onSurface);
    }

    void headerBookButtonNamesTheBook()
    {
        signIn();
        MainHeaderWidget card(monthWith({}));
        QVERIFY(card.bookButton());
        const Book& book = BookManager::instance().currentBook();
        // A book may have no name or an empty one; the default name is expected in both cases.
        const QString name = book.name && !book.name->isEmpty() ? *book.name : S::book_default_name();
        QVERIFY(card.bookButton()->text().startsWith(name));
        QCOMPARE(card.bookButton()->accessibleName(), S::a11y_book_entry_button());
        QCOMPARE(card.bookButton()->font().pointSize(), 12);
    }

    void headerPreviewShowsTheSetCoverWithoutTexts()
    {
        signIn();
        // The third argument asks for the preview form, which draws the cover alone.
        MainHeaderWidget card(monthWith({}), QStringLiteral("--"), true);
        QVERIFY(!card.balanceLabel());
        QVERIFY(!card.bookButton());
        // Stronger than the two checks above it: no label of any kind may exist in a preview.
        QVERIFY(!card.findChild<QLabel*>());
        QVERIFY(!card.hasPicture());
        card.setCover(QStringLiteral("http://127.0.0.1:9/b.png"));
        QCOMPARE(card.coverInForce(), QStringLiteral("http://127.0.0.1:9/b.png"));
        QVERIFY(card.hasPicture());
        QVERIFY(!card.balanceLabel());
        // Back to the book's own cover.
        card.setCover(std::nullopt);
        QCOMPARE(card.coverInForce(), BookManager::instance().currentBook().getCover());
    }

    void headerNamesTheNewBookRightAfterASwitch_data()
    {
        QTest::addColumn<bool>("fromDefault");
        QTest::newRow("to another book") << true;
        QTest::newRow("back to the default book") << false;
    }
    // The book's name shows as soon as the book is switched, not only once
    // the new book's home data has loaded.
    void headerNamesTheNewBookRightAfterASwitch()
    {
        QFETCH(bool, fromDefault);
        signIn();
        // The plain cover "-" is one of those that headerCoverRules() shows with a book button, so
        // the button can be read on either side of the switch.
        Book travel(9, kUid);
        travel.name = QStringLiteral("Travel");
        travel.cover = QStringLiteral("-");
        // The second row begins in Travel, so the switch under test is the way back to the default
        // book.
        if (!fromDefault)
            QVERIFY(BookManager::instance().switchBook(travel, false));
        const Book target = fromDefault ? travel : Book::newDefaultBook();
        const QString before = fromDefault ? S::book_default_name() : QStringLiteral("Travel");
        MainHeaderWidget card(monthWith({}));
        // A second view of the current book's name, which has to follow the same switch as the
        // header.
        BookEntryForPC entry;
        QVERIFY(card.bookButton()->text().startsWith(before));
        QCOMPARE(entry.bookName(), before);
        QVERIFY(BookManager::instance().switchBook(target, false));
        // The button is fetched again after the switch instead of being kept in a variable, since
        // a rebuild of the card may replace it.
        QVERIFY(card.bookButton());
        QVERIFY2(card.bookButton()->text().startsWith(*target.name), qPrintable(card.bookButton()->text()));
        QCOMPARE(entry.bookName(), *target.name);
    }

    void headerRebuildsOnlyForTheCurrentBook()
    {
        signIn();
        MainHeaderWidget card(monthWith({}));
        const int before = card.builds();
        // The current id plus one is sure to differ from the current book's id.
        Book other(BookManager::instance().getCurrentBookId() + 1, kUid);
        EventBus::eventBus().sendEvent(QStringLiteral("book.submit"), QVariant::fromValue(other));
        // A payload that is not a book has to be ignored as well.
        EventBus::eventBus().sendEvent(QStringLiteral("book.submit"), QVariant(7));
        QCOMPARE(card.builds(), before);
        EventBus::eventBus().sendEvent(QStringLiteral("book.submit"),
                                       QVariant::fromValue(BookManager::instance().currentBook()));
        QCOMPARE(card.builds(), before + 1);
    }

    void headerKeepsItsShapeAndTopMargin()
    {
        MainHeaderWidget card(monthWith({}));
        QVERIFY(card.hasHeightForWidth());
        // Twice the width doubles the card's part of the height, 140 to 280, while the top margin
        // is added once and does not scale.
        QCOMPARE(card.heightForWidth(347), 140 + MainHeaderWidget::kTopMargin);
        QCOMPARE(card.heightForWidth(694), 280 + MainHeaderWidget::kTopMargin);
    }

    void aWideListKeepsTheHeaderAReadableColumn_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("cardWidth");
        // The card fills the widget up to a width of 720 and is centred beyond that. For 1264 the
        // left edge is (1264 - 720) / 2 = 272; for 384 it is 0.
        QTest::newRow("phone") << 384 << 384;
        QTest::newRow("tablet") << 804 << 720;
        QTest::newRow("wide window") << 1264 << 720;
    }
    void aWideListKeepsTheHeaderAReadableColumn()
    {
        QFETCH(int, width);
        QFETCH(int, cardWidth);
        MainHeaderWidget card(monthWith({}));
        card.resize(width, card.heightForWidth(width));
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        // The window system may apply the size later, so the height is polled.
        QTRY_COMPARE(card.height(), card.heightForWidth(width));
        const QRect drawn = card.cardRect();
        QCOMPARE(drawn.width(), cardWidth);
        QCOMPARE(drawn.left(), (width - cardWidth) / 2);
        // cardRect() leaves out the top margin, so its height comes from the aspect ratio alone.
        QCOMPARE(drawn.height(), int(std::lround(cardWidth / MainHeaderWidget::kAspect)));
        // The balance and the totals stand inside the card, not at the window's edges.
        QTRY_VERIFY(card.balanceLabel());
        // mapTo() turns the label's corner into the card's coordinates, the same ones cardRect()
        // uses.
        const QRect balance(card.balanceLabel()->mapTo(&card, QPoint()), card.balanceLabel()->size());
        QVERIFY2(balance.left() >= drawn.left() && balance.left() < drawn.left() + 40,
                 qPrintable(QString::number(balance.left())));
        const QRect bottom(card.bottomLabel()->mapTo(&card, QPoint()), card.bottomLabel()->size());
        QVERIFY(drawn.contains(bottom));
    }

    // The reimbursement row.

    void baoXiaoSummary_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("open");
        QTest::addColumn<QString>("expected");
        QTest::newRow("partly open") << 300.0 << 120.0 << "Unreimbursed: 120.00 | Total: 300.00";
        // With nothing open, the first part of the text and the divider are dropped; the total
        // stays even when it is zero.
        QTest::newRow("all reimbursed") << 300.0 << 0.0 << "Total: 300.00";
        QTest::newRow("nothing") << 0.0 << 0.0 << "Total: 0.00";
    }
    void baoXiaoSummary()
    {
        QFETCH(double, total);
        QFETCH(double, open);
        QFETCH(QString, expected);
        QCOMPARE(BaoXiaoEntryWidget::summaryText(total, open), expected);
        BaoXiaoEntryWidget row(total, open);
        QCOMPARE(row.summaryLabel()->text(), expected);
    }

    void baoXiaoRowFitsAPhoneWidth_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("open");
        QTest::newRow("partly open") << 300.0 << 120.0;
        QTest::newRow("large amounts") << 98765.43 << 12345.67;
    }
    void baoXiaoRowFitsAPhoneWidth()
    {
        QFETCH(double, total);
        QFETCH(double, open);
        // A 400-wide window with the list's side margins.
        auto* row = new BaoXiaoEntryWidget(total, open);
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(8, 0, 8, 0);
        column->addWidget(row);
        // The stretch takes up the spare height below the row.
        column->addStretch(1);
        auto nav = host(page);
        QTRY_VERIFY(row->width() > 0);
        QVERIFY(row->summaryLabel()->showsWholeText());
        // The summary starts after the title ends.
        const QList<QLabel*> labels = row->findChildren<QLabel*>();
        for (const QLabel* label : labels) {
            // geometry() is relative to the parent, so the comparison is meaningful for labels
            // that share the summary's parent. A label placed deeper in the row would need its
            // position mapped first.
            if (label != row->summaryLabel())
                QVERIFY(label->geometry().right() < row->summaryLabel()->geometry().left());
        }
    }

    void baoXiaoRowOpensTheReimbursementPage()
    {
        auto* row = new BaoXiaoEntryWidget(300, 120);
        auto nav = host(row);
        QTest::mouseClick(row, Qt::LeftButton);
        const QList<NamedPages::Opened> opened = NamedPages::opened();
        // The count of one relies on init() having reset the record of opened pages.
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().name, QString(PageNames::kBxManage));
        QCOMPARE(opened.first().args.value(QStringLiteral("type")).toInt(), 0);
    }
};

// The class has Q_OBJECT inside a .cpp file, so the moc output has to be included after the class
// declaration.
ZV_TEST_MAIN(TestHomeCards)
#include "tst_home_cards.moc"
