/*
 * Drives three pickers of the asset screens as live widgets and checks what a user would see: a
 * day-of-month sheet, an asset chooser that shows its rows as a grid or a list, and a bank search.
 * Before a test, `init()` brings up a server fixture, an asset service and a temporary database,
 * signs a user in and stores two accounts; `cleanup()` takes them down in reverse. The chooser
 * tests depend on those accounts and on the per-user display mode, while the bank tests fill the
 * bank table themselves. Slots ending in `_data` supply the rows that the slot of the same name
 * fetches.
 */
#include "core/kv.h"
#include "core/shared_functions.h"
#include "core/user_api_configs.h"
#include "db/asset_dao.h"
#include "db/bank_dao.h"
#include "i18n/s.h"
#include "support/api_test_fixture.h"
#include "server/asset_list_service.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "ui/asset/asseticon/bank_search.h"
#include "ui/asset/asseticon/search_bank_input_widget.h"
#include "ui/asset/choose_date_sheet.h"
#include "ui/asset/submit/asset_grid_widget.h"
#include "ui/asset/submit/choose_asset_sheet_widget.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/kit/sheet/lazy_widget_list.h"
#include "ui/kit/sheet/sheet_option_colored_item_widget.h"
#include "ui/kit/sheet/sheet_title_widget.h"
#include "ui/kit/sheet/tap_card.h"
#include "ui/theme/theme_helper.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QSignalSpy>
#include <memory>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

// Both the signed-in user and the owner of the accounts built below, so the stored rows belong to
// whoever opens the chooser.
const QString kUser = QStringLiteral("42");

// Derives the name and creation time from the id, so accounts with different ids differ in both:
// `account(2, Asset::kTypeCredit)` is "Account 2" with creation time 2 and `stype` 21.
Asset account(qint64 id, int type = Asset::kTypeCash)
{
    Asset a(kUser);
    a.assetId = id;
    a.name = QStringLiteral("Account %1").arg(id);
    a.icon = QString();
    a.type = type;
    a.stype = type == Asset::kTypeCredit ? 21 : 12;
    a.createtime = id;
    return a;
}

// Leaving out `name2` means the bank has no second name at all, which is not the same as an empty
// one.
Bank bank(const QString& name, const QString& type = QString(),
          const std::optional<QString>& name2 = std::nullopt)
{
    Bank b;
    b.name = name;
    b.type = type;
    b.name2 = name2;
    return b;
}

QStringList names(const QList<Bank>& banks)
{
    QStringList out;
    for (const Bank& b : banks)
        out << b.name;
    return out;
}

/// The day-of-month sheet in a window of that size.
struct DateSheetHost
{
    // Zero margins give the sheet the full window width, and the stretch below it takes the spare
    // height, so cell sizes follow from the window size the test asked for.
    DateSheetHost(QSize size, int selected, int lastDay)
    {
        window.resize(size);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        // The callback holds `this`, so the host has to stay where it was built while the sheet
        // can still report taps. The sheet is a child of `window` and is deleted with it.
        sheet = new ChooseDateSheet([this](int day) { picked << day; }, QStringLiteral("Statement day"),
                                    selected, lastDay, &window);
        layout->addWidget(sheet);
        layout->addStretch(1);
        window.show();
        // `QVERIFY` returns from the enclosing function when it fails. Inside the lambda that
        // return leaves just the lambda, so the failure is recorded while the constructor runs on
        // to its end.
        [&] { QVERIFY(QTest::qWaitForWindowExposed(&window)); }();
    }
    QWidget window;
    ChooseDateSheet* sheet = nullptr;
    QList<int> picked;
};

} // namespace

class TestAssetPickers : public QObject
{
    Q_OBJECT

private:
    // The service is built on the fixture's server, so the fixture must be created before it and
    // outlive it. The declaration order gives the same teardown order as `cleanup()`.
    std::unique_ptr<ApiTestFixture> m_fixture;
    std::unique_ptr<AssetListService> m_service;
    std::unique_ptr<TempDatabase> m_db;

