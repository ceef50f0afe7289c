// The budget display controls (ring, total card, category rows, title) and
// the per-book home budget switch.
#include "core/core_hooks.h"
#include "core/event_bus.h"
#include "core/format_money.h"
#include "core/kv.h"
#include "core/user_api_configs.h"
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "model/book.h"
#include "model/home/home_state.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "support/test_environment.h"
#include "support/test_main.h"
#include "support/toast_recorder.h"
#include "ui/budget/budget_category_widget.h"
#include "ui/budget/budget_text.h"
#include "ui/budget/budget_title_widget.h"
#include "ui/budget/full_budget_widget.h"
#include "ui/category/category_item.h"
#include "ui/home/budget/budget_circle_progress_widget.h"
#include "ui/home/budget/budget_entry_switch.h"
#include "ui/kit/amount_label.h"
#include "ui/kit/figure_mark.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/plain_label.h"

#include <QMenu>
#include <QtTest>
#include <cmath>

using namespace zv;
using namespace zv::test;

namespace {

// The user id shared by the budgets, the book and the sign-in below, so that all three belong to
// one user.
const QString kUid = QStringLiteral("u-budget-controls");

// Builds a monthly total budget for book 7. The spending figures are written straight into the
// fields, so no bills or database are needed; the arguments left out stay 0, which means no
// category sums and nothing spent outside the budgets.
UserBudget total(double limit, double used, double cateLimit = 0, double cateUsed = 0, double notBudget = 0)
{
    UserBudget b(7, UserBudget::kFlagTotal, limit, UserBudget::kTypeMonth, QStringLiteral("2025,6"), kUid);
    b.used = used;
    b.totalCateLimit = cateLimit;
    b.totalCateUsed = cateUsed;
    b.notBudgetUsed = notBudget;
    return b;
}

// Builds a category budget in the same book and month as total(), so both can go into one set.
// With sub the category is id 12 on level 2 under parent 1; without it, it is id 1 itself on level
// 1 with parent -1. The count is the number of bills that the row's subtitle reports.
UserBudget categoryBudget(double limit, double used, int count, bool sub)
{
    Category c(QStringLiteral("Food"), 0);
    c.id = sub ? 12 : 1;
    c.level = sub ? 2 : 1;
    c.parentid = sub ? 1 : -1;
    UserBudget b = UserBudget::newCategoryBudget(kUid, 7, UserBudget::kTypeMonth, QStringLiteral("2025,6"), limit, c,
                                                 used, count);
    return b;
}

// The owner is kUid, the same user that the tests sign in with before they switch to this book.
Book book(qint64 id)
{
    Book b;
    b.bookid = id;
    b.name = QStringLiteral("Home");
    b.userid = kUid;
    return b;
}

} // namespace

