/*
 * Drives the card list page in a real window, from its first load through filtering, sorting,
 * copying, editing, deleting and signing out. Each test first fills the fixture's server, its
 * local table or both, then opens the page and acts through the page, its presenter or its list.
 * Results are read back from the list's model, the local table and the recorded server calls. What
 * is stored, and the refresh stamp, must be in place before the page opens, because opening
 * decides whether the server is asked.
 */
#include "core/event_bus.h"
#include "core/kv.h"
#include "core/shared_functions.h"
#include "db/card_dao.h"
#include "i18n/s.h"
#include "support/card_screen_fixture.h"
#include "support/page_host.h"
#include "support/recording_clipboard.h"
#include "support/test_main.h"
#include "support/top_dialogs.h"
#include "ui/card/card_helper.h"
#include "ui/card/list/card_list_model.h"
#include "ui/card/list/card_list_view.h"
#include "ui/card/list/card_manage.h"
#include "ui/card/list/card_manage_presenter_impl.h"
#include "ui/card/list/card_type_bar.h"
#include "ui/card/submit/card_submit.h"
#include "ui/kit/dialog_overlay.h"
#include "ui/kit/process_button.h"
#include "ui/kit/tips/simple_sheet_confirm_button_widget.h"
#include "ui/kit/tips/simple_tips_sheet.h"
#include "ui/kit/zv_button_common.h"
#include "ui/theme/theme_helper.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/kit/zv_dialog_button.h"
#include "ui/kit/zv_refresh_app_bar_button.h"
#include "ui/kit/zv_simple_dialog_option.h"
#include "ui/kit/zv_simple_dialog_option_cancel.h"
#include "ui/namedpages/named_pages.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QMimeData>
#include <memory>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

// The fixture is created for this user, so cards made by card() belong to the one signed in.
const QString kCardUser = QStringLiteral("42");
const QString kOtherUser = QStringLiteral("77");

// Cards given no sort tie at 0. Tests that store such ties expect ids 1, 2, which is both their id
// order and the order they were stored in.
Card card(qint64 id, int type, const QString& number = QStringLiteral("6222020123456789"),
          const QString& bank = QStringLiteral("Bank"), int sort = 0)
{
    return CardScreenFixture::card(kCardUser, id, type, number, bank, {}, {}, sort);
}

// Keeps the order of the cards, so comparing the result checks their sequence as well as which
// ones are there.
QList<qint64> idsOf(const QList<Card>& cards)
{
    QList<qint64> ids;
    for (const Card& c : cards)
        ids << c.id;
    return ids;
}

// Reads the list's model rather than the presenter, so a comparison also proves that a change got
// as far as the view.
QList<qint64> shownIds(CardManage* page)
{
    return idsOf(page->list()->cardModel()->cards());
}

// The cancel entry is a kind of option too and would be found with the rest, so it is filtered out
// by its type.
QStringList optionTexts(DialogOverlay* dialog)
{
    QStringList out;
    for (auto* option : dialog->findChildren<ZVSimpleDialogOption*>()) {
        if (!qobject_cast<ZVSimpleDialogOptionCancel*>(option))
            out << option->text();
    }
    return out;
}

// Clicks the first option with this text and returns at once, so no option is touched after the
// click, whatever that does to the dialog. False means no option had the text.
bool pickOption(DialogOverlay* dialog, const QString& text)
{
    for (auto* option : dialog->findChildren<ZVSimpleDialogOption*>()) {
        if (option->text() == text) {
            option->click();
            return true;
        }
    }
    return false;
}

// Adds an entry for an action even when its tooltip is empty, so the size of the result is the
// number of actions.
QStringList actionTips(const ZVAppBar* bar)
{
    QStringList out;
    for (QWidget* w : bar->actions())
        out << w->toolTip();
    return out;
}

} // namespace

