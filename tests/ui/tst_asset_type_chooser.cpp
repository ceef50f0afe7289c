/*
 * Drives the sheet that chooses an account type and the sheet that chooses a bank or coin icon,
 * from stored rows to the final callback. A flat catalogue of headings and types becomes grouped
 * rows; tapping a type either reports it at once or opens the second sheet, whose pick completes
 * the choice. Each sheet has a local table and a time stamp that decide whether it asks the
 * server. Tests therefore prepare table, stamp and server reply before they open a sheet, then let
 * it settle before reading its rows.
 */
#include "core/deployment_config.h"
#include "core/shared_functions.h"
#include "db/asset_type_dao.h"
#include "db/bank_dao.h"
#include "i18n/s.h"
#include "server/default_catalogues.h"
#include "support/api_test_fixture.h"
#include "support/fake_clock.h"
#include "support/local_service_fixture.h"
#include "support/page_host.h"
#include "support/recording_url_opener.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "ui/asset/asset_icon_widget.h"
#include "ui/asset/asseticon/choose_bank_sheet.h"
#include "ui/asset/asseticon/search_bank_input_widget.h"
#include "ui/asset/assettype/asset_type_group_widget.h"
#include "ui/asset/assettype/asset_type_item_widget.h"
#include "ui/asset/assettype/choose_asset_type_sheet.h"
#include "ui/goto/goto_pages.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/sheet/lazy_widget_list.h"
#include "ui/kit/sheet/tap_card.h"
#include "ui/namedpages/named_pages.h"

#include "ui/theme/app_theme.h"
#include "ui/theme/theme_helper.h"

#include <QDateTime>
#include <QJsonArray>
#include <QLabel>
#include <QSet>
#include <QLineEdit>
#include <QScopeGuard>
#include <memory>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

const QString kChooserUser = QStringLiteral("42");
// These have to be the keys the sheets themselves read. A stamp recorded under another name would
// leave the sheet without one, and it would ask the server.
const QString kTypeStamp = QStringLiteral("time_refresh_assettypev3");
const QString kBankStamp = QStringLiteral("time_last_refresh_banks6");
constexpr qint64 kHourMs = 3600LL * 1000;

// The type stays unset, and that is what tells a heading from a type in the flat list.
AssetTypeWrapper heading(const QString& name)
{
    AssetTypeWrapper w;
    w.name = name;
    return w;
}

// The name goes into the wrapper and into the type inside it, because the grouped rows keep the
// inner type and drop the wrapper.
AssetTypeWrapper kind(const QString& name, int type, int stype)
{
    AssetType t;
    t.name = name;
    t.type = type;
    t.stype = stype;
    t.icon = QString();
    AssetTypeWrapper w;
    w.name = name;
    w.type = t;
    return w;
}

// The list type separates the two kinds of entry: an empty one belongs to the banks, "coin" to the
// coin icons. The second name is left untouched unless one is given.
Bank bank(const QString& name, const QString& listType, const QString& name2 = QString())
{
    Bank b;
    b.name = name;
    b.type = listType;
    b.icon = QString();
    if (!name2.isEmpty())
        b.name2 = name2;
    return b;
}

QJsonArray wrappersJson(const QList<AssetTypeWrapper>& list)
{
    QJsonArray out;
    for (const AssetTypeWrapper& w : list) {
        QJsonObject o{{QStringLiteral("name"), w.name.value_or(QString())}};
        // A heading is sent with an explicit JSON null as its type. Both branches are made
        // QJsonValue so that the conditional has one common type.
        o.insert(QStringLiteral("type"), w.type ? QJsonValue(w.type->toJson()) : QJsonValue());
        out.append(o);
    }
    return out;
}

// The second name is not sent, so replies built here suit tests that do not search by it.
QJsonArray banksJson(const QList<Bank>& list)
{
    QJsonArray out;
    for (const Bank& b : list)
        out.append(QJsonObject{{QStringLiteral("name"), b.name},
                               {QStringLiteral("icon"), b.icon.value_or(QString())},
                               {QStringLiteral("type"), b.type}});
    return out;
}

/// "group:[type, type]" per group row, "slot" for the installment slot.
QStringList describe(const QList<std::optional<AssetTypeGroup>>& rows)
{
    QStringList out;
    for (const auto& row : rows) {
        // A row without a group is the place kept for the installment entry.
        if (!row) {
            out << QStringLiteral("slot");
            continue;
        }
        QStringList names;
        for (const AssetType& t : row->list.value_or(QList<AssetType>()))
            names << t.name.value_or(QString());
        // A group without types still gives its name and the colon, as in "Empty:".
        out << row->name.value_or(QString()) + QLatin1Char(':') + names.join(QLatin1Char(','));
    }
    return out;
}

QStringList bankNames(const QList<Bank>& banks)
{
    QStringList out;
    for (const Bank& b : banks)
        out << b.name;
    return out;
}

// The true asks for the whole table to be replaced, so entries from an earlier save do not remain
// beside the new ones.
void storeCatalogue(const QList<AssetTypeWrapper>& list)
{
    QVERIFY(AssetTypeDao().saveAll(list, true).ok());
}

