/*
 * Checks the process-wide event bus: listeners register under a name, sendEvent() calls them in
 * order of registration, and its result tells whether there was anyone to call. The cases that
 * matter most change the list while an event is being sent, let a callback throw, or destroy the
 * object that owns a callback. The bus outlives a single test, so it is emptied before each one.
 */
#include "core/event_bus.h"
#include "support/test_main.h"

#include <stdexcept>

using namespace zv;

class TestEventBus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Callbacks here capture local variables by reference. One left over from an earlier test
    // would write to variables that no longer exist.
    void init() { EventBus::eventBus().clear(); }

    void unknownNameCallsNothing() { QCOMPARE(EventBus::eventBus().sendEvent("nobody"), false); }

    void duplicatesAndRemoval()
    {
        auto& bus = EventBus::eventBus();
        int calls = 0;
        auto f = [&](const QVariant&) { ++calls; };
        // The returned id names this one registration. The same callable added again is a second,
        // separate entry, so a send calls it twice.
        const auto first = bus.addListener("x", f);
        bus.addListener("x", f);
        QVERIFY(bus.sendEvent("x"));
        QCOMPARE(calls, 2);
        // Removes only the first entry; the duplicate stays and is called once below.
        bus.removeListener("x", first);
        calls = 0;
        bus.sendEvent("x");
        QCOMPARE(calls, 1);
        bus.removeListener("x", first); // already gone: nothing changes
        calls = 0;
        bus.sendEvent("x");
        QCOMPARE(calls, 1);
    }

    void dropWholeList()
    {
        auto& bus = EventBus::eventBus();
        QStringList seen;
        bus.addListener("x", [&](const QVariant&) { seen << "f"; });
        bus.removeListener("x");
        // A name whose listeners were all removed answers like one that was never used.
        QCOMPARE(bus.sendEvent("x"), false);
        bus.addListener("x", [&](const QVariant&) { seen << "g"; });
        QVERIFY(bus.sendEvent("x"));
        QCOMPARE(seen, QStringList{"g"});
    }

    void orderAndThrowingCallback()
    {
        auto& bus = EventBus::eventBus();
        QStringList seen;
        bus.addListener("x", [&](const QVariant&) { seen << "a"; });
        bus.addListener("x", [&](const QVariant&) {
            seen << "b";
            throw std::runtime_error("b failed");
        });
        bus.addListener("x", [&](const QVariant&) { seen << "c"; });
        // The exception reaches the sender and ends the round: "c" is registered but not called.
        // Code that sends events must expect errors from listeners.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, bus.sendEvent("x"));
        QCOMPARE(seen, (QStringList{"a", "b"}));
    }

    void valueAndNoValue()
    {
        auto& bus = EventBus::eventBus();
        QList<QVariant> values;
        bus.addListener("v", [&](const QVariant& v) { values << v; });
        bus.sendEvent("v");
        bus.sendEvent("v", 5);
        QCOMPARE(values.size(), 2);
        // Sending without a value hands listeners an invalid QVariant, which they can tell apart
        // from a real value.
        QVERIFY(!values[0].isValid());
        QCOMPARE(values[1].toInt(), 5);
    }

    void addedDuringSendNotCalled()
    {
        auto& bus = EventBus::eventBus();
        int late = 0;
        // Each send registers one more listener. The first send leaves late at 0; the second calls
        // the listener added by the first and adds another that has to wait, so late is 1 and not
        // 2.
        bus.addListener("x", [&](const QVariant&) {
            bus.addListener("x", [&](const QVariant&) { ++late; });
        });
        bus.sendEvent("x");
        QCOMPARE(late, 0);
        bus.sendEvent("x");
        QCOMPARE(late, 1);
    }

    void removedDuringSendNeitherFailsNorRepeats()
    {
        auto& bus = EventBus::eventBus();
        int a = 0, b = 0;
        EventBus::ListenerId idB = 0;
        bus.addListener("x", [&](const QVariant&) {
            ++a;
            // Removes the whole list, including the callback that is running and the one still to
            // come. The send must survive this and skip the second listener, although it was
            // registered when the send began.
            bus.removeListener("x");
        });
        idB = bus.addListener("x", [&](const QVariant&) { ++b; });
        Q_UNUSED(idB);
        QVERIFY(bus.sendEvent("x"));
        QCOMPARE(a, 1);
        QCOMPARE(b, 0);
    }

    void ownerGoneRemovesItsCallbacks()
    {
        auto& bus = EventBus::eventBus();
        int calls = 0;
        auto* page = new QObject;
        // The third argument makes page the owner: its destruction removes these callbacks under
        // both names. The listener below has no owner and stays.
        bus.addListener("bill.add", [&](const QVariant&) { ++calls; }, page);
        bus.addListener("book.switch", [&](const QVariant&) { ++calls; }, page);
        bus.addListener("bill.add", [&](const QVariant&) { calls += 10; });
        delete page;
        bus.sendEvent("bill.add");
        bus.sendEvent("book.switch");
        // Adding 10 instead of 1 shows who ran: a surviving page callback would make the total 11
        // or 12.
        QCOMPARE(calls, 10);
    }

    void assetTrendShorthand()
    {
        auto& bus = EventBus::eventBus();
        int got = 0;
        bus.addListener("asset_trend.refresh", [&](const QVariant& v) { got = v.toInt(); });
        // Takes no event name; the value goes to the listeners of "asset_trend.refresh".
        QVERIFY(bus.sendEventWithData(7));
        QCOMPARE(got, 7);
    }
};

ZV_TEST_MAIN(TestEventBus)
#include "tst_event_bus.moc"