// Qt Test runs init before and cleanup after each test function, and again for each row of a _data
// function, so no row sees the cards or stamps of another.
class TestCardManage : public QObject
{
    Q_OBJECT

private:
    // Holds the signed-in environment, the server's cards, the local storage and the clock the
    // tests work with. The page depends on it, so it has to outlive m_host.
    std::unique_ptr<CardScreenFixture> m_fx;
    std::unique_ptr<PageHost> m_host;

    /// The page in a window, its presenter made at once and its first list in.
    CardManage* openPage(QSize size = {400, 860})
    {
        // The presenter is started by hand to skip the delay that a page otherwise waits out,
        // which startsAfterDelayWithPlaceholder covers.
        auto* page = BasePage::create<CardManage>();
        m_host = std::make_unique<PageHost>(page, size);
        page->startPresenter();
        // QTRY_VERIFY leaves its function with a plain return, which a function returning a
        // pointer can't contain, so it sits in a lambda. If the wait fails, only the lambda ends:
        // the test is marked as failed but the page is still returned.
        [&] { QTRY_VERIFY(page->isLoaded()); }();
        return page;
    }
    /// Waits until the server's list came (no request in flight).
    void settle(CardManage* page)
    {
        // A page without a refresh button counts as settled. A timeout here ends only this helper,
        // and the calling test goes on, marked as failed.
        QTRY_VERIFY(!page->refreshButton() || !page->refreshButton()->isRefreshing());
        // Handles events a little longer, so that work queued behind the end of the refresh is
        // done too.
        QTest::qWait(50);
    }

private Q_SLOTS:
    void init()
    {
        m_fx = std::make_unique<CardScreenFixture>(kCardUser, QStringLiteral("card_manage"));
        // When this check fails, Qt Test skips the test function that would have followed.
        QVERIFY(m_fx->ready());
        // Marks the sort tip as seen. Otherwise its sheet would open in tests that store several
        // cards and lie over the page they use.
        KV::saveUserBool(CardManage::kSortGuideKey, true);
    }
    void cleanup()
    {
        // The window and its page go first, while the storage, server and clock they use still
        // exist.
        m_host.reset();
        m_fx.reset();
    }

    void startsAfterDelayWithPlaceholder()
    {
        m_fx->storeOnServer({card(1, 0)});
        // Made without openPage, which would start the presenter itself and hide the delay under
        // test.
        auto* page = BasePage::create<CardManage>();
        // Looked at before any event is handled: showing the window runs the
        // event loop, and on a busy machine the start's timer may fire in it.
        QVERIFY(!page->presenter());
        QVERIFY(!page->isLoaded());
        m_host = std::make_unique<PageHost>(page, QSize(400, 860));
        QTRY_VERIFY(page->presenter());
        QTRY_COMPARE(shownIds(page), (QList<qint64>{1}));
        QCOMPARE(page->appBar()->titleLabel()->text(), S::card_manage_title());
        QCOMPARE(actionTips(page->appBar()).size(), 4); // refresh, sort, help, add
    }

