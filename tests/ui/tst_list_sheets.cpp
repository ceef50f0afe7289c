/*
 * Shows list sheets and the small widgets inside them, then compares what they hold and display
 * with what each case expects. FakeSheet takes its database and server answers from a Script,
 * which also counts the calls, and a Gate can hold the server's answer back until the test
 * releases it. Data given at creation skips both sources; otherwise the local list is shown first
 * and the server's list may replace it. Much of this happens in the event loop, so the tests poll
 * with QTRY_ macros before they read a sheet. The remaining tests cover header actions, action
 * buttons, option rows and colored items, which need no script.
 */
#include "i18n/s.h"
#include "support/test_main.h"
#include "ui/kit/display/empty_list_hint_widget.h"
#include "ui/kit/display/network_image_wrapper.h"
#include "ui/kit/sheet/abs_list_sheet_state.h"
#include "ui/kit/sheet/lazy_widget_list.h"
#include "ui/kit/sheet/list_sheet_action_button.h"
#include "ui/kit/sheet/sheet_option_colored_item_widget.h"
#include "ui/kit/sheet/sheet_title_widget.h"
#include "ui/kit/sheet/simple_option_list_sheet.h"
#include "ui/kit/sheet/simple_option_row.h"
#include "ui/kit/show_sheet.h"

#include <QCoroSignal>
#include <QLabel>
#include <QPointer>

using namespace zv;
using namespace zv::test;

namespace {

/// Opens when the test says so; a server call of the fake sheet waits for it.
class Gate final : public QObject
{
    Q_OBJECT

public:
    // The signal is not remembered: a call that starts waiting after this stays suspended. The
    // tests therefore wait for apiCalls to reach 1 before they open the gate.
    void open() { emit opened(); }

Q_SIGNALS:
    void opened();
};

/// What the fake sheet's sources answer, and what they saw. Lives outside
/// the sheet, so it outlasts a closed one.
struct Script
{
    // No value means the database has nothing, which differs from an empty list.
    std::optional<QList<int>> local;
    bool refresh = false;
    // No value plays a server call that failed.
    std::optional<QList<int>> remote;
    // Null lets the server answer at once. A gate set here must live until the suspended call is
    // done with it.
    Gate* apiGate = nullptr;
    int dbCalls = 0;
    int needCalls = 0;
    int apiCalls = 0;
    int shown = 0; // lists that reached onGetData
};

class FakeSheet final : public AbsListSheetState<int>
{
public:
    // The script is borrowed, so a test declares it before the sheet and it is destroyed after it.
    FakeSheet(Key key, Params params, std::optional<QList<int>> data, Script* script)
        : AbsListSheetState<int>(key, std::move(params), std::move(data)), m_script(script)
    {
    }

protected:
    QCoro::Task<std::optional<Items>> loadFromDB() override
    {
        ++m_script->dbCalls;
        co_return m_script->local;
    }
    QCoro::Task<bool> needRefresh(std::optional<Items>) override
    {
        ++m_script->needCalls;
        co_return m_script->refresh;
    }
    QCoro::Task<std::optional<Items>> loadFromAPI() override
    {
        Script* script = m_script; // the sheet may be gone when the gate opens
        ++script->apiCalls;
        // The counter went up before this wait, with no suspension in between, so a test that sees
        // apiCalls at 1 knows the call has reached the gate.
        if (script->apiGate)
            co_await qCoro(script->apiGate, &Gate::opened);
        co_return script->remote;
    }
    // The label carries the number as text, so rowTexts can read a row back.
    QWidget* buildItem(const int& item, int) override { return new QLabel(QString::number(item)); }
    void onGetData(const std::optional<Items>& list) override
    {
        // A null list is not counted, so a failed server call leaves the count alone. The base
        // class still gets the list afterwards, as it does the real work of showing it.
        if (list)
            ++m_script->shown;
        AbsListSheetState<int>::onGetData(list);
    }

private:
    Script* m_script;
};

// Consecutive numbers: range(10, 5) gives 10 to 14. A count of 0 gives an empty list.
QList<int> range(int from, int count)
{
    QList<int> out;
    for (int i = 0; i < count; ++i)
        out << from + i;
    return out;
}

// Gives one entry per row, built or not: a row with no widget, or with one that is not a QLabel,
// becomes "?". The size of the result is thus the row count.
QStringList rowTexts(const AbsListSheetWidget& sheet)
{
    QStringList out;
    for (int i = 0; i < sheet.list()->rowCount(); ++i) {
        auto* label = qobject_cast<QLabel*>(sheet.list()->rowWidget(i));
        out << (label ? label->text() : QStringLiteral("?"));
    }
    return out;
}

} // namespace

