/*
 * Checks a stack of pages, with its push, pop, replace and result delivery, and the event and
 * notifier wiring of the page base class. Plain labels serve as pages where only the stack
 * matters, and CountingPage records what reaches a page where events or notifiers matter. Each
 * test builds its own stack, but the event bus is shared by the whole process and has to be
 * emptied between tests. Popped pages are deleted late, so the tests hold them in QPointer and
 * wait with QTRY_VERIFY, which runs the event loop.
 */
#include "core/event_bus.h"
#include "support/test_main.h"
#include "ui/kit/base_page.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/show_sheet.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QVBoxLayout>

using namespace zv;

namespace {

/// A page that counts the "bill.add" events it receives.
class CountingPage final : public BasePage
{
public:
    explicit CountingPage(Key key, int* created = nullptr) : BasePage(key), m_created(created) {}

    int billAdds = 0;
    QStringList order;
    bool subscribedBeforeInit = false;
    VNotifier<int>* tab = nullptr;
    int tabChanges = 0;

protected:
    // The handler captures this, so the subscription must end with the page; the test that deletes
    // one of two live pages and sends again relies on that.
    EventHandlers initEventBus() override
    {
        return {{QStringLiteral("bill.add"), [this](const QVariant&) { ++billAdds; }}};
    }
    void changeNotifier(NotifierMap& map) override
    {
        // The map takes ownership; tab is only a borrowed pointer for the tests to set values
        // through.
        tab = map.add(std::make_unique<VNotifier<int>>(0), {[this] { ++tabChanges; }});
    }
    void initState() override
    {
        // Taken here because only initState can show the order: the handlers have to be on the bus
        // before it runs.
        subscribedBeforeInit = subscribedEvents().contains(QStringLiteral("bill.add"));
        if (m_created)
            ++*m_created;
    }

private:
    // Borrowed from the caller and may be null, in which case nothing is counted.
    int* m_created;
};

// Overrides no hook, so it shows what the base class does by default.
class QuietPage final : public BasePage
{
public:
    explicit QuietPage(Key key) : BasePage(key) {}
};

} // namespace