    // An empty chips list stands for a hidden bar. That is expected with fewer than two types,
    // since there is nothing to choose between.
    void typeCounts_data()
    {
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<QStringList>("chips");
        QTest::newRow("none") << QList<int>{} << QStringList{};
        QTest::newRow("one type") << QList<int>{0, 0} << QStringList{};
        // Chips follow the first card of each type, not the type number. Types 1, 0, 1 give all
        // (3), then type 1 with 2 cards, then type 0 with 1.
        QTest::newRow("two types, first card's type first")
            << QList<int>{1, 0, 1}
            << QStringList{S::all() + " (3)", S::card_type_credit() + " (2)", S::card_type_savings() + " (1)"};
        // Type 9 has no label, yet its card is still counted and gets a chip. The text is then
        // only the space and the count.
        QTest::newRow("unknown type has an empty label")
            << QList<int>{3, 9} << QStringList{S::all() + " (2)", S::card_type_securities() + " (1)", " (1)"};
    }
    void typeCounts()
    {
        QFETCH(QList<int>, types);
        QFETCH(QStringList, chips);
        QList<Card> cards;
        // The sort value follows the row's position, so the list keeps the order of the types, on
        // which the order of the chips depends.
        for (int i = 0; i < types.size(); ++i)
            cards << card(i + 1, types.at(i), QStringLiteral("1234"), QStringLiteral("B"), i);
        m_fx->storeOnServer(cards);
        CardManage* page = openPage();
        QTRY_COMPARE(page->presenter()->allCards().size(), cards.size());
        // With no cards the wait above is met at once, 0 being equal to 0, so only this one makes
        // sure that the server's answer has been handled.
        settle(page);
        QCOMPARE(page->typeBar()->isVisibleTo(page), !chips.isEmpty());
        if (!chips.isEmpty())
            QCOMPARE(page->typeBar()->chipTexts(), chips);
        QCOMPARE(page->emptyHint()->isVisibleTo(page), cards.isEmpty());
        // The bar's line takes the place of the app bar's divider.
        QCOMPARE(page->appBar()->showsDivider(), chips.isEmpty());
    }

    void chipChoosesTypeAndDeleteOfLastReturnsToAll()
    {
        // Types 1, 0, 1 give the chips all, type 1 and type 0, so index 2 below is the type that
        // has only card 2.
        m_fx->storeOnServer({card(1, 1), card(2, 0, "1111", "B", 1), card(3, 1, "2222", "C", 2)});
        CardManage* page = openPage();
        QTRY_COMPARE(page->presenter()->allCards().size(), 3);
        settle(page);
        QList<QAbstractButton*> chips = page->typeBar()->chips();
        QCOMPARE(chips.size(), 3);
        chips.at(2)->click(); // type 0
        QCOMPARE(page->presenter()->currentType(), 0);
        QCOMPARE(shownIds(page), (QList<qint64>{2}));
        DialogOverlay* confirm = page->confirmDelete(page->presenter()->shownCards().at(0));
        QVERIFY(confirm);
        ZVDialogReact* dialog = topReactDialog(page);
        QVERIFY(dialog);
        // confirmDelete only opens the dialog. The card is deleted by this click.
        dialog->confirmButton()->click();
        // Card 2 was the last of type 0, so the filter would now show nothing. The presenter goes
        // back to all types and cards 1 and 3 appear.
        QTRY_COMPARE(page->presenter()->currentType(), CardManagePresenterImpl::kAllTypes);
        QCOMPARE(shownIds(page), (QList<qint64>{1, 3}));
        // The card must be gone from the server as well as from the local table, or a later load
        // from either would bring it back.
        QCOMPARE(m_fx->cards.cardsOf(kCardUser).size(), 2);
        const DbResult<QList<Card>> local = CardDao().listOfUser(kCardUser);
        QVERIFY(local.ok());
        QCOMPARE(idsOf(local.value()), (QList<qint64>{1, 3}));
        // One type left: no bar.
        QVERIFY(!page->typeBar()->isVisibleTo(page));
    }

    void refusedDeleteKeepsCard()
    {
        m_fx->storeOnServer({card(1, 0), card(2, 0)});
        CardManage* page = openPage();
        QTRY_COMPARE(page->presenter()->allCards().size(), 2);
        settle(page);
        // Set after the page has loaded, so that only the delete is refused.
        m_fx->cards.failWith(QStringLiteral("delete"), 1002);
        page->confirmDelete(page->presenter()->shownCards().at(0));
        topReactDialog(page)->confirmButton()->click();
        QTRY_COMPARE(m_fx->cards.calls(QStringLiteral("delete")), 1);
        // The call is counted when the server gets it, which may be before the page has handled
        // the refusal. Without this pause the check below could pass simply because nothing had
        // happened yet.
        QTest::qWait(100);
        QCOMPARE(shownIds(page), (QList<qint64>{1, 2}));
    }