// Lets QVariant carry the type, which the test table's columns and QFETCH rely on.
Q_DECLARE_METATYPE(std::optional<QList<int>>)

class TestListSheets : public QObject
{
    Q_OBJECT

private:
    // The caller owns the returned sheet and must keep the script alive longer than it. Without
    // data the sheet asks its sources; with data, even an empty list, it does not.
    static FakeSheet* show(Script& script, std::optional<QList<int>> data = std::nullopt)
    {
        AbsListSheetWidget::Params params;
        params.title = QStringLiteral("Pick one");
        auto* sheet = BasePage::create<FakeSheet>(params, std::move(data), &script);
        sheet->resize(400, 600);
        sheet->show();
        return sheet;
    }

private Q_SLOTS:
    // The local list is 1 to 3 and the server's starts at 10, so the items alone tell which source
    // won.
    void loadingOrder_data()
    {
        QTest::addColumn<std::optional<QList<int>>>("local");
        QTest::addColumn<bool>("refresh");
        QTest::addColumn<std::optional<QList<int>>>("remote");
        QTest::addColumn<int>("apiCalls");
        QTest::addColumn<QList<int>>("shown");
        QTest::newRow("local is fresh")
            << std::optional(range(1, 3)) << false << std::optional(range(10, 5)) << 0 << range(1, 3);
        QTest::newRow("server replaces")
            << std::optional(range(1, 3)) << true << std::optional(range(10, 5)) << 1 << range(10, 5);
        // The server is asked once and gives no list, so 1 to 3 must stay on screen.
        QTest::newRow("server fails")
            << std::optional(range(1, 3)) << true << std::optional<QList<int>>() << 1 << range(1, 3);
        QTest::newRow("nothing local")
            << std::optional<QList<int>>() << true << std::optional(range(10, 2)) << 1 << range(10, 2);
    }
    void loadingOrder()
    {
        QFETCH(std::optional<QList<int>>, local);
        QFETCH(bool, refresh);
        QFETCH(std::optional<QList<int>>, remote);
        QFETCH(int, apiCalls);
        QFETCH(QList<int>, shown);
        Script script{local, refresh, remote};
        std::unique_ptr<FakeSheet> sheet(show(script));
        // needRefresh is asked in all four rows, even with nothing local. Waiting for it first
        // makes sure that loading has got past the database before its end is awaited.
        QTRY_COMPARE(script.needCalls, 1);
        QTRY_VERIFY(!sheet->isLoading());
        QCOMPARE(script.dbCalls, 1);
        QCOMPARE(script.apiCalls, apiCalls);
        QCOMPARE(sheet->items(), shown);
        // The rows are built after the items are set, so the count is polled rather than compared
        // once.
        QTRY_COMPARE(sheet->list()->builtCount(), int(shown.size()));
        QCOMPARE(rowTexts(*sheet).size(), shown.size());
        QVERIFY(!sheet->loadingIndicator());
        QVERIFY(!sheet->emptyPlaceHolder());
    }

    // The gate keeps the server call pending, which leaves time to look at the sheet between the
    // local list and the server's.
    void indicatorFollowsTheLoadingFlag()
    {
        Gate gate;
        Script script{range(1, 3), true, range(10, 5), &gate};
        std::unique_ptr<FakeSheet> sheet(show(script));
        QVERIFY(sheet->loadingIndicator());  // from creation
        QVERIFY(!sheet->emptyPlaceHolder()); // "No data" never shows beside the spinner
        QTRY_COMPARE(script.apiCalls, 1);
        QCOMPARE(sheet->items(), range(1, 3)); // the local items show while the server is asked
        QVERIFY(sheet->loadingIndicator());
        QVERIFY(!sheet->emptyPlaceHolder());
        gate.open();
        QTRY_COMPARE(sheet->items(), range(10, 5));
        QVERIFY(!sheet->loadingIndicator());
    }