// Seven entries, two headings and five types, which make three rows: the slot, Cash with two types
// and Credit with three. Several tests rely on these numbers, so a change here has to be followed
// there.
const QList<AssetTypeWrapper>& sampleCatalogue()
{
    static const QList<AssetTypeWrapper> list{heading(QStringLiteral("Cash")),
                                              kind(QStringLiteral("Wallet"), 1, 11),
                                              kind(QStringLiteral("Debit card"), 1, 12),
                                              heading(QStringLiteral("Credit")),
                                              kind(QStringLiteral("Credit card"), 2, 21),
                                              kind(QStringLiteral("Coins"), 4, 46),
                                              kind(QStringLiteral("Debt"), 5, 51)};
    return list;
}

} // namespace

// Lets the list serve as a column type for addColumn and QFETCH. The macro specialises a Qt
// template, so it stands outside the anonymous namespace and names the type in full.
Q_DECLARE_METATYPE(QList<zv::AssetTypeWrapper>)

class TestAssetTypeChooser : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<ApiTestFixture> m_fixture;
    std::unique_ptr<TempDatabase> m_db;

    // Counts the requests the test server has recorded, so a test can prove that a sheet asked
    // exactly once or not at all.
    int typeCalls() const
    {
        return int(m_fixture->server.requestsTo(QStringLiteral("asset/typelist")).size());
    }
    int bankCalls() const
    {
        return int(m_fixture->server.requestsTo(QStringLiteral("asset/banklist")).size());
    }

    // A sheet may start a second load just after the first one ends. The 20 ms of event handling
    // give such a load time to begin, and the last wait covers it. With a single wait the checks
    // could run in the gap between the two.
    template <class Sheet> static void settle(Sheet& sheet)
    {
        QTRY_VERIFY(!sheet.isLoading());
        QTest::qWait(20);
        QTRY_VERIFY(!sheet.isLoading());
    }

    // Opens the bank sheet directly, without the type sheet before it. The caller owns the result
    // and has to settle it before reading items. Held in a local variable, it is destroyed at the
    // end of the test body, before cleanup takes away the database and the server.
    static std::unique_ptr<ChooseBankSheetWidget> bankSheet(const QString& listType,
                                                            ChooseBankSheetWidget::OnSelected onSelected = {})
    {
        std::unique_ptr<ChooseBankSheetWidget> sheet(
            BasePage::create<ChooseBankSheetWidget>(std::move(onSelected), QString(), listType));
        sheet->resize(400, 700);
        sheet->show();
        return sheet;
    }