    void dragSaveKeepsOrderAcrossTypes()
    {
        // A and B are savings cards, C a credit card.
        m_fx->storeOnServer({card(1, 0, "1111", "A", 0), card(2, 0, "2222", "B", 1), card(3, 1, "3333", "C", 2)});
        CardManage* page = openPage();
        QTRY_COMPARE(page->presenter()->allCards().size(), 3);
        settle(page);
        // Not in sort mode: a drop moves nothing.
        Q_EMIT page->list()->moved(2, 0);
        QCOMPARE(shownIds(page), (QList<qint64>{1, 2, 3}));
        page->toggleSortMode();
        QVERIFY(page->list()->cardModel()->isDraggable());
        // Sends the list's signal directly in place of a mouse drag. Row 2 goes to gap 0, which
        // turns 1, 2, 3 into 3, 1, 2.
        Q_EMIT page->list()->moved(2, 0);
        QCOMPARE(shownIds(page), (QList<qint64>{3, 1, 2}));
        QVERIFY(page->isOrderChanged());
        QVERIFY(page->saveBar()->isVisibleTo(page));

        // A refused save keeps the order and "Save order".
        m_fx->cards.failWith(QStringLiteral("reorder"), 1003);
        page->saveButton()->click();
        QTRY_COMPARE(m_fx->cards.calls(QStringLiteral("reorder")), 1);
        QTRY_VERIFY(!page->isSaving());
        QVERIFY(page->saveBar()->isVisibleTo(page));
        QVERIFY(page->isSortMode());
        QCOMPARE(shownIds(page), (QList<qint64>{3, 1, 2}));

        // Code 0 lifts the refusal set above, so the next save goes through.
        m_fx->cards.failWith(QStringLiteral("reorder"), 0);
        // The refused save may already be among the recorded requests, so the count is taken here
        // and the second save must add exactly one.
        const int before = m_fx->env.api->server.requestsTo(QStringLiteral("usercard/reorder")).size();
        page->saveButton()->click();
        // The changed mark is cleared only by a save that succeeded, which makes it the signal to
        // wait for.
        QTRY_VERIFY(!page->isOrderChanged());
        const QList<ServerRequest> sent = m_fx->env.api->server.requestsTo(QStringLiteral("usercard/reorder"));
        QCOMPARE(sent.size(), before + 1);
        QCOMPARE(sent.last().field(QStringLiteral("v")), QStringLiteral("[3,1,2]"));
        QVERIFY(!page->isSortMode());
        QVERIFY(!page->saveBar()->isVisibleTo(page));
        const DbResult<QList<Card>> local = CardDao().listOfUser(kCardUser);
        QVERIFY(local.ok());
        QCOMPARE(idsOf(local.value()), (QList<qint64>{3, 1, 2}));
        // Saving renumbers the cards by position: card 3, now first, gets 0 and card 2, now last,
        // gets 2.
        QCOMPARE(local.value().at(0).sort, std::optional<int>(0));
        QCOMPARE(local.value().at(2).sort, std::optional<int>(2));

        // The filter keeps the saved order. Of 3, 1, 2 only the savings cards 1 and 2 remain, and
        // choosing all types brings back the full order.
        page->chooseType(0);
        QCOMPARE(shownIds(page), (QList<qint64>{1, 2}));
        page->chooseType(CardManagePresenterImpl::kAllTypes);
        QCOMPARE(shownIds(page), (QList<qint64>{3, 1, 2}));
    }