    void givenData_data()
    {
        QTest::addColumn<QList<int>>("data");
        QTest::newRow("empty") << QList<int>();
        QTest::newRow("two") << QList<int>{7, 8};
    }
    void givenData()
    {
        QFETCH(QList<int>, data);
        Script script{range(1, 3), true, range(10, 5)};
        std::unique_ptr<FakeSheet> sheet(show(script, data));
        // Counters of zero would pass at once. The wait gives a load that was wrongly started the
        // time to show up in them.
        QTest::qWait(50);
        QCOMPARE(script.dbCalls, 0);
        QCOMPARE(script.apiCalls, 0);
        QCOMPARE(sheet->items(), data);
        QVERIFY(!sheet->loadingIndicator());
        // The cast is null for a missing placeholder as well as for another widget. The empty list
        // must have the hint and the list of two must not.
        auto* hint = qobject_cast<EmptyListHintWidget*>(sheet->emptyPlaceHolder());
        QCOMPARE(hint != nullptr, data.isEmpty());
        if (hint)
            QCOMPARE(hint->shownHint(), std::optional<QString>(S::common_no_data()));
    }

    // The local list has reached onGetData once when the sheet is deleted. The server's answer
    // comes later and must not raise that count.
    void closedSheetDropsTheLateResult()
    {
        Gate gate;
        Script script{range(1, 3), true, range(10, 5), &gate};
        QPointer<FakeSheet> sheet(show(script));
        QTRY_COMPARE(script.apiCalls, 1);
        QCOMPARE(script.shown, 1);
        // The sheet goes while its server call is suspended. Gate and script belong to the test,
        // so both can still be used.
        delete sheet.data();
        gate.open();
        QTest::qWait(20);
        QCOMPARE(script.shown, 1);
    }

    // The empty local list makes the sheet open at the height of its placeholder. Six rows then
    // arrive from the server and the open sheet has to change its height.
    void openSheetGrowsWithItsItems()
    {
        Gate gate;
        Script script{QList<int>(), true, range(1, 6), &gate};
        // Declared after the gate and the script, the window is destroyed before them.
        QWidget window;
        window.resize(400, 860);
        window.show();
        QPointer<FakeSheet> sheet;
        QVERIFY(openSheet(&window, [&](QWidget*) {
            AbsListSheetWidget::Params params;
            params.title = QStringLiteral("Pick one");
            sheet = BasePage::create<FakeSheet>(params, std::nullopt, &script);
            return sheet.data();
        }));
        QTRY_COMPARE(script.apiCalls, 1);
        // Read while the server call waits at the gate, so this is the height without rows.
        const int before = sheet->height();
        gate.open();
        QTRY_COMPARE(sheet->list()->builtCount(), 6);
        // The sheet takes the height of its rows instead of the placeholder's.
        QTRY_VERIFY(sheet->height() != before);
        // Equal heights mean that the list is neither cut off nor stretched.
        QTRY_COMPARE(sheet->list()->height(), sheet->list()->sizeHint().height());
    }

    void emptyHintText()
    {
        // An empty local list that needs no refresh ends the loading without a server call, and
        // the placeholder appears.
        Script script{QList<int>(), false};
        AbsListSheetWidget::Params params;
        params.emptyHint = QStringLiteral("No cards yet");
        std::unique_ptr<FakeSheet> sheet(BasePage::create<FakeSheet>(params, std::nullopt, &script));
        sheet->show();
        QTRY_VERIFY(!sheet->isLoading());
        auto* hint = qobject_cast<EmptyListHintWidget*>(sheet->emptyPlaceHolder());
        QVERIFY(hint);
        QCOMPARE(hint->shownHint(), std::optional<QString>("No cards yet"));
        QVERIFY(!sheet->header()); // no title, no header
    }