class TestPageNavigator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A name keeps its list on the bus even after its last listener is gone, and sendEvent then
    // still returns true. Without this clearing, the test that expects false for "bill.add" would
    // depend on which tests ran before it.
    void cleanup() { EventBus::eventBus().clear(); }

    void pushPopAndResults()
    {
        auto* root = new QLabel(QStringLiteral("root"));
        PageNavigator nav(root);
        QSignalSpy top(&nav, &PageNavigator::topChanged);
        QCOMPARE(nav.depth(), 1);
        QVERIFY(!nav.canPop());
        // The root cannot be popped: the call returns false and leaves the stack as it was.
        QVERIFY(!nav.pop());
        QCOMPARE(nav.root(), root);

        QList<QVariant> results;
        QPointer<QWidget> first = new QLabel(QStringLiteral("first"));
        nav.push(first, [&](const QVariant& r) { results << r; });
        QPointer<QWidget> second = new QLabel(QStringLiteral("second"));
        nav.push(second);
        QCOMPARE(nav.depth(), 3);
        QCOMPARE(nav.top(), second.data());
        QVERIFY(nav.canPop());
        QVERIFY(first->parentWidget() != nullptr); // covered, still alive

        // The second page was pushed without a callback, so this result goes nowhere; it must not
        // reach the first page's callback.
        QVERIFY(nav.pop(QStringLiteral("ignored")));
        QCOMPARE(nav.top(), first.data());
        QVERIFY(nav.pop(42));
        QCOMPARE(results, QList<QVariant>{42});
        QCOMPARE(nav.top(), root);
        QTRY_VERIFY(first.isNull() && second.isNull()); // popped pages are deleted
        // Two pushes and two pops make four; the refused pop at the start emits nothing.
        QCOMPARE(top.size(), 4);
    }

    void replaceHandsOverTheTop()
    {
        PageNavigator nav(new QLabel);
        QVariant oldResult;
        QPointer<QWidget> a = new QLabel(QStringLiteral("a"));
        nav.push(a, [&](const QVariant& r) { oldResult = r; });
        auto* b = new QLabel(QStringLiteral("b"));
        // The empty braces give the new page no callback. The last argument is the result for the
        // page being replaced, whose own callback still fires.
        nav.replace(b, {}, QStringLiteral("replaced"));
        QCOMPARE(nav.depth(), 2);
        QCOMPARE(nav.top(), b);
        QCOMPARE(oldResult.toString(), QStringLiteral("replaced"));
        QTRY_VERIFY(a.isNull());

        nav.popToRoot();
        QCOMPARE(nav.depth(), 1);
        auto* newRoot = new QLabel(QStringLiteral("new root"));
        // With only the root left, replace swaps the root itself, and the depth stays 1.
        nav.replace(newRoot);
        QCOMPARE(nav.root(), newRoot);
        QVERIFY(!nav.canPop());
    }

    void pushForResultCompletesAfterThePop()
    {
        PageNavigator nav(new QLabel);
        std::optional<QVariant> result;
        // The coroutine reads its captures after the lambda call returns: keep the lambda.
        auto body = [&]() -> QCoro::Task<void> { result = co_await nav.pushForResult(new QLabel); };
        // A QCoro task starts running at once, so the page is already pushed when body() returns
        // and the pop below has something to take.
        auto task = body();
        QVERIFY(!result);
        QVERIFY(nav.pop(QStringLiteral("done")));
        QVERIFY(!result); // resumed from the event loop, not inside pop
        QTRY_VERIFY(result.has_value());
        QCOMPARE(result->toString(), QStringLiteral("done"));
    }

    void aPageDeletedElsewhereLeavesTheStack()
    {
        PageNavigator nav(new QLabel);
        auto* page = new QLabel;
        bool told = false;
        nav.push(page, [&](const QVariant&) { told = true; });
        delete page;
        // The stack drops the page during the delete, without a turn of the event loop, and its
        // callback stays silent because no pop took place.
        QCOMPARE(nav.depth(), 1);
        QVERIFY(!told);
    }

    void ofFindsTheStackOfPagesAndSheets()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* root = new QLabel;
        auto* nav = new PageNavigator(root, &window);
        layout->addWidget(nav);
        window.resize(400, 800);
        window.show();
        QCOMPARE(PageNavigator::of(root), nav);
        QCOMPARE(PageNavigator::of(&window), nav); // from the window itself
        QCOMPARE(PageNavigator::of(nullptr), nullptr);

        QWidget* inside = nullptr;
        // The builder runs inside openSheet, so inside is set by the time the next line uses it.
        QVERIFY(openSheet(root, [&](QWidget*) { return inside = new QLabel(QStringLiteral("sheet")); }));
        QCOMPARE(PageNavigator::of(inside), nav);

        gotoPage(inside, new QLabel(QStringLiteral("pushed from a sheet")));
        QCOMPARE(nav->depth(), 2);
    }

    void gotoPageWithoutAStackDropsThePage()
    {
        QWidget lonely;
        QPointer<QWidget> page = new QLabel;
        // gotoPage takes over the page even when it finds no stack, and so has to delete it.
        gotoPage(&lonely, page);
        QTRY_VERIFY(page.isNull());
    }

    void livePagesShareAnEventAndKeepTheirOwnHandlers()
    {
        int created = 0;
        QPointer<CountingPage> a = BasePage::create<CountingPage>(&created);
        CountingPage* b = BasePage::create<CountingPage>(&created);
        QCOMPARE(created, 2);
        QVERIFY(a->subscribedBeforeInit);

        QVERIFY(EventBus::eventBus().sendEvent(QStringLiteral("bill.add")));
        QCOMPARE(a->billAdds, 1);
        QCOMPARE(b->billAdds, 1);

        // Deleting a must remove its handler alone: the next send raises b from 1 to 2.
        delete a.data();
        QVERIFY(EventBus::eventBus().sendEvent(QStringLiteral("bill.add")));
        QCOMPARE(b->billAdds, 2);
        delete b;
        // Nobody listens any more, though the name's list remains.
        QVERIFY(EventBus::eventBus().sendEvent(QStringLiteral("bill.add")));
    }

    void aCoveredPageKeepsReceivingEvents()
    {
        auto* home = BasePage::create<CountingPage>();
        PageNavigator nav(home);
        QPointer<CountingPage> top = BasePage::create<CountingPage>();
        nav.push(top);
        EventBus::eventBus().sendEvent(QStringLiteral("bill.add"));
        QCOMPARE(home->billAdds, 1);
        QCOMPARE(top->billAdds, 1);
        nav.pop();
        QTRY_VERIFY(top.isNull());
        EventBus::eventBus().sendEvent(QStringLiteral("bill.add"));
        QCOMPARE(home->billAdds, 2);
    }

    void aPageWithoutHandlersSubscribesNothing()
    {
        std::unique_ptr<QuietPage> page(BasePage::create<QuietPage>());
        QVERIFY(page->subscribedEvents().isEmpty());
        // False means that the bus has no list for this name, so creating a page without handlers
        // must not add one.
        QVERIFY(!EventBus::eventBus().sendEvent(QStringLiteral("bill.add")));
    }

    void notifiersAreListenedToAndDisposed()
    {
        std::unique_ptr<CountingPage> page(BasePage::create<CountingPage>());
        QVERIFY(page->tab);
        page->tab->setValue(3);
        page->tab->setValue(3);
        // The value goes from 0 to 3 and then to 3 again; setting an equal value does not notify,
        // so one change is counted.
        QCOMPARE(page->tabChanges, 1);

        NotifierMap map;
        VNotifier<QString>* text = map.add(std::make_unique<VNotifier<QString>>(), {});
        int calls = 0;
        VNotifier<int>* n =
            map.add(std::make_unique<VNotifier<int>>(), {[&] { ++calls; }, [&] { calls += 10; }});
        n->setValue(1);
        QCOMPARE(calls, 0); // not listening before the creation step
        map.listen();
        n->setValue(2);
        // Both listeners ran once, 1 + 10 = 11; the earlier change to 1 is not delivered
        // afterwards.
        QCOMPARE(calls, 11);
        QVERIFY(text);
        QCOMPARE(map.size(), 2);
        map.dispose();
        QCOMPARE(map.size(), 0);
    }
};

// The moc include below is needed because the Q_OBJECT class is declared in a .cpp file.
ZV_TEST_MAIN(TestPageNavigator)
#include "tst_page_navigator.moc"