    // The target is a gap counted before the card is taken out, so three cards have gaps 0 to 3.
    // Moving row 0 to gap 2 puts it in front of the third card, at row 1 once it has left its old
    // place, which gives 2, 1, 3.
    void moveRule_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QList<qint64>>("order");
        QTest::addColumn<bool>("moved");
        QTest::newRow("first to end") << 0 << 3 << QList<qint64>{2, 3, 1} << true;
        QTest::newRow("first before third") << 0 << 2 << QList<qint64>{2, 1, 3} << true;
        QTest::newRow("last to top") << 2 << 0 << QList<qint64>{3, 1, 2} << true;
        QTest::newRow("negative counts as top") << 1 << -5 << QList<qint64>{2, 1, 3} << true;
        // Gaps 1 and 2 are the two sides of row 1. Both leave the card where it is and must report
        // no move, so that the order doesn't count as changed.
        QTest::newRow("onto itself") << 1 << 1 << QList<qint64>{1, 2, 3} << false;
        QTest::newRow("just below itself") << 1 << 2 << QList<qint64>{1, 2, 3} << false;
        // A gap beyond 3 is refused, while a negative one is taken as 0, so the two ends are not
        // treated alike.
        QTest::newRow("past the end") << 0 << 4 << QList<qint64>{1, 2, 3} << false;
        QTest::newRow("no such card") << 3 << 0 << QList<qint64>{1, 2, 3} << false;
    }
    void moveRule()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QList<qint64>, order);
        QFETCH(bool, moved);
        m_fx->storeLocally({card(1, 0, "1", "A", 0), card(2, 0, "2", "B", 1), card(3, 0, "3", "C", 2)});
        // A fresh stamp keeps the page from asking the server, so it works from the local rows
        // alone and no answer can change the list during the test.
        recordExpire(CardManagePresenterImpl::kRefreshKey);
        CardManage* page = openPage();
        // The page isn't in sort mode here and the move still works, so the presenter's method
        // doesn't check the mode itself. The drop in dragSaveKeepsOrderAcrossTypes is held back
        // before it gets this far.
        QCOMPARE(page->presenter()->moveCard(from, to), moved);
        QCOMPARE(idsOf(page->presenter()->shownCards()), order);
    }

    void keyboardMovesAndDeletes()
    {
        m_fx->storeLocally({card(1, 0, "1", "A", 0), card(2, 0, "2", "B", 1), card(3, 0, "3", "C", 2)});
        recordExpire(CardManagePresenterImpl::kRefreshKey);
        CardManage* page = openPage();
        CardListView* list = page->list();
        list->setFocus();
        list->setCurrentIndex(list->cardModel()->index(0));
        // Outside sort mode Alt+Down does not move.
        QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(shownIds(page), (QList<qint64>{1, 2, 3}));
        page->toggleSortMode();
        // Chosen again so that the moves start from row 0, whatever the change of mode did to the
        // current row.
        list->setCurrentIndex(list->cardModel()->index(0));
        QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(shownIds(page), (QList<qint64>{2, 1, 3}));
        // The current row must follow the moved card. Otherwise the next Alt+Down would take hold
        // of a different card, and the result below would not be 2, 3, 1.
        QCOMPARE(list->currentIndex().row(), 1);
        QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(shownIds(page), (QList<qint64>{2, 3, 1}));
        QTest::keyClick(list, Qt::Key_Up, Qt::AltModifier);
        QTest::keyClick(list, Qt::Key_Up, Qt::AltModifier);
        QCOMPARE(shownIds(page), (QList<qint64>{1, 2, 3}));
        // The cards are back in their first order, yet the mark stays set. It records that cards
        // were moved, not that the order differs from the stored one.
        QVERIFY(page->isOrderChanged());
        // The key opens the confirm dialog even in sort mode, and the test stops there without
        // deleting.
        QTest::keyClick(list, Qt::Key_Delete);
        ZVDialogReact* dialog = topReactDialog(page);
        QVERIFY(dialog);
    }

    void dropIndexFollowsCardHalves()
    {
        m_fx->storeLocally({card(1, 0, "1", "A", 0), card(2, 0, "2", "B", 1)});
        recordExpire(CardManagePresenterImpl::kRefreshKey);
        CardManage* page = openPage();
        CardListView* list = page->list();
        const QModelIndex first = list->cardModel()->index(0);
        const QRect row = list->visualRect(first);
        // The results are gaps, counted as moveCard counts its target. The upper half of row 0
        // gives 0, before the card, and its lower half gives 1, after it.
        QCOMPARE(list->dropIndexAt(QPoint(row.center().x(), row.top() + 14)), 0);
        QCOMPARE(list->dropIndexAt(QPoint(row.center().x(), row.bottom() - 8)), 1);
        // The foot of the viewport gives the number of cards, which means behind the last one.
        QCOMPARE(list->dropIndexAt(QPoint(row.center().x(), list->viewport()->height() - 2)), 2);
    }

    void optionDialogCopies_data()
    {
        QTest::addColumn<Card>("shown");
        QTest::addColumn<bool>("full");
        QTest::addColumn<QString>("copied");
        // The number is stored with spaces, but the copied text must have none, in the short form
        // as well as the full one.
        const Card all = CardScreenFixture::card(kCardUser, 1, 0, "6222 0201 2345", "ICBC", "Li Lei", "salary");
        QTest::newRow("number") << all << false << QStringLiteral("622202012345");
        QTest::newRow("all") << all << true
                             << S::card_no() + ": 622202012345\r\n" + S::common_bank() + ": ICBC\r\n" +
                                    S::card_holder() + ": Li Lei\r\n" + S::remark() + ": salary";
        const Card bankAndHolder = CardScreenFixture::card(kCardUser, 1, 0, "6222", "ICBC", "Li Lei");
        // A field without a value loses its whole line, label included, and no line break is left
        // at the end.
        QTest::newRow("bank and holder") << bankAndHolder << true
                                         << S::card_no() + ": 6222\r\n" + S::common_bank() + ": ICBC\r\n" +
                                                S::card_holder() + ": Li Lei";
        const Card bare = CardScreenFixture::card(kCardUser, 1, 0, "6222");
        QTest::newRow("number only") << bare << true << S::card_no() + ": 6222";
    }
    void optionDialogCopies()
    {
        QFETCH(Card, shown);
        QFETCH(bool, full);
        QFETCH(QString, copied);
        RecordingClipboard clipboard;
        m_fx->storeLocally({shown});
        recordExpire(CardManagePresenterImpl::kRefreshKey);
        CardManage* page = openPage();
        DialogOverlay* options = page->openOptions(0);
        QVERIFY(options);
        QCOMPARE(optionTexts(options),
                 (QStringList{S::card_copy_short(), S::card_copy_full(), S::common_edit(), S::common_delete()}));
        QVERIFY(pickOption(options, full ? S::card_copy_full() : S::card_copy_short()));
        // Compares the whole list of recorded texts, so a second copy from the same click would
        // fail too.
        QTRY_COMPARE(clipboard.texts, QStringList{copied});
        QVERIFY(m_fx->env.api->toasts.texts().contains(S::common_copied()));
    }

    void editOpensEditorWithCard()
    {
        m_fx->storeLocally({card(5, 3, "1234", "Broker")});
        recordExpire(CardManagePresenterImpl::kRefreshKey);
        CardManage* page = openPage();
        DialogOverlay* options = page->openOptions(0);
        QVERIFY(pickOption(options, S::common_edit()));
        // Searched from the host's widget, since the editor need not be a child of the page or of
        // its dialog.
        auto* editor = m_host->widget.findChild<CardSubmit*>();
        QVERIFY(editor);
        QVERIFY(editor->initCard());
        QCOMPARE(editor->initCard()->id, qint64(5));
    }

    // The limit is 2 x 3600 x 1000 = 7200000 ms. An age of exactly that still counts as fresh, and
    // only a greater one makes the page ask.
    void cacheAndStamp_data()
    {
        QTest::addColumn<qint64>("ageMs");
        QTest::addColumn<bool>("asks");
        QTest::newRow("one hour") << qint64(3600000) << false;
        QTest::newRow("two hours") << qint64(7200000) << false;
        QTest::newRow("two hours and a second") << qint64(7201000) << true;
    }
    void cacheAndStamp()
    {
        QFETCH(qint64, ageMs);
        QFETCH(bool, asks);
        m_fx->storeLocally({card(1, 0)});
        m_fx->storeOnServer({card(1, 0), card(2, 0)});
        recordExpire(CardManagePresenterImpl::kRefreshKey);
        // The stamp is taken first and the clock moved afterwards, so the stamp has exactly this
        // age when the page opens.
        m_fx->clock.advanceMs(ageMs);
        CardManage* page = openPage();
        // The local card is shown first even when the stamp is too old, so the user needn't wait
        // for the server.
        QCOMPARE(shownIds(page), (QList<qint64>{1}));
        // A list that is too old is replaced by the server's two cards. Otherwise there is no
        // event to wait for, so a fixed pause gives an unwanted request time to show up.
        if (asks)
            QTRY_COMPARE(shownIds(page), (QList<qint64>{1, 2}));
        else
            QTest::qWait(200);
        QCOMPARE(m_fx->cards.calls(QStringLiteral("mycards")), asks ? 1 : 0);
    }

    void emptyCacheAsksAndStoresOnlyThisUsersRows()
    {
        m_fx->storeLocally({CardScreenFixture::card(kOtherUser, 50, 0, "5050", "Other")});
        m_fx->storeOnServer({card(1, 0), card(2, 1)});
        // No stamp was recorded and the only local row belongs to the other user, so the page has
        // to ask the server.
        CardManage* page = openPage();
        QTRY_COMPARE(shownIds(page), (QList<qint64>{1, 2}));
        // The stamp may be written after the cards appear, so this is waited for as well.
        QTRY_VERIFY(!isExpired(CardManagePresenterImpl::kRefreshKey, CardManagePresenterImpl::kRefreshIntervalMs));
        const DbResult<QList<Card>> other = CardDao().listOfUser(kOtherUser);
        QVERIFY(other.ok());
        // Storing the server's list must replace rows of the signed-in user only, so card 50
        // stays.
        QCOMPARE(idsOf(other.value()), (QList<qint64>{50}));
        const DbResult<QList<Card>> mine = CardDao().listOfUser(kCardUser);
        QCOMPARE(idsOf(mine.value()), (QList<qint64>{1, 2}));
    }

    void failedRefreshEndsBusyAndKeepsCards()
    {
        m_fx->storeLocally({card(1, 0)});
        recordExpire(CardManagePresenterImpl::kRefreshKey);
        CardManage* page = openPage();
        m_fx->cards.failWith(QStringLiteral("mycards"), 1005);
        page->refreshByUser();
        // Checked with no wait: the button must turn busy within the call itself, before any
        // answer can come.
        QVERIFY(page->refreshButton()->isRefreshing());
        QTRY_VERIFY(!page->refreshButton()->isRefreshing());
        QCOMPARE(shownIds(page), (QList<qint64>{1}));
        // The stamp is fresh, so opening asked nothing and the one call is the user's. A refresh
        // by hand therefore ignores the stamp.
        QCOMPARE(m_fx->cards.calls(QStringLiteral("mycards")), 1);
    }

    void signedOut()
    {
        m_fx->storeLocally({card(1, 0)});
        recordExpire(CardManagePresenterImpl::kRefreshKey);
        CardManage* page = openPage();
        QCOMPARE(shownIds(page), (QList<qint64>{1}));
        m_fx->env.signOut();
        // Sent after the sign-out, so that whatever the page looks up when it handles the event
        // already finds no user.
        EventBus::eventBus().sendEvent(QStringLiteral("account.change"), false);
        QTRY_VERIFY(page->presenter()->allCards().isEmpty());
        QVERIFY(page->emptyHint()->isVisibleTo(page));
        // A refresh asks nobody but still ends the busy state.
        page->refreshByUser();
        QTRY_VERIFY(!page->refreshButton()->isRefreshing());
        QCOMPARE(m_fx->cards.calls(QStringLiteral("mycards")), 0);
        // Adding needs a signed-in user.
        page->addCard();
        QVERIFY(m_fx->env.api->toasts.texts().contains(S::login_check_not()));
        QVERIFY(!m_host->widget.findChild<CardSubmit*>());
    }

    void submitEventReloadsFromTable()
    {
        recordExpire(CardManagePresenterImpl::kRefreshKey);
        m_fx->storeLocally({card(1, 0)});
        CardManage* page = openPage();
        // Written straight to the table, which the page doesn't notice by itself. Card 1 stays
        // stored, and sort -1 puts card 2 in front of its 0, hence 2, 1 below.
        m_fx->storeLocally({card(2, 1, "9", "New", -1)});
        EventBus::eventBus().sendEvent(QStringLiteral("card.submit"));
        QTRY_COMPARE(shownIds(page), (QList<qint64>{2, 1}));
        // The event leads to a reload from the local table only. The server is not asked.
        QCOMPARE(m_fx->cards.calls(QStringLiteral("mycards")), 0);
    }

    void sortTipOnceForSeveralCards()
    {
        // Undoes what init set, so that the tip is due again.
        KV::saveUserBool(CardManage::kSortGuideKey, false);
        m_fx->storeLocally({card(1, 0), card(2, 0)});
        recordExpire(CardManagePresenterImpl::kRefreshKey);
        CardManage* page = openPage();
        QTRY_VERIFY(m_host->widget.findChild<SimpleTipsSheet*>());
        auto* sheet = m_host->widget.findChild<SimpleTipsSheet*>();
        QVERIFY(sheet->confirmButton());
        sheet->confirmButton()->button()->click();
        // The click on the button stores the mark, and it must be there at once, before the sheet
        // has gone.
        QVERIFY(KV::getUserBool(CardManage::kSortGuideKey));
        QTRY_VERIFY(!m_host->widget.findChild<SimpleTipsSheet*>());
        Q_UNUSED(page)
    }

    void modelRows()
    {
        CardListModel model;
        // Checks the model's signals and indexes at every change made below and reports a breach
        // as a failure of this test.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setCards({CardScreenFixture::card(kCardUser, 1, 1, "6222020123456789012", "ICBC", "Li", "r")});
        QCOMPARE(model.rowCount(), 1);
        const QModelIndex row = model.index(0);
        // The 19 digits are split into fours from the left, which leaves a last group of three.
        QCOMPARE(row.data(CardListModel::NumberRole).toString(), QStringLiteral("6222 0201 2345 6789 012"));
        QCOMPARE(row.data(CardListModel::SubtitleRole).toString(), S::card_type_credit() + " Li r");
        QCOMPARE(row.data(CardListModel::BankRole).toString(), QStringLiteral("ICBC"));
        QVERIFY(!(model.flags(row) & Qt::ItemIsDragEnabled));
        model.setDraggable(true);
        QVERIFY(model.flags(row) & Qt::ItemIsDragEnabled);
        // The invalid index stands for the list itself. It has to accept drops, or a card couldn't
        // be dropped between rows.
        QVERIFY(model.flags(QModelIndex()) & Qt::ItemIsDropEnabled);
        // A drag offers the row, never the number.
        std::unique_ptr<QMimeData> drag(model.mimeData({row}));
        QVERIFY(drag);
        // The row's own format must be the only one, so another program that takes the drop finds
        // no text in it.
        QCOMPARE(drag->formats(), QStringList{CardListModel::kRowMimeType});
        QVERIFY(!drag->data(CardListModel::kRowMimeType).contains("6222"));
        model.setCards({});
        QCOMPARE(model.rowCount(), 0);
    }
};

// The class has Q_OBJECT but is declared in a .cpp file, so its generated moc code has to be
// included after it.
ZV_TEST_MAIN(TestCardManage)
#include "tst_card_manage.moc"