    void onlyShownRowsAreBuilt()
    {
        Script script{range(0, 500), false};
        AbsListSheetWidget::Params params;
        // With shrinkWrap off the list does not grow to the height of its 500 rows, so most of
        // them stay out of view in a sheet 300 pixels high.
        params.shrinkWrap = false;
        std::unique_ptr<FakeSheet> sheet(BasePage::create<FakeSheet>(params, std::nullopt, &script));
        sheet->resize(400, 300);
        sheet->show();
        QTRY_VERIFY(sheet->list()->builtCount() > 0);
        // Gives further building time to happen before the upper limit is checked.
        QTest::qWait(20);
        QVERIFY2(sheet->list()->builtCount() < 40, qPrintable(QString::number(sheet->list()->builtCount())));
        sheet->list()->scrollToBottom();
        // Index 499 is the last row. Row 250 lies between the two ends and must be skipped by the
        // jump, not built on the way.
        QTRY_VERIFY(sheet->list()->rowWidget(499));
        QVERIFY(!sheet->list()->rowWidget(250));
    }

    void headerActions_data()
    {
        QTest::addColumn<int>("actions");
        QTest::newRow("none") << 0;
        QTest::newRow("two") << 2;
    }
    void headerActions()
    {
        QFETCH(int, actions);
        QList<ActionItem> items;
        for (int i = 0; i < actions; ++i) {
            ActionItem a;
            a.text = QStringLiteral("Act %1").arg(i);
            items << a;
        }
        SheetTitleWidget title(QStringLiteral("Title"), std::nullopt, items);
        title.resize(400, 56);
        title.show();
        // The gap is measured from the buttons' geometry, so the layout has to be in place first.
        QVERIFY(QTest::qWaitForWindowExposed(&title));
        const auto buttons = title.actionButtons();
        QCOMPARE(buttons.size(), actions);
        // QRect::right() is the last pixel inside the button, hence the extra 1. With one button
        // at 100 to 149 and the next starting at 158, the gap is 158 - 149 - 1 = 8.
        if (actions == 2)
            QCOMPARE(buttons[1]->geometry().left() - buttons[0]->geometry().right() - 1,
                     SheetTitleWidget::kActionGap);
    }

    // The least size depends on whether there is text: an icon alone may be narrower but must be
    // taller, 48 by 36 against 64 by 32.
    void actionButtonSizes_data()
    {
        QTest::addColumn<bool>("withText");
        QTest::addColumn<bool>("withIcon");
        QTest::addColumn<QSize>("least");
        QTest::newRow("text") << true << false << QSize(64, 32);
        QTest::newRow("icon and text") << true << true << QSize(64, 32);
        QTest::newRow("icon only") << false << true << QSize(48, 36);
    }
    void actionButtonSizes()
    {
        QFETCH(bool, withText);
        QFETCH(bool, withIcon);
        QFETCH(QSize, least);
        ActionItem item;
        if (withText)
            item.text = QStringLiteral("A");
        if (withIcon) {
            QPixmap pm(20, 20);
            pm.fill(Qt::black);
            item.icon = QIcon(pm);
        }
        int taps = 0;
        item.onTap = [&taps] { ++taps; };
        ListSheetActionButton button(item);
        button.show();
        QVERIFY(button.width() >= least.width());
        QVERIFY(button.height() >= least.height());
        // Holds if the hint reaches the least size in both directions. A hint of 60 by 40 would
        // expand to 64 by 40 and fail.
        QCOMPARE(button.sizeHint().expandedTo(least), button.sizeHint());
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(taps, 1);
    }

    /// A button drawn by its own child still runs its action on a click.
    void actionButtonDrawnByAChildTaps()
    {
        ActionItem item;
        // The label takes the given parent, which is how findChild reaches it below.
        item.child = [](QWidget* parent) { return new QLabel(QStringLiteral("Delete"), parent); };
        int taps = 0;
        item.onTap = [&taps] { ++taps; };
        ListSheetActionButton button(item);
        button.show();
        auto* label = button.findChild<QLabel*>();
        QVERIFY(label);
        // The click is sent to the label and counts if it gets through to the button.
        QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(taps, 1);
        // A click on the button itself must still run the action once, which makes 2 in total and
        // not 3.
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(taps, 2);
    }