    // Returns as soon as the sheet is shown, without waiting for its accounts; callers poll
    // `isLoading()` before they look at the content. Default options give a single-choice sheet,
    // and the caller owns the result.
    static std::unique_ptr<ChooseAssetSheetWidget> showChooser(ChooseAssetSheetWidget::OnSelected onSelected,
                                                               ChooseAssetSheetWidget::Options options = {})
    {
        std::unique_ptr<ChooseAssetSheetWidget> sheet(
            BasePage::create<ChooseAssetSheetWidget>(std::move(onSelected), std::move(options)));
        sheet->resize(400, 700);
        sheet->show();
        return sheet;
    }

private Q_SLOTS:
    // Qt Test runs this before each data row as well as before each plain test, so rows do not
    // inherit accounts from one another.
    void init()
    {
        m_fixture = std::make_unique<ApiTestFixture>();
        QVERIFY(m_fixture->started);
        m_service = std::make_unique<AssetListService>(m_fixture->server);
        m_db = std::make_unique<TempDatabase>(QStringLiteral("pickers"));
        m_fixture->signIn(kUser, QStringLiteral("tok"));
        UserApiConfigs::onLogout();
        // The stored list is fresh: the chooser does not ask the server.
        recordExpire(QStringLiteral("time_last_refresh_asset"));
        // One cash and one credit account, so a loaded chooser has something to show;
        // `multipleChoiceNeverAsks()` relies on there being a first row.
        QVERIFY(AssetDao().insertOrReplace(account(1)).ok());
        QVERIFY(AssetDao().insertOrReplace(account(2, Asset::kTypeCredit)).ok());
    }
    void cleanup()
    {
        m_db.reset();
        // Goes before the fixture because it was constructed with the fixture's server.
        m_service.reset();
        m_fixture.reset();
    }

    // The day-of-month sheet.

    void dayRows_data()
    {
        QTest::addColumn<int>("lastDay");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("lastRowCells");
        // With seven cells to a row, 31 days make four full rows and 3 cells over, so 5 rows. 28
        // fills its last row exactly, and 8 is the smallest count that needs a second row.
        QTest::newRow("statement day: 31") << 31 << 5 << 3;
        QTest::newRow("month start: 28") << 28 << 4 << 7;
        QTest::newRow("a week") << 7 << 1 << 7;
        QTest::newRow("one more") << 8 << 2 << 1;
    }
    void dayRows()
    {
        QFETCH(int, lastDay);
        QFETCH(int, rows);
        QFETCH(int, lastRowCells);
        DateSheetHost host({1280, 800}, 1, lastDay);
        ChooseDateSheet* sheet = host.sheet;
        QCOMPARE(sheet->rowCount(), rows);
        int inLastRow = 0;
        // Cells of one row share a top edge, so counting the days whose top equals that of the
        // last day gives the length of the last row.
        const int lastTop = sheet->cellRect(lastDay).top();
        for (int day = 1; day <= lastDay; ++day) {
            QVERIFY(sheet->cellRect(day).isValid());
            if (sheet->cellRect(day).top() == lastTop)
                ++inLastRow;
        }
        QCOMPARE(inLastRow, lastRowCells);
        // Days outside 1 to `lastDay` have no cell, and the invalid rectangle is how the sheet
        // says so.
        QVERIFY(!sheet->cellRect(lastDay + 1).isValid());
        QVERIFY(!sheet->cellRect(0).isValid());
        // Seven columns 12 apart, rows 12 apart, all inside the grid.
        QCOMPARE(sheet->cellRect(2).left() - sheet->cellRect(1).right() - 1, ChooseDateSheet::kGap);
        // Day 8 opens the second row and does not exist in the one-week case. Vertical distances
        // may be a pixel off because of rounding.
        if (rows > 1)
            QVERIFY(qAbs(sheet->cellRect(8).top() - sheet->cellRect(1).bottom() - 1 -
                         ChooseDateSheet::kGap) <= 1);
        QVERIFY(sheet->grid()->rect().contains(sheet->cellRect(lastDay)));
        // The grid ends where its last row ends, so a shorter month gives a shorter grid with no
        // blank row.
        QVERIFY(qAbs(sheet->grid()->height() - (sheet->cellRect(lastDay).bottom() + 1)) <= 1);
    }