private Q_SLOTS:
    void init()
    {
        // Starts at the real time and from then on is moved by the tests, which lets a stamp be
        // hours old without waiting.
        m_clock = std::make_unique<FakeClock>(QDateTime::currentMSecsSinceEpoch());
        m_fixture = std::make_unique<ApiTestFixture>();
        QVERIFY(m_fixture->started);
        m_db = std::make_unique<TempDatabase>(QStringLiteral("type_chooser"));
        m_fixture->signIn(kChooserUser, QStringLiteral("tok"));
        // The record of opened pages is shared by the whole process, so it is emptied before and
        // after each test.
        NamedPages::reset();
    }
    // Takes things down in the reverse order of init: the database goes before the fixture, and
    // the clock goes last.
    void cleanup()
    {
        NamedPages::reset();
        m_db.reset();
        m_fixture.reset();
        m_clock.reset();
    }

    // The slot comes first in every expected list, even for an empty catalogue. A type joins the
    // heading before it, so "Orphan" with no heading in front has no group to join, while a
    // heading with no types after it keeps its row.
    void filterData_data()
    {
        QTest::addColumn<QList<AssetTypeWrapper>>("catalogue");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("empty catalogue: the slot alone") << QList<AssetTypeWrapper>() << QStringList{"slot"};
        QTest::newRow("groups in catalogue order")
            << sampleCatalogue()
            << QStringList{"slot", "Cash:Wallet,Debit card", "Credit:Credit card,Coins,Debt"};
        QTest::newRow("types before the first heading are dropped")
            << QList<AssetTypeWrapper>{kind("Orphan", 1, 11), heading("Cash"), kind("Wallet", 1, 11)}
            << QStringList{"slot", "Cash:Wallet"};
        QTest::newRow("a heading without types")
            << QList<AssetTypeWrapper>{heading("Empty"), heading("Cash"), kind("Wallet", 1, 11)}
            << QStringList{"slot", "Empty:", "Cash:Wallet"};
    }
    void filterData()
    {
        QFETCH(QList<AssetTypeWrapper>, catalogue);
        QFETCH(QStringList, rows);
        QCOMPARE(describe(ChooseAssetTypeSheetWidget::filterData(catalogue)), rows);
    }

    // Three outcomes have to stay apart: no second choice, a second choice with an empty list type
    // (banks), and one with "coin". An empty string is therefore a real answer and not the same as
    // no value.
    void secondChoice_data()
    {
        QTest::addColumn<int>("stype");
        QTest::addColumn<bool>("needed");
        QTest::addColumn<QString>("listType");
        QTest::newRow("debit card: banks") << 12 << true << QString();
        QTest::newRow("credit card: banks") << 21 << true << QString();
        QTest::newRow("coins: coin icons") << 46 << true << QStringLiteral("coin");
        QTest::newRow("wallet: none") << 11 << false << QString();
        QTest::newRow("debt: none") << 51 << false << QString();
    }
    void secondChoice()
    {
        QFETCH(int, stype);
        QFETCH(bool, needed);
        QFETCH(QString, listType);
        AssetType type;
        // Just the stype is filled in, so the decision must not need the type number or the name.
        type.stype = stype;
        const std::optional<QString> second = ChooseAssetTypeSheetWidget::secondChoiceOf(type);
        QCOMPARE(second.has_value(), needed);
        // The value exists only when a second choice is needed, so it is read under this
        // condition.
        if (needed)
            QCOMPARE(*second, listType);
    }

    void typeNameOrError_data()
    {
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("named") << std::optional<QString>(QStringLiteral("Wallet"))
                               << QStringLiteral("Wallet");
        QTest::newRow("no name") << std::optional<QString>() << QStringLiteral("Error");
    }
    // An absent name is replaced by a visible text, so the tile is not left blank.
    void typeNameOrError()
    {
        QFETCH(std::optional<QString>, name);
        QFETCH(QString, shown);
        AssetType type;
        type.name = name;
        QCOMPARE(AssetTypeItemWidget::displayName(type), shown);
    }

    void aNameShrinksToItsTileBeforeItIsCut_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("tileWidth");
        QTest::addColumn<bool>("whole");
        QTest::newRow("fits as it is") << QStringLiteral("Cash") << 90 << true;
        // 0: a tile a little narrower than the name at the style's size.
        QTest::newRow("fits smaller") << QStringLiteral("Debit card") << 0 << true;
        QTest::newRow("too long even at the floor")
            << QStringLiteral("Transit card of the city and the suburbs") << 66 << false;
    }
    // Checks the order of measures for a long name: first a smaller font, then cutting. The
    // style's font is remembered before the tile is shown, as the size the shown font is measured
    // against.
    void aNameShrinksToItsTileBeforeItIsCut()
    {
        QFETCH(QString, name);
        QFETCH(int, tileWidth);
        QFETCH(bool, whole);
        AssetType type;
        type.name = name;
        AssetTypeItemWidget tile(type);
        const QFont before = tile.nameLabel()->font();
        // Derives the width from the font in use, so the case holds on machines with other fonts.
        // A name 100 px wide gives 100 * 9 / 10 + 4 = 94 px: too narrow for the name at full size,
        // wide enough for a slightly smaller one.
        if (tileWidth == 0)
            tileWidth = QFontMetrics(before).horizontalAdvance(name) * 9 / 10 + 4;
        tile.resize(tileWidth, tileWidth);
        tile.show();
        // The label gets its final width, and with it its text and font, when the tile is laid out
        // on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&tile));
        // Shown lines are joined without the blank they broke at.
        const QString shown = tile.nameLabel()->shownText();
        // Blanks are removed on both sides, since a line break swallows one. What is left is equal
        // exactly when no letter was cut.
        QVERIFY2((QString(shown).remove(QLatin1Char(' ')) == QString(name).remove(QLatin1Char(' '))) == whole,
                 qPrintable(shown + QStringLiteral(" at %1 px").arg(tile.nameLabel()->width())));
        // Never larger than the style's size, and shrunk only when needed.
        const bool fitsAsItIs = QFontMetrics(before).horizontalAdvance(name) <= tile.nameLabel()->width();
        // QFontInfo gives the size really used, also for a font set in points, for which
        // QFont::pixelSize would return -1.
        QCOMPARE(QFontInfo(tile.nameLabel()->shownFont()).pixelSize() < QFontInfo(before).pixelSize(), !fitsAsItIs);
    }

    // The server is asked when the table is empty, when there is no stamp or when the stamp is
    // over 12 hours old. The first row pairs a stamp of one hour with an empty table, to show that
    // the table outweighs the stamp.
    void typeListRefresh_data()
    {
        QTest::addColumn<bool>("localTable");
        QTest::addColumn<qint64>("stampAgeMs"); // -1: no stamp
        QTest::addColumn<bool>("asks");
        QTest::newRow("empty table asks whatever the stamp says") << false << qint64(kHourMs) << true;
        QTest::newRow("fresh stamp over a table: local only") << true << qint64(kHourMs) << false;
        QTest::newRow("stamp older than 12 hours") << true << qint64(13 * kHourMs) << true;
        QTest::newRow("no stamp") << true << qint64(-1) << true;
    }
    void typeListRefresh()
    {
        QFETCH(bool, localTable);
        QFETCH(qint64, stampAgeMs);
        QFETCH(bool, asks);
        if (localTable)
            storeCatalogue(sampleCatalogue());
        if (stampAgeMs >= 0) {
            // recordExpire stamps the clock's present time, so the clock goes back, the stamp is
            // written and the clock returns. For 13 hours that leaves a stamp 46,800,000 ms old.
            m_clock->advanceMs(-stampAgeMs);
            recordExpire(kTypeStamp);
            m_clock->advanceMs(stampAgeMs);
        }
        // Names that are not in the sample catalogue, so the rows tell whether they came from the
        // server or from the table.
        const QList<AssetTypeWrapper> served{heading("Served"), kind("Purse", 1, 11)};
        m_fixture->server.setReply(
            QStringLiteral("asset"), QStringLiteral("typelist"),
            ServerReply::ok(QJsonObject{{QStringLiteral("list"), wrappersJson(served)}}));
        std::unique_ptr<ChooseAssetTypeSheetWidget> sheet(
            BasePage::create<ChooseAssetTypeSheetWidget>(ChooseAssetTypeSheetWidget::OnChosen{}, false));
        sheet->resize(400, 700);
        sheet->show();
        settle(*sheet);
        QCOMPARE(typeCalls(), asks ? 1 : 0);
        if (asks) {
            // The reply replaces the rows and the whole table, and starts the stamp.
            QCOMPARE(describe(sheet->items()), (QStringList{"slot", "Served:Purse"}));
            // One heading and one type. The seven sample entries are gone in the row that had
            // stored them.
            QCOMPARE(AssetTypeDao().listAll().value().size(), 2);
            QVERIFY(!isExpired(kTypeStamp, ChooseAssetTypeSheetWidget::kRefreshIntervalMs));
        } else {
            // The slot and the two sample groups, read from the local table.
            QCOMPARE(sheet->items().size(), 3);
        }
    }

    // With no stamp the sheet asks once and gets an error. The three local rows and the seven
    // stored entries have to survive it.
    void failedTypeListKeepsLocalRows()
    {
        storeCatalogue(sampleCatalogue());
        m_fixture->server.setReply(QStringLiteral("asset"), QStringLiteral("typelist"),
                                   ServerReply::error(500, QStringLiteral("down")));
        std::unique_ptr<ChooseAssetTypeSheetWidget> sheet(
            BasePage::create<ChooseAssetTypeSheetWidget>(ChooseAssetTypeSheetWidget::OnChosen{}, true));
        sheet->resize(400, 700);
        sheet->show();
        settle(*sheet);
        QCOMPARE(typeCalls(), 1);
        QCOMPARE(sheet->items().size(), 3);
        QCOMPARE(AssetTypeDao().listAll().value().size(), sampleCatalogue().size());
        // No stamp: the next opening asks again.
        QVERIFY(isExpired(kTypeStamp, ChooseAssetTypeSheetWidget::kRefreshIntervalMs));
    }

    void installmentEntryOnlyWhenAsked_data()
    {
        QTest::addColumn<bool>("withInstallment");
        QTest::newRow("asked") << true;
        QTest::newRow("not asked") << false;
    }
    void installmentEntryOnlyWhenAsked()
    {
        QFETCH(bool, withInstallment);
        storeCatalogue(sampleCatalogue());
        // A fresh stamp over a filled table keeps the sheet from asking the server, so the rows
        // stay the sample's.
        recordExpire(kTypeStamp);
        auto* sheet = BasePage::create<ChooseAssetTypeSheetWidget>(ChooseAssetTypeSheetWidget::OnChosen{},
                                                                   withInstallment);
        PageHost host(sheet, {400, 860});
        settle(*sheet);
        // The list builds its row widgets as they are needed, so row 0 may not exist yet when the
        // sheet has finished loading.
        QTRY_VERIFY(sheet->list()->rowWidget(0));
        QWidget* entry = sheet->list()->rowWidget(0)->findChild<QWidget*>(QStringLiteral("installmentEntry"));
        // The slot row is there in both cases; what changes is whether it holds the entry. Row
        // numbers of the groups therefore do not depend on the flag.
        QCOMPARE(entry != nullptr, withInstallment);
        // The first group follows the slot either way.
        QTRY_VERIFY(sheet->list()->rowWidget(1));
        QVERIFY(sheet->list()->rowWidget(1)->findChild<AssetTypeGroupWidget*>());
        if (withInstallment) {
            // Called directly instead of through a click. The page is looked up by name, and that
            // name is what the record keeps.
            sheet->openInstallment();
            QCOMPARE(NamedPages::opened().size(), 1);
            QCOMPARE(NamedPages::opened().at(0).name, QStringLiteral("InstallmentSubmitPage"));
        }
    }

    // Five cells of 100 px take 500 of the 524 px, which leaves 24 px for the space around them.
    // Seven types fill one row and start another, so index 5 sits under index 0.
    void groupCellsAreSquareInFiveColumns()
    {
        AssetTypeGroup group(QStringLiteral("Cash"));
        for (int i = 0; i < 7; ++i)
            group.add(kind(QStringLiteral("T%1").arg(i), 1, 11).type.value());
        AssetTypeGroupWidget widget(group, {});
        widget.resize(524, 400);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        QCOMPARE(widget.cells().size(), 7);
        const int side = widget.cellSide();
        QCOMPARE(side, 100);
        for (TapCard* cell : widget.cells())
            QCOMPARE(cell->height(), side);
        // The sixth type starts the second row.
        QCOMPARE(widget.cells().at(5)->x(), widget.cells().at(0)->x());
        QVERIFY(widget.cells().at(5)->y() > widget.cells().at(0)->y());
    }

    // Five columns in 376 px leave at most 75 px for a cell, and in 304 px at most 60 px. At these
    // widths a name of two words has to wrap or shrink, and a cell may grow taller than it is wide
    // to hold it.
    void aPhonesCellHoldsATwoWordNameWhole_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("groupWidth");
        // The group's width in the phone's sheet, and in the tablet's narrow dialog.
        QTest::newRow("mixed languages, phone") << QStringLiteral("\u50a8\u84c4\u5361 Debit card") << 376;
        QTest::newRow("two English words, phone") << QStringLiteral("Transit card") << 376;
        QTest::newRow("mixed languages, tablet dialog") << QStringLiteral("\u50a8\u84c4\u5361 Debit card") << 304;
        QTest::newRow("credit card, tablet dialog") << QStringLiteral("\u4fe1\u7528\u5361 Credit card") << 304;
    }
    void aPhonesCellHoldsATwoWordNameWhole()
    {
        QFETCH(QString, name);
        QFETCH(int, groupWidth);
        AssetTypeGroup group(QStringLiteral("Cash"));
        group.add(kind(name, 1, 12).type.value());
        // Four short names complete the row of five, so the first cell gets the width it has in a
        // full group.
        for (int i = 0; i < 4; ++i)
            group.add(kind(QStringLiteral("T%1").arg(i), 1, 11).type.value());
        AssetTypeGroupWidget widget(group, {});
        widget.resize(groupWidth, 300);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        auto* tile = widget.cells().first()->findChild<AssetTypeItemWidget*>();
        QVERIFY(tile);
        QTRY_COMPARE(tile->nameLabel()->shownText().remove(QLatin1Char(' ')), QString(name).remove(QLatin1Char(' ')));
        // Taller than square by no more than the icon and three lines need.
        QVERIFY(widget.cells().first()->height() >= widget.cellSide());
        // The upper limit is the larger of the square's side and the room for the icon, 4 px and
        // the greatest number of name lines. It fails if a cell grows without need.
        QVERIFY(widget.cells().first()->height() <=
                std::max(widget.cellSide(), AssetIconWidget::kSize + 4 +
                                                AssetTypeItemWidget::kMaxNameLines *
                                                    QFontMetrics(tile->nameLabel()->font()).lineSpacing()));
    }

    // In the first row a short name stands next to a long one. The icons have to share one height
    // however many lines the names take, and the long name must be neither cut nor spread over
    // more lines than the width calls for.
    void iconsOfARowLineUpAndATwoLanguageNameKeepsTwoLines_data()
    {
        QTest::addColumn<int>("groupWidth");
        QTest::addColumn<int>("mostLines");
        QTest::newRow("phone") << 376 << 2;
        QTest::newRow("tablet dialog") << 304 << AssetTypeItemWidget::kMaxNameLines;
        QTest::newRow("desktop") << 524 << 2;
    }
    void iconsOfARowLineUpAndATwoLanguageNameKeepsTwoLines()
    {
        QFETCH(int, groupWidth);
        QFETCH(int, mostLines);
        AssetTypeGroup group(QStringLiteral("Funds"));
        group.add(kind(QStringLiteral("Cash"), 1, 11).type.value());
        group.add(kind(QStringLiteral("\u50a8\u84c4\u5361 Debit card"), 1, 12).type.value());
        for (const char* name : {"Alipay", "WeChat", "Coins"})
            group.add(kind(QString::fromLatin1(name), 1, 13).type.value());
        AssetTypeGroupWidget widget(group, {});
        widget.resize(groupWidth, 300);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        // Collects the distinct icon tops in the group's coordinates, so one entry means that the
        // icons line up. It is a lambda so that each retry below measures the layout again.
        const auto iconTops = [&widget] {
            QSet<int> tops;
            for (TapCard* cell : widget.cells()) {
                if (auto* icon = cell->findChild<AssetIconWidget*>())
                    tops << icon->mapTo(&widget, QPoint()).y();
            }
            return tops;
        };
        QTRY_COMPARE(iconTops().size(), 1);
        auto* tile = widget.cells().at(1)->findChild<AssetTypeItemWidget*>();
        ElidedLabel* name = tile->nameLabel();
        QTRY_COMPARE(name->shownText().remove(QLatin1Char(' ')), name->text().remove(QLatin1Char(' ')));
        // Derives the line count from the height: 30 px of text at a spacing of 15 px are 2 lines.
        // The shown font is used because it may be smaller than the label's own.
        const int lines = name->heightForWidth(name->width()) / QFontMetrics(name->shownFont()).lineSpacing();
        QVERIFY2(lines <= mostLines, qPrintable(QString::number(lines)));
        // The lines fit the label's room under the icon.
        QVERIFY(name->height() >= name->heightForWidth(name->width()));
    }

    void everyGroupShowsItsWholeGrid()
    {
        // Six groups of one to six types: the lower ones are built below the
        // view, at widths they do not keep.
        QList<AssetTypeWrapper> catalogue;
        // Group g gets g + 1 types, so the last one has six and needs a second row in a grid of
        // five columns.
        for (int g = 0; g < 6; ++g) {
            catalogue << heading(QStringLiteral("Group %1").arg(g));
            for (int t = 0; t <= g; ++t)
                catalogue << kind(QStringLiteral("Type %1.%2").arg(g).arg(t), 1, 11);
        }
        storeCatalogue(catalogue);
        recordExpire(kTypeStamp);
        auto* root = new QWidget;
        PageHost host(root, {1280, 800});
        // A QPointer, because the sheet can be deleted by its own closing; the pointer then turns
        // null instead of dangling.
        QPointer<ChooseAssetTypeSheetWidget> sheet = ChooseAssetTypeSheetWidget::show(root, {}, true);
        QVERIFY(sheet);
        settle(*sheet);
        LazyWidgetList* list = sheet->list();
        for (int row = 0; row < list->rowCount(); ++row) {
            // Rows outside the view may not be built yet, so the list is scrolled before the row's
            // widget is asked for. The short wait lets the layout follow.
            list->scrollTo(list->model()->index(row, 0));
            QTest::qWait(30);
            QWidget* box = nullptr;
            [&] { QTRY_VERIFY((box = list->rowWidget(row))); }();
            auto* group = box->findChild<AssetTypeGroupWidget*>();
            // The slot row has no group, and a group without cells has no last cell to measure.
            if (!group || group->cells().isEmpty())
                continue;
            // The last cell ends inside the row the list gives the group.
            QTRY_VERIFY2(group->cells().last()->mapTo(box, QPoint(0, group->cells().last()->height())).y() <=
                             list->visualRect(list->model()->index(row, 0)).height(),
                         qPrintable(QStringLiteral("row %1").arg(row)));
        }
    }

    void typeTapOpensSecondChoice_data()
    {
        QTest::addColumn<int>("stype");
        QTest::addColumn<bool>("opensBanks");
        QTest::addColumn<QString>("listType");
        QTest::newRow("credit card opens banks") << 21 << true << QString();
        QTest::newRow("debit card opens banks") << 12 << true << QString();
        QTest::newRow("coins open the coin icons") << 46 << true << QStringLiteral("coin");
        QTest::newRow("wallet reports at once") << 11 << false << QString();
    }
    // Follows a tap to the end of the choice. A type without a second choice is reported at once
    // and without a bank. For the others the callback waits until the bank sheet returns a pick,
    // and is then called once with both values.
    void typeTapOpensSecondChoice()
    {
        QFETCH(int, stype);
        QFETCH(bool, opensBanks);
        QFETCH(QString, listType);
        storeCatalogue(sampleCatalogue());
        recordExpire(kTypeStamp);
        // One bank and one coin, so the single row in the second sheet shows whether the list type
        // was passed on correctly.
        QVERIFY(
            BankDao().saveAll({bank("ICBC", QString()), bank("Gold", QStringLiteral("coin"))}, true).ok());
        // Written before the tap, since the second sheet decides on its own stamp whether to ask
        // the server.
        recordExpire(kBankStamp);
        auto* root = new QWidget;
        PageHost host(root, {1280, 800});
        int calls = 0;
        std::optional<AssetType> chosen;
        std::optional<Bank> chosenBank;
        QPointer<ChooseAssetTypeSheetWidget> sheet = ChooseAssetTypeSheetWidget::show(
            root,
            [&](const AssetType& type, const std::optional<Bank>& b) {
                ++calls;
                chosen = type;
                chosenBank = b;
            },
            true);
        QVERIFY(sheet);
        settle(*sheet);
        // Gives the type number that goes with the stype in the sample catalogue: 21 / 10 = 2 for
        // the credit card and 12 / 10 = 1 for the debit card.
        AssetType type = kind(QStringLiteral("Tapped"),
                              stype == 46   ? 4
                              : stype == 11 ? 1
                                            : stype / 10,
                              stype)
                             .type.value();
        sheet->onTypeTap(type);
        if (!opensBanks) {
            QCOMPARE(calls, 1);
            QVERIFY(!chosenBank);
            // The pointer turns null once the sheet has been deleted, which happens later in the
            // event loop and so has to be awaited.
            QTRY_VERIFY(!sheet);
            return;
        }
        // Nothing may be reported yet: a call here would hand over a type whose bank is still to
        // be chosen.
        QCOMPARE(calls, 0);
        auto* banks = qobject_cast<ChooseBankSheetWidget*>(sheet->bankSheet());
        QVERIFY(banks);
        QCOMPARE(banks->listType(), listType);
        settle(*banks);
        QCOMPARE(banks->items().size(), 1);
        banks->tapBank(banks->items().at(0));
        QCOMPARE(calls, 1);
        // The type comes from the tap on the first sheet and has to arrive unchanged after the
        // detour through the second one.
        QCOMPARE(chosen->stype, std::optional<int>(stype));
        QVERIFY(chosenBank);
        QCOMPARE(chosenBank->name, listType.isEmpty() ? QStringLiteral("ICBC") : QStringLiteral("Gold"));
        // Both sheets close.
        QTRY_VERIFY(!sheet);
        QTRY_VERIFY(!host.widget.findChild<ChooseBankSheetWidget*>());
    }

    void aLongBankNameIsShownWhole()
    {
        // The app's own font, larger than the platform's default.
        ThemeHelper::applyTheme(AppTheme::build(false));
        const QString longName = QStringLiteral("Industrial and Commercial Bank of China Limited, Hong Kong Branch");
        QVERIFY(BankDao().saveAll({bank(longName, QString())}, true).ok());
        recordExpire(kBankStamp);
        auto sheet = bankSheet(QString());
        settle(*sheet);
        // Waits for the lazily built row first; the lookup below then finds the label.
        QTRY_VERIFY(sheet->findChild<QLabel*>(QStringLiteral("bankName")));
        auto* name = sheet->findChild<QLabel*>(QStringLiteral("bankName"));
        QTRY_VERIFY(name->isVisible() && name->width() > 0);
        // Within the 400 px sheet, on as many lines as the name needs.
        QVERIFY(name->mapTo(sheet.get(), QPoint(name->width(), 0)).x() <= sheet->width());
        // Measures the name wrapped at the label's present width, with 1000 px as ample height. If
        // the label is lower than the result, lines are cut off; if the result is wider, a word
        // sticks out.
        const QRect needed = name->fontMetrics().boundingRect(QRect(0, 0, name->width(), 1000),
                                                              Qt::TextWordWrap, longName);
        QVERIFY2(needed.width() <= name->width() && needed.height() <= name->height(),
                 qPrintable(QStringLiteral("%1x%2 in %3x%4")
                                .arg(needed.width())
                                .arg(needed.height())
                                .arg(name->width())
                                .arg(name->height())));
    }

    void banksAndCoinsStayApartLocally_data()
    {
        QTest::addColumn<QString>("listType");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("banks") << QString() << QStringList{"ICBC", "CMB"};
        QTest::newRow("coins") << QStringLiteral("coin") << QStringList{"Gold"};
    }
    // Both kinds share one table and are told apart by the list type alone. The banks keep their
    // stored order, ICBC before CMB, although a coin lies between them.
    void banksAndCoinsStayApartLocally()
    {
        QFETCH(QString, listType);
        QFETCH(QStringList, rows);
        QVERIFY(BankDao()
                    .saveAll({bank("ICBC", QString()), bank("Gold", QStringLiteral("coin")),
                              bank("CMB", QString())},
                             true)
                    .ok());
        recordExpire(kBankStamp);
        auto sheet = bankSheet(listType);
        settle(*sheet);
        QCOMPARE(bankCalls(), 0);
        QCOMPARE(bankNames(sheet->items()), rows);
    }

    // The sheet shows coins, yet the reply covers the whole table: "Old bank" has to go and "BOC"
    // has to be stored, or the bank list would stay out of date under a fresh stamp.
    void bankReplyReplacesEveryType()
    {
        QVERIFY(BankDao()
                    .saveAll({bank("Old bank", QString()), bank("Old coin", QStringLiteral("coin"))}, true)
                    .ok());
        // A stamp older than 12 hours.
        m_clock->advanceMs(-13 * kHourMs);
        recordExpire(kBankStamp);
        m_clock->advanceMs(13 * kHourMs);
        // The bank stands between the two coins, so the sheet has to filter the reply and still
        // keep its order.
        const QList<Bank> served{bank("Silver", QStringLiteral("coin")), bank("BOC", QString()),
                                 bank("Gold", QStringLiteral("coin"))};
        m_fixture->server.setReply(QStringLiteral("asset"), QStringLiteral("banklist"),
                                   ServerReply::ok(QJsonObject{{QStringLiteral("list"), banksJson(served)}}));
        auto sheet = bankSheet(QStringLiteral("coin"));
        settle(*sheet);
        QCOMPARE(bankCalls(), 1);
        QCOMPARE(bankNames(sheet->items()), (QStringList{"Silver", "Gold"}));
        // The search keeps its own full list for restoring the rows. It has to follow the reply
        // too, or clearing the field would bring back old entries.
        QCOMPARE(bankNames(sheet->bankSearch().fullList()), (QStringList{"Silver", "Gold"}));
        QStringList stored = bankNames(BankDao().listAll().value());
        // Sorted because the check is about which entries are stored, not about their order.
        stored.sort();
        QCOMPARE(stored, (QStringList{"BOC", "Gold", "Silver"}));
        QVERIFY(!isExpired(kBankStamp, ChooseBankSheetWidget::kRefreshIntervalMs));
    }

    void serviceBanksFillTheCardChoosers_data()
    {
        QTest::addColumn<int>("stype");
        QTest::newRow("debit card") << 12;
        QTest::newRow("credit card") << 21;
    }
    void serviceBanksFillTheCardChoosers()
    {
        // The catalogue the shipped service answers, read by the chooser the
        // type sheet opens for the card types.
        QFETCH(int, stype);
        LocalServiceFixture service;
        QVERIFY2(service.started, qPrintable(service.server.error()));
        AssetType type;
        type.stype = stype;
        const std::optional<QString> listType = ChooseAssetTypeSheetWidget::secondChoiceOf(type);
        // Without a value there is no list type to open the sheet with, so the test stops before
        // reading it below.
        QVERIFY(listType);
        auto sheet = bankSheet(*listType);
        settle(*sheet);
        QCOMPARE(sheet->items().size(), DefaultCatalogues::banks(false).size());
        QVERIFY(!sheet->emptyPlaceHolder());
        // Stored for the next opening, under the same list type.
        auto again = bankSheet(*listType);
        settle(*again);
        QCOMPARE(again->items().size(), DefaultCatalogues::banks(false).size());
    }

    // With an empty table and an error there is nothing to fall back on, so the placeholder
    // appears. No valid stamp is left behind, so the failure does not count as a refresh.
    void failedBankListShowsEmptyView()
    {
        m_fixture->server.setReply(QStringLiteral("asset"), QStringLiteral("banklist"),
                                   ServerReply::error(500, QStringLiteral("down")));
        auto sheet = bankSheet(QString());
        settle(*sheet);
        QCOMPARE(bankCalls(), 1);
        QVERIFY(sheet->items().isEmpty());
        QVERIFY(sheet->emptyPlaceHolder());
        QVERIFY(isExpired(kBankStamp, ChooseBankSheetWidget::kRefreshIntervalMs));
    }

    void searchLooksThroughEveryTypeAndEmptyTextRestores()
    {
        // Three ways to match "China": a bank by its name, a coin by its name although the sheet
        // lists banks, and "Other" by its second name alone.
        QVERIFY(BankDao()
                    .saveAll({bank("China Bank", QString()), bank("China Coin", QStringLiteral("coin")),
                              bank("Other", QString(), QStringLiteral("Bank of China, other"))},
                             true)
                    .ok());
        recordExpire(kBankStamp);
        auto sheet = bankSheet(QString());
        settle(*sheet);
        QCOMPARE(bankNames(sheet->items()), (QStringList{"China Bank", "Other"}));
        QLineEdit* field = sheet->searchField()->lineEdit();
        field->setText(QStringLiteral("China"));
        // Typing starts the search after a delay, so the result is awaited. It goes from the two
        // banks of the sheet to three entries across both list types.
        QTRY_COMPARE(bankNames(sheet->items()).size(), 3);
        // A trailing blank runs no search until it is removed.
        field->setText(QStringLiteral("Coin "));
        // Waits 150 ms beyond the search delay, to be sure that a search would have run. The three
        // earlier results must remain; a search for "Coin" would leave one.
        QTest::qWait(SearchBankInputWidget::kWaitMs + 150);
        QCOMPARE(bankNames(sheet->items()).size(), 3);
        field->setText(QStringLiteral("Coin"));
        QTRY_COMPARE(bankNames(sheet->items()), QStringList{"China Coin"});
        // Emptied: the full list of the sheet's type, even with the table gone.
        QVERIFY(BankDao().saveAll({}, true).ok());
        // The table was emptied just before, so the two rows can come only from the list the sheet
        // holds in memory.
        field->clear();
        QTRY_COMPARE(bankNames(sheet->items()), (QStringList{"China Bank", "Other"}));
        QCOMPARE(bankCalls(), 0);
    }

    // An entry without a name stands for the feedback row. It has its own look, opens a page
    // instead of reporting a bank, and leaves the callback uncalled.
    void emptyNameIsTheFeedbackRow()
    {
        DeploymentConfig::set(QStringLiteral("bank_feedback_url"),
                              QStringLiteral("https://support.example.com/bank"));
        QVERIFY(BankDao().saveAll({bank("ICBC", QString()), bank(QString(), QString())}, true).ok());
        recordExpire(kBankStamp);
        RecordingUrlOpener opener;
        QList<GotoPageArgs> feedbackPages;
        // The opener is registered for the whole process and holds a reference to the local list
        // above. The guard is declared after that list and so runs before the list is destroyed,
        // also when a failed check returns early.
        const auto forgetOpener = qScopeGuard([] { GotoPages::reset(); });
        GotoPages::setOpener(GotoPage::TuCao,
                             [&feedbackPages](QWidget*, const GotoPageArgs& args) { feedbackPages << args; });
        int picks = 0;
        auto sheet = bankSheet(QString(), [&](const Bank&) { ++picks; });
        settle(*sheet);
        QTRY_VERIFY(sheet->list()->rowWidget(1));
        QCOMPARE(sheet->list()->rowWidget(0)->objectName(), QStringLiteral("bankRow"));
        QWidget* feedback = sheet->list()->rowWidget(1);
        QCOMPARE(feedback->objectName(), QStringLiteral("bankFeedbackRow"));
        auto* text = feedback->findChild<QLabel*>();
        QVERIFY(text);
        QCOMPARE(text->text(), S::search_bank_empty_hint());
        // The rows follow the stored order, so index 1 is the entry without a name and index 0 is
        // ICBC.
        sheet->tapBank(sheet->items().at(1));
        QCOMPARE(picks, 0);
        // The feedback post opens inside the application, never in the browser.
        QCOMPARE(opener.opened, QList<QUrl>());
        QCOMPARE(feedbackPages.size(), 1);
        QCOMPARE(feedbackPages.at(0).url, QStringLiteral("https://support.example.com/bank"));
        QCOMPARE(feedbackPages.at(0).title.value_or(QString()), S::title_bank_feedback());
        // An ordinary bank in the same list still reaches the callback, so the feedback row does
        // not disable picking.
        sheet->tapBank(sheet->items().at(0));
        QCOMPARE(picks, 1);
    }

    void bankHeaderReadsChooseIcon()
    {
        auto sheet = bankSheet(QString());
        settle(*sheet);
        QVERIFY(sheet->header());
        const QList<QLabel*> labels = sheet->header()->findChildren<QLabel*>();
        // Looks through all labels of the header, since it may hold more than the title, and needs
        // one of them to match.
        bool found = false;
        for (QLabel* label : labels)
            found = found || label->text() == S::title_choose_asset_icon();
        QVERIFY(found);
        QVERIFY(sheet->searchField());
        QCOMPARE(sheet->searchField()->lineEdit()->placeholderText(), S::common_search());
    }
};

ZV_TEST_MAIN(TestAssetTypeChooser)
#include "tst_asset_type_chooser.moc"