    void optionRows()
    {
        QList<QPair<int, QString>> clicks;
        SimpleOptionListSheet::Options o;
        o.options = QStringList{"A", "B", "C"};
        // One description for three options: the rows past the end of this list must have no
        // description label.
        o.descriptions = QStringList{"first only"};
        o.title = QStringLiteral("Choose");
        o.onItemClick = [&clicks](int index, const QString& text) { clicks.append({index, text}); };
        // QPointer does not own the sheet. It turns null if a click deletes the sheet, which is
        // checked further down.
        QPointer<SimpleOptionListSheet> sheet(BasePage::create<SimpleOptionListSheet>(o));
        sheet->resize(400, 400);
        sheet->show();
        QTRY_COMPARE(sheet->list()->builtCount(), 3);
        QList<SimpleOptionRow*> rows;
        for (int i = 0; i < 3; ++i)
            rows << qobject_cast<SimpleOptionRow*>(sheet->list()->rowWidget(i));
        // A failed cast leaves a null entry, so this has to come before the rows are used.
        QVERIFY(rows[0] && rows[1] && rows[2]);
        QVERIFY(rows[0]->descriptionLabel());
        QCOMPARE(rows[0]->descriptionLabel()->text(), QStringLiteral("first only"));
        QVERIFY(!rows[1]->descriptionLabel());
        QVERIFY(!rows[2]->descriptionLabel());
        for (SimpleOptionRow* row : rows) {
            QVERIFY(!row->checkMark()); // selectedIndex -1
            QVERIFY(!row->image());
        }
        QVERIFY(!sheet->loadingIndicator());

        QTest::mouseClick(rows[1], Qt::LeftButton);
        QCOMPARE(clicks, (QList<QPair<int, QString>>{{1, "B"}}));
        QVERIFY(sheet); // the sheet leaves the closing to its caller
        delete sheet.data();
    }

    void optionCheckAndImages()
    {
        SimpleOptionListSheet::Options o;
        o.options = QStringList{"A", "B"};
        o.icons = QStringList{"assets/icons/ic_check_circle.svg", "assets/icons/ic_check_circle.svg"};
        o.iconSize = 24;
        // Indexes start at 0, so the second row gets the check mark.
        o.selectedIndex = 1;
        std::unique_ptr<SimpleOptionListSheet> sheet(BasePage::create<SimpleOptionListSheet>(o));
        sheet->show();
        QTRY_COMPARE(sheet->list()->builtCount(), 2);
        auto* first = qobject_cast<SimpleOptionRow*>(sheet->list()->rowWidget(0));
        auto* second = qobject_cast<SimpleOptionRow*>(sheet->list()->rowWidget(1));
        QVERIFY(!first->checkMark());
        QVERIFY(second->checkMark());
        QVERIFY(first->image());
        QCOMPARE(first->image()->size(), QSize(24, 24));
    }

    // The leading widget comes from the image address first and from the icon second. With both
    // set, the image must win.
    void coloredItemImageBeatsIcon_data()
    {
        QTest::addColumn<bool>("withUrl");
        QTest::addColumn<bool>("withIcon");
        QTest::addColumn<QString>("leading");
        QTest::newRow("both") << true << true << "image";
        QTest::newRow("icon only") << false << true << "icon";
        QTest::newRow("neither") << false << false << "none";
    }
    void coloredItemImageBeatsIcon()
    {
        QFETCH(bool, withUrl);
        QFETCH(bool, withIcon);
        QFETCH(QString, leading);
        SheetOptionColoredItemWidget::Params p;
        p.title = QStringLiteral("Asset");
        p.color = QColor(0xFF3792FA);
        if (withUrl)
            p.iconUrl = QStringLiteral("assets/icons/ic_check_circle.svg");
        if (withIcon) {
            QPixmap pm(24, 24);
            pm.fill(Qt::black);
            p.icon = QIcon(pm);
        }
        int taps = 0;
        p.onTap = [&taps] { ++taps; };
        SheetOptionColoredItemWidget w(p);
        w.show();
        // A leading widget that is not a NetworkImageWrapper counts as the icon; no widget at all
        // gives "none".
        const QString shown = !w.leading()                                      ? "none"
                              : qobject_cast<NetworkImageWrapper*>(w.leading()) ? "image"
                                                                                : "icon";
        QCOMPARE(shown, leading);
        QVERIFY(!w.checkMark());
        QVERIFY(!w.arrow());
        // The click goes to the title label and must still run the action of the item around it.
        QTest::mouseClick(w.titleLabel(), Qt::LeftButton);
        QCOMPARE(taps, 1);
    }
};

ZV_TEST_MAIN(TestListSheets)

#include "tst_list_sheets.moc"