// Most controls are built directly from hand-made budgets and read back through their accessors,
// mostly as data-driven pairs where a _data slot holds the expected values. Account, book, hooks
// and event bus are process-wide, so init() and cleanup() put them back around each test; only the
// tests that need a signed-in user or a current book set them up themselves.
class TestBudgetControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { S::load(AppLocale(QStringLiteral("en"))); }

    // Each test starts signed out on a key-value store in a new folder, so a value stored by one
    // test, such as the home entry that homeSwitch() writes, cannot be read by the next.
    void init()
    {
        KV::initAt(TestEnvironment::newFolder(QStringLiteral("budget-controls")));
        AccountManager::instance().resetForTest();
        BookManager::instance().init();
    }
    // Undoes what a test may have left in the singletons, including the user id hook from
    // homeSwitch(). The store is closed last, after the managers have been put back.
    void cleanup()
    {
        AccountManager::instance().resetForTest();
        BookManager::instance().init();
        CoreHooks::reset();
        EventBus::eventBus().clear();
        KV::close();
    }

    // Progress is the share still left, not the share spent: with 500 and 120.5 used, 379.50 is
    // left and 379.5 / 500 = 0.759. Over the limit the ring is full and shows the excess, 650 -
    // 500 = 150. Spending exactly the limit still counts as "Left" with 0.00, so exceeding is a
    // strict comparison. Without a limit the amount is the spending itself, 40. The table puts the
    // limit first, the constructor the spending.
    void ring_data()
    {
        QTest::addColumn<double>("limit");
        QTest::addColumn<double>("used");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<double>("progress");
        QTest::addColumn<bool>("spendColour");
        QTest::newRow("over the limit") << 500.0 << 650.0 << "Exceeded" << "150" << 1.0 << true;
        QTest::newRow("800 with 1000 used") << 800.0 << 1000.0 << "Exceeded" << "200" << 1.0 << true;
        QTest::newRow("cents left") << 500.0 << 120.5 << "Left" << "379.50" << 0.759 << false;
        QTest::newRow("exactly at the limit") << 500.0 << 500.0 << "Left" << "0.00" << 0.0 << false;
        QTest::newRow("no limit") << 0.0 << 40.0 << "Left" << "40" << 0.0 << false;
    }
    void ring()
    {
        QFETCH(double, limit);
        QFETCH(double, used);
        QFETCH(QString, label);
        QFETCH(QString, amount);
        QFETCH(double, progress);
        QFETCH(bool, spendColour);
        // Null label texts make the ring use its own wording, which the table expects as "Left"
        // and "Exceeded".
        BudgetCircleProgressWidget ring(used, limit, 60, 4, QString(), QString());
        QCOMPARE(ring.label(), label);
        QCOMPARE(ring.amountText(), amount);
        // QCOMPARE on doubles is a fuzzy comparison, so the computed quotient need not match 0.759
        // to the last bit.
        QCOMPARE(ring.progress(), progress);
        QCOMPARE(ring.isFull(), spendColour);
        ring.show();
        QCOMPARE(ring.labelWidget()->text(), label);
        QCOMPARE(ring.amountWidget()->text(), amount);
        // The whole amount must be visible as well as stored, since a label can hold the right
        // text and still draw it cut off.
        QVERIFY(ring.amountWidget()->showsWholeText());
        QVERIFY(ring.labelWidget()->font().pointSize() <= 10);
        QVERIFY(ring.labelWidget()->fontMetrics().horizontalAdvance(label) <= ring.labelWidget()->width());
    }

    // The expected place follows from the length of the text. 100 - 20 gives the short "80", which
    // fits; 12000 - 8123.45 gives 3876.55, which does not fit a 68 ring. The row without a limit
    // shows its spending of 1120. A label of two words can break at the space and stay inside,
    // while a single long word cannot, and then it moves under the ring and takes the amount
    // along.
    void ringTextsStayLegibleAndOffTheRing_data()
    {
        QTest::addColumn<double>("used");
        QTest::addColumn<double>("limit");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("stroke");
        QTest::addColumn<QString>("leftText");
        QTest::addColumn<bool>("amountInside");
        QTest::newRow("short amount in a wide ring") << 20.0 << 100.0 << 96 << 12 << QString() << true;
        QTest::newRow("cents in the total card's ring") << 8123.45 << 12000.0 << 68 << 6 << QString() << false;
        QTest::newRow("a million in a row's ring") << 0.0 << 1000000.0 << 60 << 4 << QString() << false;
        QTest::newRow("a short amount in a row's ring") << 1120.0 << 0.0 << 60 << 4 << QString() << true;
        QTest::newRow("long label in today's ring")
            << 10.0 << 77.5 << 72 << 8 << QStringLiteral("Remaining today") << true;
        QTest::newRow("a word wider than the ring")
            << 10.0 << 77.5 << 60 << 4 << QStringLiteral("Übertragungsrest") << false;
    }

    void ringTextsStayLegibleAndOffTheRing()
    {
        QFETCH(double, used);
        QFETCH(double, limit);
        QFETCH(int, size);
        QFETCH(int, stroke);
        QFETCH(QString, leftText);
        QFETCH(bool, amountInside);
        // One text serves as both labels, so a row controls the wording whichever state the ring
        // is in.
        BudgetCircleProgressWidget ring(used, limit, size, stroke, leftText, leftText);
        ring.show();
        QCOMPARE(ring.diameter(), size);
        QCOMPARE(ring.isAmountInside(), amountInside);
        QCOMPARE(ring.ringRect().size(), QSizeF(size, size));
        QVERIFY(ring.width() >= size);
        // Never below 7 points, never shrunk by the amount label, never cut.
        QVERIFY(ring.labelWidget()->font().pointSize() >= BudgetCircleProgressWidget::kLeastPointSize);
        // Compares the font the label really draws with, which shows that a long amount was moved
        // out of the ring and not made smaller.
        QCOMPARE(ring.amountWidget()->shownFont().pointSize(), BudgetCircleProgressWidget::kTextPointSize);
        QVERIFY(ring.amountWidget()->showsWholeText());
        const QRectF circle = ring.ringRect();
        // Radius of the free area within the stroke: a 60 ring with a stroke of 4 leaves 60 / 2 -
        // 4 = 26.
        const double inner = size / 2.0 - stroke;
        // A line is inside when its farthest corner is within the inner circle. In the 60 ring, a
        // text 40 wide whose far edge is 10 from the centre reaches hypot(20, 10), about 22.4,
        // which is below 26 + 1. The extra pixel allows for labels sitting on whole pixels.
        const auto staysInside = [&](const QLabel* line, int textWidth) {
            const QRect box = line->geometry();
            // QRect::bottom() is the last row of pixels and not the edge, so the lower distance
            // adds 1; without it the text would seem one pixel shorter than it is.
            const double farY = std::max(std::abs(box.top() - circle.center().y()),
                                         std::abs(box.bottom() + 1 - circle.center().y()));
            return std::hypot(std::min(textWidth, box.width()) / 2.0, farY) < inner + 1;
        };
        // Below means starting at or under the ring's lower edge and also ending within the
        // widget, because a wide amount would otherwise be clipped at the right.
        const auto staysBelow = [&](const QLabel* line) {
            return line->geometry().top() >= circle.bottom() && line->geometry().right() < ring.width();
        };
        const QFontMetrics amountMetrics(ring.amountWidget()->shownFont());
        const int amountWidth = amountMetrics.horizontalAdvance(ring.amountWidget()->text());
        QVERIFY(amountInside ? staysInside(ring.amountWidget(), amountWidth) : staysBelow(ring.amountWidget()));
        QVERIFY(ring.amountWidget()->width() >= amountWidth);
        // An inside label may wrap at spaces, so each word has to fit by itself, not the whole
        // text. Outside, the label comes first and the amount under it.
        if (ring.isLabelInside()) {
            for (const QString& word : ring.labelWidget()->text().split(QLatin1Char(' ')))
                QVERIFY(ring.labelWidget()->fontMetrics().horizontalAdvance(word) <= ring.labelWidget()->width());
        } else {
            QVERIFY(staysBelow(ring.labelWidget()));
            QVERIFY(ring.labelWidget()->geometry().bottom() < ring.amountWidget()->geometry().top());
        }
    }

    // Covers exceeded, partly spent and fully spent budgets in both ring sizes, for example 1020 -
    // 900 = 120 over the limit and 3000 - 2450.5 = 549.50 left. The amount is the same in both
    // languages, so any difference in placement could only come from the label.
    void ringPlacesItsTextsAlikeInEitherLanguage_data()
    {
        QTest::addColumn<double>("used");
        QTest::addColumn<double>("limit");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("stroke");
        // The budget page's rings: a category row's and the total card's.
        QTest::newRow("exceeded in a row") << 1020.0 << 900.0 << 60 << 4;
        QTest::newRow("a short amount left in a row") << 120.0 << 300.0 << 60 << 4;
        QTest::newRow("cents left in a row") << 2450.5 << 3000.0 << 60 << 4;
        QTest::newRow("nothing left in a row") << 5000.0 << 5000.0 << 60 << 4;
        QTest::newRow("exceeded, total card") << 13000.0 << 12000.0 << 68 << 6;
        QTest::newRow("cents left, total card") << 8123.45 << 12000.0 << 68 << 6;
    }
    void ringPlacesItsTextsAlikeInEitherLanguage()
    {
        QFETCH(double, used);
        QFETCH(double, limit);
        QFETCH(int, size);
        QFETCH(int, stroke);
        // Neither ring is shown, so the geometry compared below has to be settled by the
        // constructor already.
        BudgetCircleProgressWidget english(used, limit, size, stroke, QStringLiteral("Left"),
                                           QStringLiteral("Exceeded"));
        // Two Chinese characters are much narrower than "Exceeded"; the layout must not let that
        // move the amount or change the widget's size.
        BudgetCircleProgressWidget chinese(used, limit, size, stroke, QStringLiteral("\u5269\u4f59"),
                                           QStringLiteral("\u8d85\u652f"));
        QCOMPARE(english.isLabelInside(), chinese.isLabelInside());
        QCOMPARE(english.isAmountInside(), chinese.isAmountInside());
        QVERIFY(english.isLabelInside());
        QCOMPARE(english.amountWidget()->geometry(), chinese.amountWidget()->geometry());
        QCOMPARE(english.size(), chinese.size());
        // Each label sits on the same line, centred across the ring.
        QCOMPARE(english.labelWidget()->geometry().center().y(), chinese.labelWidget()->geometry().center().y());
        // Here the whole English label has to fit on one line, unlike the wrapping labels of the
        // test above.
        QVERIFY(english.labelWidget()->fontMetrics().horizontalAdvance(english.labelWidget()->text()) <=
                english.labelWidget()->width());
    }

    // The amount is far too long for a ring of 60. The expected text comes from formatMoney, so
    // the test asks only for completeness and does not depend on how separators are set.
    void ringKeepsALongAmountWhole()
    {
        BudgetCircleProgressWidget ring(0, 12'345'678.9, 60, 4, QString(), QString());
        ring.show();
        QCOMPARE(ring.amountWidget()->text(), formatMoney(12'345'678.9));
        QVERIFY(ring.amountWidget()->showsWholeText());
    }

    // Which spending is shown depends on the limits. A total of 1000 above the categories' 400
    // uses its own 300, while a total of 400 equal to the categories' sum uses the categories'
    // 120. Spending of 0 drops the "Expenses" part, and without a total budget the card reads "Not
    // Set".
    void totalCard_data()
    {
        QTest::addColumn<bool>("hasTotal");
        QTest::addColumn<double>("limit");
        QTest::addColumn<double>("used");
        QTest::addColumn<double>("cateLimit");
        QTest::addColumn<double>("cateUsed");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<double>("ringUsed");
        QTest::newRow("no total budget") << false << 0.0 << 0.0 << 0.0 << 0.0 << "Not Set" << 0.0;
        QTest::newRow("limit above the categories")
            << true << 1000.0 << 300.0 << 400.0 << 120.0
            << "Total: " + formatMoney(1000) + " | Expenses: " + formatMoney(300) << 300.0;
        QTest::newRow("limit equal to the categories")
            << true << 400.0 << 300.0 << 400.0 << 120.0
            << "Total: " + formatMoney(400) + " | Expenses: " + formatMoney(120) << 120.0;
        QTest::newRow("nothing spent") << true << 1000.0 << 0.0 << 0.0 << 0.0 << "Total: " + formatMoney(1000) << 0.0;
    }
    void totalCard()
    {
        QFETCH(bool, hasTotal);
        QFETCH(double, limit);
        QFETCH(double, used);
        QFETCH(double, cateLimit);
        QFETCH(double, cateUsed);
        QFETCH(QString, amount);
        QFETCH(double, ringUsed);
        const DateFilter month = DateFilter::create(2025, 6);
        QList<UserBudget> budgets;
        if (hasTotal)
            budgets << total(limit, used);
        // A category limit of 0 stands for no category budget in the set, not for a budget of 0.
        if (cateLimit > 0)
            budgets << categoryBudget(cateLimit, cateUsed, 1, false);
        BudgetSetV2 set;
        set.refresh(budgets, month);
        QCOMPARE(FullBudgetWidget::amountText(set), amount);
        // Declared before the card because the card's callback holds a reference to it.
        int taps = 0;
        FullBudgetWidget card(set, month, [&taps] { ++taps; });
        QCOMPARE(card.amountLine()->text(), amount);
        // The expected ring text comes from a separate ring of the same size and stroke. In the
        // row with equal limits that is 400 - 120 = 280 left, so a card that passed the total's
        // own 300 to its ring would fail here.
        QCOMPARE(card.ring()->amountText(), BudgetCircleProgressWidget(ringUsed, limit, 68, 6, {}, {}).amountText());
        QCOMPARE(card.ring()->diameter(), 68);
        // These budgets have no spending outside the budgets, so the extra line is not created at
        // all.
        QVERIFY(!card.notBudgetLine());
        card.resize(500, card.sizeHint().height());
        card.show();
        QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(taps, 1);
    }

    // Both rows describe the same numbers, 1008000 - 7354.50 = 1000645.50, and differ only in the
    // separators.
    void budgetAmountsFollowTheThousandsSwitch_data()
    {
        QTest::addColumn<int>("thousands");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("used");
        QTest::addColumn<QString>("left");
        QTest::newRow("switch off") << 0 << "1008000.00" << "7354.50" << "1000645.50";
        QTest::newRow("switch on") << 1 << "1,008,000.00" << "7,354.50" << "1,000,645.50";
    }

    void budgetAmountsFollowTheThousandsSwitch()
    {
        QFETCH(int, thousands);
        QFETCH(QString, limit);
        QFETCH(QString, used);
        QFETCH(QString, left);
        // Set before any text is made, as each text below is formatted when it is asked for.
        UserApiConfigs::updateUserSwitch(QStringLiteral("thousands"), thousands);
        const DateFilter month = DateFilter::create(2025, 6);
        BudgetSetV2 set;
        // The total equals the category limit, which makes the card take the categories' spending.
        // Both budgets hold 7354.5, so the expected text is the same either way and only the
        // formatting is under test.
        set.refresh({total(1008000, 7354.5), categoryBudget(1008000, 7354.5, 3, false)}, month);
        QCOMPARE(FullBudgetWidget::amountText(set), QStringLiteral("Total: %1 | Expenses: %2").arg(limit, used));
        QCOMPARE(BudgetCategoryWidget::subtitleText(categoryBudget(1008000, 7354.5, 3, false)),
                 QStringLiteral("Total: %1 | 3 bills").arg(limit));
        QCOMPARE(BudgetCircleProgressWidget(7354.5, 1008000, 60, 4, {}, {}).amountText(), left);
        UserApiConfigs::onLogout();
    }

    void totalCardShowsTheSpendingLeftOutOfBudgets()
    {
        // Tapping the extra line opens a list of bills, so this test needs a signed-in user and a
        // current book, unlike the other card tests.
        QVERIFY(AccountManager::instance().onPreLogin(User(kUid), QStringLiteral("t")));
        QVERIFY(BookManager::instance().switchBook(book(7), false));
        BudgetSetV2 set;
        UserBudget t = total(1000, 300, 0, 0, 88.5);
        // Puts the total into the set directly with its 88.5 spent outside the budgets, in place
        // of refresh() as used above.
        set.addFull(t, 1000);
        int taps = 0;
        QWidget window;
        window.resize(800, 600);
        // The window owns the card through the parent link. It also gives the overlay a place to
        // open, which is looked up among the window's children below.
        auto* card = new FullBudgetWidget(set, DateFilter::create(2025, 6), [&taps] { ++taps; }, &window);
        card->setGeometry(0, 0, 800, card->sizeHint().height());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(card->notBudgetLine());
        const auto* line = card->notBudgetLine()->findChild<QLabel*>(QStringLiteral("FullBudgetNotBudgetText"));
        QVERIFY(line);
        // A sentence that wraps, its amount held whole by the screenshot test.
        QVERIFY(line->wordWrap());
        QVERIFY(FigureMark::isMarked(line));
        QCOMPARE(line->text(), QStringLiteral("There are ") + formatMoney(88.5) +
                                   QStringLiteral(" expenses not included in the budget"));
        // A tap on the line opens the flagged bills, not the card's tap.
        QTest::mouseClick(card->notBudgetLine(), Qt::LeftButton, {}, QPoint(4, 4));
        QCOMPARE(taps, 0);
        // Retried, because the overlay may appear only after the event loop has run.
        QTRY_VERIFY(window.findChild<ModalOverlay*>());
    }

    // The line appears only for a single month of a book with its own range. It is absent for
    // month -1, which stands for the whole year, for a default configuration and for no
    // configuration. Its text must match what BookConfig displays for the same month.
    void totalCardDateLine()
    {
        BookConfig config;
        config.setRangeValue(QStringLiteral("m10"));
        const auto month = FullBudgetWidget::dateText(config, DateFilter::create(2025, 6));
        QVERIFY(month);
        QCOMPARE(*month, *BookConfig::getRangDisplay(config, 2025, 6));
        QVERIFY(!FullBudgetWidget::dateText(config, DateFilter::create(2025, -1)));
        QVERIFY(!FullBudgetWidget::dateText(BookConfig(), DateFilter::create(2025, 6)));
        QVERIFY(!FullBudgetWidget::dateText(std::nullopt, DateFilter::create(2025, 6)));
    }

    // Zero bills leave the count out, and 1 takes the singular. A sub-category row starts 16 + 34
    // + 12 = 62 from the left, the same inset as the 62 in the divider table.
    void categoryRow_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("sub");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<int>("inset");
        QTest::newRow("no bills") << 0 << false << "Total: 300.00" << 16;
        QTest::newRow("with bills") << 4 << false << "Total: 300.00 | 4 bills" << 16;
        QTest::newRow("sub-category") << 1 << true << "Total: 300.00 | 1 bill" << 16 + 34 + 12;
    }
    void categoryRow()
    {
        QFETCH(int, count);
        QFETCH(bool, sub);
        QFETCH(QString, subtitle);
        QFETCH(int, inset);
        const UserBudget budget = categoryBudget(300, 120, count, sub);
        QCOMPARE(BudgetCategoryWidget::subtitleText(budget), subtitle);
        QCOMPARE(BudgetCategoryWidget::leftInsetFor(budget), inset);
        QList<QString> calls;
        BudgetCategoryCallbacks callbacks;
        callbacks.onTap = [&calls](const UserBudget&) { calls << QStringLiteral("tap"); };
        // The row has to hand over the category and the current limit along with the budget. A
        // failing check in here leaves only the lambda, but "edit" is then missing from the list
        // compared at the end.
        callbacks.onEdit = [&calls](const UserBudget&, const std::optional<Category>& c, double limit) {
            QVERIFY(c);
            QCOMPARE(limit, 300.0);
            calls << QStringLiteral("edit");
        };
        callbacks.onDelete = [&calls](const UserBudget&) { calls << QStringLiteral("delete"); };
        BudgetCategoryWidget row(budget, false, callbacks);
        row.resize(400, row.sizeHint().height());
        row.show();
        QCOMPARE(row.subtitle()->text(), subtitle);
        // The computed inset must also be where the icon really lands once the row is shown and
        // laid out.
        QCOMPARE(row.findChild<CategoryIconView*>()->x(), inset);
        QCOMPARE(row.ring()->diameter(), 60);
        QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(200, 10));
        // Edit and delete are called directly here; the menu that offers them has its own test
        // below.
        row.edit();
        row.remove();
        // Comparing the ordered list also proves that no action fired twice or set off another.
        QCOMPARE(calls, (QList<QString>{"tap", "edit", "delete"}));
    }

    void categoryRowActionsAreAMenu()
    {
        BudgetCategoryWidget row(categoryBudget(300, 120, 0, false), false, {});
        row.resize(400, row.sizeHint().height());
        row.show();
        QTest::keyClick(&row, Qt::Key_Menu);
        QMenu* menu = nullptr;
        // The menu may open only after the event loop runs, so the lookup is retried, and the
        // assignment inside it keeps the menu for the checks that follow.
        QTRY_VERIFY((menu = row.findChild<QMenu*>()));
        QCOMPARE(menu->actions().size(), 2);
        QCOMPARE(menu->actions().at(0)->text(), S::common_edit());
        QCOMPARE(menu->actions().at(1)->text(), S::common_delete());
        // An open popup grabs the input, so it is closed before the row goes away.
        menu->close();
    }

    // Being last wins and gives no line. A line inside a group, after its header or one of its sub
    // rows, starts at 62, level with the sub-categories' content. The last sub row goes back to 0,
    // so a full line separates the groups.
    void categoryRowDivider_data()
    {
        QTest::addColumn<bool>("sub");
        QTest::addColumn<bool>("groupHeader");
        QTest::addColumn<bool>("lastInGroup");
        QTest::addColumn<bool>("last");
        QTest::addColumn<int>("inset"); // -1: no line
        QTest::newRow("last row") << false << false << false << true << -1;
        QTest::newRow("plain row") << false << false << false << false << 0;
        QTest::newRow("top with subs") << false << true << false << false << 62;
        QTest::newRow("sub row") << true << false << false << false << 62;
        QTest::newRow("last sub of a group") << true << false << true << false << 0;
    }
    void categoryRowDivider()
    {
        QFETCH(bool, sub);
        QFETCH(bool, groupHeader);
        QFETCH(bool, lastInGroup);
        QFETCH(bool, last);
        QFETCH(int, inset);
        UserBudget budget = categoryBudget(300, 0, 0, sub);
        budget.isGroupHeader = groupHeader;
        budget.isLastInGroup = lastInGroup;
        // An empty result means no line; it is mapped to the -1 that the table uses.
        QCOMPARE(BudgetCategoryWidget::dividerInsetFor(budget, last).value_or(-1), inset);
    }

    // A budget can lose its category, and the row must still be constructed and have a name for
    // assistive tools, here a dash.
    void categoryRowWithoutCategory()
    {
        UserBudget budget = categoryBudget(300, 0, 0, false);
        budget.category.reset();
        BudgetCategoryWidget row(budget, true, {});
        QCOMPARE(row.accessibleName(), QStringLiteral("-"));
    }

    // A space goes in only between Latin pieces. Chinese text on either side joins directly, and
    // an empty piece adds no stray space, so a translated sentence can be put together from parts
    // in any language.
    void piecesJoin_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("joined");
        QTest::newRow("chinese suffix") << "14" << "笔支出" << "14笔支出";
        QTest::newRow("chinese prefix") << "有" << "88.50" << "有88.50";
        QTest::newRow("latin words") << "14" << "Transactions" << "14 Transactions";
        QTest::newRow("empty piece") << "" << "Transactions" << "Transactions";
    }
    void piecesJoin()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, joined);
        QCOMPARE(BudgetText::join(first, second), joined);
    }

    void titleIsBold()
    {
        BudgetTitleWidget title(QStringLiteral("Total Budget"));
        QCOMPARE(title.font().weight(), QFont::Bold);
    }

    void homeSwitch()
    {
        // Listens from the start, so the empty-list checks below cover each switch made before
        // them.
        ToastRecorder toasts;
        // Signed out the entry reads as off whatever is stored.
        QVERIFY(!HomeState::enableBudgetEntry(7));
        QVERIFY(AccountManager::instance().onPreLogin(User(kUid), QStringLiteral("t")));
        CoreHooks::userId = [] { return kUid; };
        QVERIFY(BookManager::instance().switchBook(book(7), false));
        // Nothing is stored yet in the fresh folder, so a signed-in user sees the entry by
        // default.
        QVERIFY(HomeState::enableBudgetEntry(7));
        // The second argument of false hides the entry without the hint; leaving it out, as in the
        // last call, shows the hint.
        switchBudgetEntry(false, false);
        QVERIFY(toasts.texts().isEmpty());
        // The key ends in the book id. The fallback of -1 tells a stored 0 apart from a value that
        // was never written.
        QCOMPARE(KV::getUserInt(QStringLiteral("budget_main_entry_7"), -1), 0);
        QVERIFY(!HomeState::enableBudgetEntry(7));
        // Book 8 keeps its default, which shows that the switch belongs to one book.
        QVERIFY(HomeState::enableBudgetEntry(8));
        switchBudgetEntry(true);
        QVERIFY(toasts.texts().isEmpty());
        QVERIFY(HomeState::enableBudgetEntry(7));
        switchBudgetEntry(false);
        // Comparing the whole list proves that turning the entry off gives exactly one toast and
        // that turning it on gave none.
        QCOMPARE(toasts.texts(), QStringList{S::budget_entry_hidden_hint()});
    }
};

ZV_TEST_MAIN(TestBudgetControls)
#include "tst_budget_controls.moc"