    void cellRatioByWindow_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<double>("ratio");
        QTest::newRow("desktop landscape") << QSize(1280, 800) << 1.8;
        QTest::newRow("desktop portrait") << QSize(1100, 1400) << 1.4;
        QTest::newRow("tablet landscape") << QSize(1000, 700) << 2.8;
        QTest::newRow("tablet portrait") << QSize(820, 1180) << 1.4;
        QTest::newRow("phone") << QSize(400, 860) << 1.0;
        // Wider than high, like the two landscape rows above, yet 1.0 is expected: orientation
        // alone does not decide the ratio.
        QTest::newRow("phone on its side") << QSize(480, 300) << 1.0;
    }
    void cellRatioByWindow()
    {
        QFETCH(QSize, window);
        QFETCH(double, ratio);
        // Checks the rule by itself first; the laid-out cell is then measured to show that the
        // sheet applies it.
        QCOMPARE(ChooseDateSheet::cellRatio(QSizeF(window)), ratio);
        DateSheetHost host(window, 3, 31);
        const QRect cell = host.sheet->cellRect(1);
        // Cells have whole-pixel sides, so the measured ratio is slightly off: 50 by 49 gives
        // about 1.02 where 1.0 is meant.
        QVERIFY(qAbs(double(cell.width()) / cell.height() - ratio) < 0.1);
    }

    // A third click lands halfway across the gap between days 1 and 2, so the list must still hold
    // just the two real taps, in the order they were made.
    void tapReportsTheDayAndNeverCloses()
    {
        DateSheetHost host({400, 860}, 15, 31);
        ChooseDateSheet* sheet = host.sheet;
        QTest::mouseClick(sheet->grid(), Qt::LeftButton, {}, sheet->cellRect(31).center());
        QTest::mouseClick(sheet->grid(), Qt::LeftButton, {}, sheet->cellRect(1).center());
        // Between two cells there is no day.
        QTest::mouseClick(
            sheet->grid(), Qt::LeftButton, {},
            QPoint(sheet->cellRect(1).right() + ChooseDateSheet::kGap / 2, sheet->cellRect(1).center().y()));
        QCOMPARE(host.picked, (QList<int>{31, 1}));
        QVERIFY(sheet->isVisible());
        QCOMPARE(sheet->selectedDay(), 15); // the caller decides what is chosen
    }

    void selectedDayOutsideTheMonthHighlightsNothing_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("lastDay");
        QTest::addColumn<bool>("highlighted");
        QTest::newRow("15") << 15 << 31 << true;
        QTest::newRow("-1") << -1 << 31 << false;
        QTest::newRow("0") << 0 << 31 << false;
        // A day that exists in longer months but not in this one must not fall back to the last
        // cell.
        QTest::newRow("30 of 28") << 30 << 28 << false;
    }
    void selectedDayOutsideTheMonthHighlightsNothing()
    {
        QFETCH(int, selected);
        QFETCH(int, lastDay);
        QFETCH(bool, highlighted);
        DateSheetHost host({400, 860}, selected, lastDay);
        // Looks at the painted result, since `selectedDay()` says nothing about what is drawn.
        // Zero accent pixels are expected without a highlight, so the test also requires that
        // nothing else in the grid uses that exact colour.
        const QImage image = host.sheet->grid()->grab().toImage();
        const QColor accent = ThemeHelper::currentTheme().scheme.secondary;
        int accentPixels = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // An exact match leaves out blended edge pixels; a single pixel in the pure accent
                // colour is enough to count as highlighted.
                if (image.pixelColor(x, y) == accent)
                    ++accentPixels;
            }
        }
        QCOMPARE(accentPixels > 0, highlighted);
    }

    // The asset chooser's display mode.

    void singleChoiceAsksTheModeOncePerUser_data()
    {
        QTest::addColumn<bool>("grid");
        // Both rows run as the same user and expect to be asked, so the mode saved by the first
        // must be gone when the second starts.
        QTest::newRow("grid") << true;
        QTest::newRow("list") << false;
    }
    // Follows one choice through its life: the question replaces all content, the tapped card
    // stores the mode and reveals the matching view, a second chooser opens straight in that mode,
    // and a different user is asked afresh.
    void singleChoiceAsksTheModeOncePerUser()
    {
        QFETCH(bool, grid);
        auto sheet = showChooser({});
        QTRY_VERIFY(!sheet->isLoading());
        QVERIFY(sheet->isAskingMode());
        QWidget* question = sheet->modeQuestion();
        QVERIFY(question && question->isVisible());
        QVERIFY(!sheet->list()->isVisible());
        QVERIFY(!sheet->grid());
        QVERIFY(!sheet->emptyPlaceHolder());
        QVERIFY(!sheet->loadingIndicator());
        // The title has no action buttons while the question is open; two appear once a mode is
        // chosen.
        QCOMPARE(sheet->findChild<SheetTitleWidget*>()->actionButtons().size(), 0);
        const auto cards = question->findChildren<SheetOptionColoredItemWidget*>();
        QCOMPARE(cards.size(), 2);
        QCOMPARE(cards.at(0)->titleLabel()->text(), S::choose_asset_mode_grid());
        QCOMPARE(cards.at(1)->titleLabel()->text(), S::choose_asset_mode_list());
        QVERIFY(cards.at(0)->card()->fill() != cards.at(1)->card()->fill());

        cards.at(grid ? 0 : 1)->card()->tap();
        QTRY_VERIFY(!sheet->isAskingMode());
        // Stored under the signed-in user as 1 for grid and 2 for list.
        QCOMPARE(KV::getUserInt(QStringLiteral("choose_asset_mode")), qint64(grid ? 1 : 2));
        // Polled separately, because the question widget may outlast the moment the sheet stops
        // asking.
        QTRY_VERIFY(!sheet->modeQuestion());
        QCOMPARE(sheet->isGridShown(), grid);
        QCOMPARE(sheet->grid() != nullptr, grid);
        QCOMPARE(sheet->list()->isVisible(), !grid);
        QCOMPARE(sheet->findChild<SheetTitleWidget*>()->actionButtons().size(), 2);

        auto again = showChooser({});
        // Checked before any waiting, so the stored mode must already be in force when the sheet
        // is first shown, with no flash of the question.
        QVERIFY(!again->isAskingMode());
        QTRY_VERIFY(!again->isLoading());
        QVERIFY(!again->modeQuestion());
        QCOMPARE(again->isGridShown(), grid);

        // Another user is asked.
        m_fixture->signIn(QStringLiteral("43"), QStringLiteral("tok2"));
        // The stored accounts belong to the first user, but the question depends on the missing
        // mode and not on there being accounts.
        auto other = showChooser({});
        QVERIFY(other->isAskingMode());
    }

    void multipleChoiceNeverAsks_data()
    {
        QTest::addColumn<int>("stored");
        QTest::newRow("nothing stored") << 0;
        QTest::newRow("grid stored") << 1;
    }
    void multipleChoiceNeverAsks()
    {
        QFETCH(int, stored);
        // 0 stands for no stored value, so nothing is written in that row.
        if (stored)
            KV::saveUserInt(QStringLiteral("choose_asset_mode"), stored);
        ChooseAssetSheetWidget::Options options;
        // Does nothing with the selection; having this callback set is what makes the sheet
        // multiple-choice.
        options.onMultipleSelected = [](const QSet<Asset>&) {};
        auto sheet = showChooser({}, options);
        QTRY_VERIFY(!sheet->isLoading());
        QVERIFY(!sheet->isAskingMode());
        QVERIFY(!sheet->modeQuestion());
        QVERIFY(!sheet->grid());
        // List mode is expected even when the user's stored mode is grid, so the stored value is
        // not applied here.
        QCOMPARE(sheet->displayMode(), std::optional<int>(ChooseAssetSheetWidget::kModeList));
        // Row widgets are built lazily, so the first one may appear some time after loading ends.
        QTRY_VERIFY(sheet->list()->rowWidget(0));
    }

    // The bank search.

    void searchFieldWaitsForTheTyping_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("searched");
        QTest::newRow("two letters then a third") << QStringList{"ic", "icb"} << QStringList{"icb"};
        // Text with a blank at either end starts no search at all; it is not trimmed and searched
        // as "icb".
        QTest::newRow("a blank at the end") << QStringList{"icb "} << QStringList{};
        QTest::newRow("a blank at the start") << QStringList{" icb"} << QStringList{};
        // The field ends as empty as it began, yet one search for the empty text is expected, as
        // that is what brings back the full list.
        QTest::newRow("cleared") << QStringList{"i", ""} << QStringList{""};
    }
    void searchFieldWaitsForTheTyping()
    {
        QFETCH(QStringList, typed);
        QStringList searched;
        SearchBankInputWidget field([&](const QString& text) { searched << text; });
        field.show();
        for (const QString& text : typed)
            field.lineEdit()->setText(text);
        // A fixed wait and not a poll, because some rows expect no search and that can only be
        // seen by letting the time run out. The extra 150 ms leaves room for a late timer.
        QTest::qWait(SearchBankInputWidget::kWaitMs + 150);
        QTEST(searched, "searched");
    }

    void searchFieldGapsOfMoreThanTheWaitSearchEach()
    {
        QStringList searched;
        SearchBankInputWidget field([&](const QString& text) { searched << text; });
        field.show();
        field.lineEdit()->setText("ic");
        // Waiting for the first search before typing on is what puts the two edits further apart
        // than the field's delay, so they are not merged into one.
        QTRY_COMPARE(searched, QStringList{"ic"});
        field.lineEdit()->setText("icb");
        QTRY_COMPARE(searched, (QStringList{"ic", "icb"}));
    }

    void searchFieldGoneSearchesNothing()
    {
        QStringList searched;
        // On the heap so that it can be deleted while its search is still pending; the callback
        // must not run afterwards.
        auto* field = new SearchBankInputWidget([&](const QString& text) { searched << text; });
        field->lineEdit()->setText("icb");
        delete field;
        QTest::qWait(SearchBankInputWidget::kWaitMs + 100);
        QVERIFY(searched.isEmpty());
    }

    void searchFieldLooks()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* field = new SearchBankInputWidget({}, &window);
        // Exists to take the focus away, so that the underline can be measured both without and
        // with focus.
        auto* other = new QLineEdit(&window);
        layout->addWidget(field);
        layout->addWidget(other);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(field->lineEdit()->maxLength(), 24);
        QCOMPARE(field->lineEdit()->placeholderText(), S::common_search());
        QVERIFY(!field->lineEdit()->hasFrame());
        // `QLineEdit` cuts text set from code to its maximum length as well, so 30 letters become
        // 24.
        field->lineEdit()->setText(QString(30, QLatin1Char('a')));
        QCOMPARE(field->lineEdit()->text().size(), 24);
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        QCOMPARE(field->underlineHeight(), 0.5);
        field->lineEdit()->setFocus();
        QTRY_VERIFY(field->lineEdit()->hasFocus());
        QCOMPARE(field->underlineHeight(), 1.0);
    }

    void bankSearchShowsOnlyAnswersForTheFieldsText_data()
    {
        QTest::addColumn<QString>("fieldText");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("by the first name") << "ICB"
                                           << "ICB" << QStringList{"ICBC"};
        // ICBC is found through its second name "gold card", and "Gold coin" through its first
        // name although it has another type. Letter case does not matter.
        QTest::newRow("by the second name, every kind") << "gold"
                                                        << "gold" << QStringList{"ICBC", "Gold coin"};
        QTest::newRow("field has blanks around the text") << " gold "
                                                          << "gold" << QStringList{"ICBC", "Gold coin"};
        QTest::newRow("nothing found") << "zzz"
                                       << "zzz" << QStringList{};
        // As an SQL `LIKE` pattern a bare "%" would match all three stored banks; the expected
        // result is none.
        QTest::newRow("wildcards are literal") << "%"
                                               << "%" << QStringList{};
        // The answer for "ICB" comes when the field already reads "icbc", so it is dropped and the
        // list shown before stays.
        QTest::newRow("the field moved on") << "icbc"
                                            << "ICB" << QStringList{"ICBC", "CMB"};
        // "Gold coin" is in the table but not in the list given to `setFullList()`. Its absence
        // shows that an empty search returns that list and does not query the table.
        QTest::newRow("empty: the full list") << ""
                                              << "" << QStringList{"ICBC", "CMB"};
    }
    void bankSearchShowsOnlyAnswersForTheFieldsText()
    {
        QFETCH(QString, fieldText);
        QFETCH(QString, search);
        QVERIFY(BankDao()
                    .saveAll({bank("ICBC", QString(), QStringLiteral("gold card")), bank("CMB"),
                              bank("Gold coin", QStringLiteral("coin"))},
                             true)
                    .ok());
        QString field;
        // Takes a function and not a text, so the field is read at the time of the search and an
        // outdated answer can be told apart.
        BankSearch state([&] { return field; });
        int changes = 0;
        state.onShownChanged = [&] { ++changes; };
        state.setFullList({bank("ICBC"), bank("CMB")});
        QCOMPARE(names(state.shown()), (QStringList{"ICBC", "CMB"}));
        field = fieldText;
        // Setting the full list may already have raised the counter, so only the changes made by
        // the search itself are compared.
        const int before = changes;
        const bool replaced = state.search(search);
        QTEST(names(state.shown()), "shown");
        // The return value and the notification must agree: true exactly when `onShownChanged` was
        // called.
        QCOMPARE(replaced, changes > before);
        QCOMPARE(names(state.fullList()), (QStringList{"ICBC", "CMB"}));
    }

    // A new full list arriving during a search is kept but not shown. BOC is missing from the bank
    // table, so seeing it after the search is cleared proves that the reloaded list was stored.
    void reloadWhileSearchingKeepsTheResult()
    {
        QVERIFY(BankDao().saveAll({bank("ICBC"), bank("CMB")}, true).ok());
        QString field = QStringLiteral("CM");
        BankSearch state([&] { return field; });
        QVERIFY(state.search("CM"));
        QCOMPARE(names(state.shown()), QStringList{"CMB"});
        state.setFullList({bank("ICBC"), bank("CMB"), bank("BOC")});
        QCOMPARE(names(state.shown()), QStringList{"CMB"});
        // The field has to be emptied before the empty search, or the answer would not match the
        // field's text.
        field.clear();
        QVERIFY(state.search(QString()));
        QCOMPARE(names(state.shown()), (QStringList{"ICBC", "CMB", "BOC"}));
    }

    void typingIntoTheFieldDrivesTheSearch()
    {
        QVERIFY(BankDao().saveAll({bank("ICBC"), bank("CMB")}, true).ok());
        // The search reads the field and the field calls the search, so one of them must be built
        // first. The pointer stays null until the field exists, and until then the text counts as
        // empty.
        SearchBankInputWidget* fieldWidget = nullptr;
        BankSearch state([&] { return fieldWidget ? fieldWidget->lineEdit()->text() : QString(); });
        state.setFullList({bank("ICBC"), bank("CMB")});
        // Declared after `state` and so destroyed before it, which keeps the captured reference
        // valid for as long as the field can call back.
        SearchBankInputWidget field([&](const QString& text) { state.search(text); });
        fieldWidget = &field;
        field.show();
        QTest::keyClicks(field.lineEdit(), "ic");
        QTRY_COMPARE(names(state.shown()), QStringList{"ICBC"});
        field.lineEdit()->clear();
        QTRY_COMPARE(names(state.shown()), (QStringList{"ICBC", "CMB"}));
    }
};

// The `.moc` include that follows is needed because the `Q_OBJECT` class is defined in a source
// file and not in a header.
ZV_TEST_MAIN(TestAssetPickers)
#include "tst_asset_pickers.moc"
