/*
 * Checks how asset rows are built and what they show, from the context actions and icon to the
 * labels, the credit bar and the repayment state. The tests build Asset values with the small
 * helpers below, pass them to a widget or to a static calculation, and compare the result with
 * expected texts, colours or numbers. The credit tests run the calculation and the widget on the
 * same input, so the two can't drift apart. Where the date matters, a FakeClock is set to 10 May
 * 2026 before the row is built, because the row is given no date of its own.
 */
#include "core/kv.h"
#include "core/user_api_configs.h"
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "support/fake_clock.h"
#include "support/local_date_time.h"
#include "support/test_environment.h"
#include "support/test_main.h"
#include "ui/asset/asset_common_widget.h"
#include "ui/asset/asset_credit_widget.h"
#include "ui/asset/asset_grid_item_widget.h"
#include "ui/asset/asset_hidden_label.h"
#include "ui/asset/asset_icon_widget.h"
#include "ui/asset/asset_not_in_count_label.h"
#include "ui/asset/asset_shared_limit_label.h"
#include "ui/asset/build_asset_item.h"
#include "ui/kit/amount_label.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/linear_percent_view.h"
#include "ui/kit/option/zv_check_box.h"
#include "ui/kit/page_helpers.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_helper.h"

#include <QApplication>
#include <QLabel>
#include <QScopeGuard>
#include <memory>

using namespace zv;
using zv::test::localDateTime;

namespace {

// The type also decides stype: a credit asset gets 21 and everything else gets 12. A test that
// needs another subtype overwrites it afterwards, as the cash icon test does with 11.
Asset asset(qint64 id, int type, double money = 0)
{
    Asset a(QStringLiteral("u1"));
    a.assetId = id;
    a.name = QStringLiteral("Account %1").arg(id);
    a.type = type;
    a.stype = type == Asset::kTypeCredit ? 21 : 12;
    a.money = money;
    return a;
}

// The id is fixed at 1, which rowKindAndTap relies on. Negative money is a debt and a negative
// limit stands for no limit. The statement day is filled in because without one the repayment
// state reads "not set", whatever payDate holds.
Asset card(double money, double limit, std::optional<QString> payDate = std::nullopt)
{
    Asset a = asset(1, Asset::kTypeCredit, money);
    CreditInfo c;
    c.statedate = 1;
    c.limit = limit;
    c.paydate2 = payDate;
    a.creditInfo = c;
    return a;
}

// Keeps the order of the labels, so comparing the result checks the order on the row as well as
// which labels are there.
QStringList labelNames(const QList<QWidget*>& labels)
{
    QStringList out;
    for (QWidget* l : labels)
        out << l->objectName();
    return out;
}

// The cast is unchecked, so the widget must really be a BaseAssetLabelWidget. The margin is
// returned as text so that it fits the QStringList column of commonLabels_data().
QString leftMargin(QWidget* label)
{
    return QString::number(static_cast<BaseAssetLabelWidget*>(label)->margin().left());
}

} // namespace

// Lets an Asset travel through QVariant as a column of creditBar_data() and payDate_data(). The
// macro has to stand outside any namespace and before the first use of the type as a column.
Q_DECLARE_METATYPE(zv::Asset)

class TestAssetRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each data row, not just once per test function, so a setting stored during one
    // row can't be read by the next.
    void init()
    {
        KV::initAt(test::TestEnvironment::newFolder("assetrows"));
        UserApiConfigs::onLogout();
    }

    // The first two rows belong together: edit and delete alone give no actions, but once hide is
    // given they appear ahead of it. Status 1 and status 2 both turn "hide" into "cancel hide".
    void actions_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("given"); // e: edit, d: delete, h: hide, s: sort
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("edit and delete only: no actions") << 0 << "ed" << QStringList();
        QTest::newRow("with hide, edit and delete first")
            << 0 << "edh" << QStringList{S::common_edit(), S::common_delete(), S::asset_hide()};
        QTest::newRow("sort alone") << 0 << "s" << QStringList{S::common_sort()};
        QTest::newRow("hidden asset") << 2 << "hs" << QStringList{S::asset_cancel_hide(), S::common_sort()};
        QTest::newRow("finished asset") << 1 << "h" << QStringList{S::asset_cancel_hide()};
    }
    void actions()
    {
        QFETCH(int, status);
        QFETCH(QString, given);
        QFETCH(QStringList, texts);
        Asset a = asset(7, 1, 5);
        a.status = status;
        QList<qint64> called;
        // One recorder serves all four callbacks, so the check further down shows that every
        // action reaches a callback with an asset, but not which callback it was.
        const auto record = [&](const Asset& x) { called << x.assetId; };
        AssetItemOptions options;
        if (given.contains('e'))
            options.editCallback = record;
        if (given.contains('d'))
            options.deleteCallback = record;
        if (given.contains('h'))
            options.hideCallback = record;
        if (given.contains('s'))
            options.sortCallback = record;
        const QList<AssetRowAction> actions = assetRowActions(a, options);
        QStringList shown;
        for (const AssetRowAction& action : actions)
            shown << action.text;
        QCOMPARE(shown, texts);
        for (const AssetRowAction& action : actions)
            action.run();
        QCOMPARE(called.size(), actions.size());
        // The "ed" row also starts with e but yields no actions, and first() must not be called on
        // an empty list. That leaves "edh" as the row that checks the edit colour.
        if (!actions.isEmpty() && given.startsWith('e'))
            QCOMPARE(actions.first().background, QColor::fromRgba(0xFFFF9138));

        // The row asks for a custom context menu only if it has something to put in it; otherwise
        // it keeps Qt's default policy.
        std::unique_ptr<QWidget> row(buildAssetItem(a, {}, options));
        QCOMPARE(row->contextMenuPolicy(), actions.isEmpty() ? Qt::DefaultContextMenu : Qt::CustomContextMenu);
    }

    void iconWithoutPictureShowsItsKind()
    {
        // Takes ownership of the icon and deletes it after drawing. Filling the image first
        // matters: a new QImage holds undefined pixels, so without it two equal icons could
        // compare as different.
        const auto render = [](AssetIconWidget* icon) {
            std::unique_ptr<AssetIconWidget> owned(icon);
            QImage image(icon->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            icon->render(&image);
            return image;
        };
        Asset cash = asset(1, Asset::kTypeCash);
        // Replaces the helper's 12, since cash and debit icons share the type kTypeCash and differ
        // here only in stype.
        cash.stype = 11;
        const QImage cashIcon = render(AssetIconWidget::forAsset(cash));
        const QImage creditIcon = render(AssetIconWidget::forAsset(asset(2, Asset::kTypeCredit)));
        const QImage debitIcon = render(AssetIconWidget::forAsset(asset(3, Asset::kTypeCash)));
        const QImage unknown = render(new AssetIconWidget(QString()));
        // Each kind its own glyph; none of them the "no picture" glyph.
        QVERIFY(cashIcon != creditIcon);
        QVERIFY(creditIcon != debitIcon);
        QVERIFY(cashIcon != unknown && creditIcon != unknown && debitIcon != unknown);
        // forAsset() hands back a plain pointer without a parent. This one doesn't go through
        // render(), so it is deleted by hand below.
        auto* icon = AssetIconWidget::forAsset(cash);
        QCOMPARE(icon->fallbackIcon(), KitIcon::Kind::Cash);
        delete icon;
        // A bank without its logo: its initial on its own colour.
        auto* bank = new AssetIconWidget(QString());
        bank->setBank(QStringLiteral("Bank of Communications"),
                      AssetIconWidget::colorOf(QStringLiteral("#1D2088")));
        const QImage badge = render(bank);
        // Samples a point near the left edge at half height, where the badge shows its background
        // and not the initial drawn on it.
        QCOMPARE(QColor(badge.pixel(4, AssetIconWidget::kSize / 2)).rgb(), QColor(0x1D, 0x20, 0x88).rgb());
        // A missing colour and a blank one both come back as an invalid QColor rather than black,
        // so a caller can tell that there is none. The leading # is optional: "E53935" gives red
        // 0xE5, green 0x39 and blue 0x35.
        QVERIFY(!AssetIconWidget::colorOf(std::nullopt).isValid());
        QVERIFY(!AssetIconWidget::colorOf(QStringLiteral(" ")).isValid());
        QCOMPARE(AssetIconWidget::colorOf(QStringLiteral("E53935")), QColor(0xE5, 0x39, 0x35));
    }

    // Type 4 becomes a common row and a credit asset becomes a credit row. Both are tapped through
    // their shared base TapSurface.
    void rowKindAndTap()
    {
        QList<qint64> tapped;
        std::unique_ptr<QWidget> common(buildAssetItem(asset(3, 4, 9), [&](const Asset& a) { tapped << a.assetId; }));
        std::unique_ptr<QWidget> credit(buildAssetItem(card(-5, 100), [&](const Asset& a) { tapped << a.assetId; }));
        QVERIFY(qobject_cast<AssetCommonWidget*>(common.get()));
        QVERIFY(qobject_cast<AssetCreditWidget*>(credit.get()));
        static_cast<TapSurface*>(common.get())->tap();
        static_cast<TapSurface*>(credit.get())->tap();
        // The 3 comes from the first asset and the 1 from the fixed id in card(). The extra
        // parentheses keep the macro from splitting its arguments at the comma inside the braces.
        QCOMPARE(tapped, (QList<qint64>{3, 1}));
        std::unique_ptr<QWidget> noCallback(buildAssetItem(asset(4, 1), {}));
        static_cast<TapSurface*>(noCallback.get())->tap(); // nothing to call, nothing breaks
    }

    // Only the asset marked lastInGroup gets the radius of 8, and only on its bottom corners, so
    // rows within a group join without gaps.
    void lastRowRoundsItsBottom()
    {
        Asset a = asset(1, 1);
        a.lastInGroup = true;
        AssetCommonWidget last(a, {});
        AssetCommonWidget middle(asset(2, 1), {});
        QCOMPARE(last.corners(), CornerRadii::bottom(8));
        QCOMPARE(middle.corners(), CornerRadii());
    }

    // Tapping the box reports the asset through the same onAssetClick as a tap on the row. The box
    // starts out checked from isSelected, and without isMultipleSelect there is no box at all, so
    // checkBox() may be null.
    void checkBoxReportsTheAsset()
    {
        QList<qint64> tapped;
        AbsAssetWidget::Options options;
        options.onAssetClick = [&](const Asset& a) { tapped << a.assetId; };
        options.isMultipleSelect = true;
        options.isSelected = true;
        AssetCommonWidget row(asset(5, 1), options);
        QVERIFY(row.checkBox());
        QVERIFY(row.checkBox()->value());
        row.checkBox()->tap();
        QCOMPARE(tapped, QList<qint64>{5});
        AssetCommonWidget single(asset(6, 1), {});
        QVERIFY(!single.checkBox());
    }

    // Labels and margins are matched by position. The first label on a row has a left margin of 0
    // and the one after it has 2, so the hidden label has 0 when alone but 2 behind the "not
    // counted" label. A finished asset (status 1) carries the same label class as a hidden one.
    void commonLabels_data()
    {
        QTest::addColumn<int>("incount");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("showHideLabel");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("margins");
        QTest::newRow("plain") << 1 << 0 << true << QStringList() << QStringList();
        QTest::newRow("not counted and hidden")
            << 0 << 2 << true << QStringList{"AssetNotInCountLabel", "AssetHiddenLabel"} << QStringList{"0", "2"};
        QTest::newRow("hidden only") << 1 << 2 << true << QStringList{"AssetHiddenLabel"} << QStringList{"0"};
        QTest::newRow("hidden, label turned off") << 1 << 2 << false << QStringList() << QStringList();
        QTest::newRow("finished") << 1 << 1 << true << QStringList{"AssetHiddenLabel"} << QStringList{"0"};
    }
    void commonLabels()
    {
        QFETCH(int, incount);
        QFETCH(int, status);
        QFETCH(bool, showHideLabel);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, margins);
        Asset a = asset(1, 1, 12.5);
        a.incount = incount;
        a.status = status;
        AbsAssetWidget::Options options;
        options.showHideLabel = showHideLabel;
        AssetCommonWidget row(a, options);
        QCOMPARE(labelNames(row.labels()), labels);
        QStringList shownMargins;
        for (QWidget* l : row.labels())
            shownMargins << leftMargin(l);
        QCOMPARE(shownMargins, margins);
        // Amounts are shown with two decimals, so 12.5 reads 12.50.
        QCOMPARE(row.moneyLabel()->text(), QStringLiteral("12.50"));
    }

    // buildContent() is given the theme as a flag, so both looks can be checked without switching
    // the application's theme.
    void labelLooks()
    {
        const QColor color = QColor::fromRgba(AssetHiddenLabel::kColor);
        const auto light = BaseAssetLabelWidget::buildContent(color, false, {});
        const auto dark = BaseAssetLabelWidget::buildContent(color, true, {});
        QCOMPARE(light.textColor, color);
        // QColor stores alpha in limited steps, so 0.12 may not come back exactly. Rounding to
        // whole percent makes the comparison stable.
        QCOMPARE(qRound(light.background.alphaF() * 100), 12);
        QCOMPARE(qRound(dark.background.alphaF() * 100), 35);
        QCOMPARE(light.fontSize, 10);
        QCOMPARE(light.padding, QMargins(3, 1, 3, 1));
        AssetSharedLimitLabel shared;
        QCOMPARE(shared.color(), QColor::fromRgba(0xFF3792FA));
        QCOMPARE(shared.margin(), QMargins(2, 0, 2, 0));
        QCOMPARE(AssetNotInCountLabel().text(), S::asset_not_count());
    }

    // The fraction is the share of the limit still available, except when overdrawn. For
    // "quarter", 10000 - 7500 leaves 2500, and 2500 / 10000 is 0.25. At 10300 owed the limit is
    // exceeded by 300: available stops at 0 instead of going negative and the bar is full at 1.0.
    void creditBar_data()
    {
        QTest::addColumn<Asset>("input");
        QTest::addColumn<bool>("hasLimit");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<double>("available");
        QTest::addColumn<bool>("overdrawn");
        QTest::newRow("quarter") << card(-7500, 10000) << true << 0.25 << 2500.0 << false;
        QTest::newRow("over the limit") << card(-10300, 10000) << true << 1.0 << 0.0 << true;
        QTest::newRow("no limit") << card(-50, -1) << false << 0.0 << 0.0 << false;
        // A limit of 0 is still a limit, unlike -1. The 20 on the card is available, but the
        // fraction has to be 0, because 20 / 0 would not give a usable number.
        QTest::newRow("limit 0") << card(20, 0) << true << 0.0 << 20.0 << false;

        // A card that shares a limit is measured by its owner's limit and the shared balance, not
        // by its own figures. Here 8000 - 6000 leaves 2000, and 2000 / 8000 is 0.25, although the
        // sharer's own limit is -1 and its money is 0.
        Asset owner = card(-6000, 8000);
        owner.assetId = 9;
        Asset sharer = card(0, -1);
        sharer.creditInfo->shareid = 9;
        sharer.creditInfo->sharedOwner = std::make_shared<const Asset>(owner);
        sharer.creditInfo->sharedBalance = -6000;
        QTest::newRow("limit of the owner") << sharer << true << 0.25 << 2000.0 << false;
    }
    void creditBar()
    {
        QFETCH(Asset, input);
        QFETCH(bool, hasLimit);
        QFETCH(double, fraction);
        QFETCH(double, available);
        QFETCH(bool, overdrawn);
        const AssetCreditWidget::CreditBar bar = AssetCreditWidget::creditBar(input);
        QCOMPARE(bar.hasLimit(), hasLimit);
        QCOMPARE(bar.fraction, fraction);
        QCOMPARE(bar.available, available);
        QCOMPARE(bar.overdrawn, overdrawn);

        // The widget must agree with the calculation. Exactly one of the two labels exists, so
        // availableLabel() may be read only when there is a limit.
        AssetCreditWidget row(input, {});
        QCOMPARE(row.bar()->fraction(), fraction);
        QCOMPARE(row.availableLabel() != nullptr, hasLimit);
        QCOMPARE(row.noLimitLabel() != nullptr, !hasLimit);
        if (hasLimit)
            QCOMPARE(row.availableLabel()->text(), S::asset_credit_available() + ": " + QString::number(available, 'f', 2));
    }

    // The days count from 10 May 2026, the date set in payDate(), so day "15" is 5 days away. One
    // to three days ahead is urgent; today itself, 5 days and 10 days are not. Changing the clock
    // there means redoing these rows.
    void payDate_data()
    {
        QTest::addColumn<Asset>("input");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("urgent");
        QTest::newRow("nothing owed") << card(0, 100, "15") << S::asset_credit_no_debt() << false;
        // The balance is positive, but 300 less 400 in plans leaves 100 owed, so the card shows a
        // countdown instead of "no debt".
        Asset withPlans = card(300, 5000, "15");
        Installment plan;
        plan.money = 400;
        withPlans.installmentList = QList<Installment>{plan};
        QTest::newRow("plans owed beyond the balance")
            << withPlans << S::asset_pay_day_x_prefix() + "5" + S::asset_pay_day_x_suffix() << false;
        QTest::newRow("no repayment day") << card(-5, 100) << QString() << false;
        // A payment on 3 May falls in the current month, so the countdown gives way to "repaid".
        Asset repaid = card(-5, 100, "15d");
        repaid.lastPayTime = localDateTime(2026, 5, 3).toSecsSinceEpoch();
        QTest::newRow("repaid this month") << repaid << S::asset_credit_has_pay() << false;
        // The month number matches but the year doesn't. The repaid check must compare both, or a
        // payment from a year ago would hide the bill due tomorrow.
        Asset lastYear = card(-5, 100, "11");
        lastYear.lastPayTime = localDateTime(2025, 5, 3).toSecsSinceEpoch();
        QTest::newRow("paid in May of last year") << lastYear << S::asset_pay_tomorrow() << true;
        QTest::newRow("today") << card(-5, 100, "10") << S::asset_pay_today() << false;
        QTest::newRow("tomorrow") << card(-5, 100, "11") << S::asset_pay_tomorrow() << true;
        QTest::newRow("day after") << card(-5, 100, "12") << S::asset_pay_day2() << true;
        QTest::newRow("3 days") << card(-5, 100, "13")
                                << S::asset_pay_day_x_prefix() + "3" + S::asset_pay_day_x_suffix() << true;
        QTest::newRow("10 days") << card(-5, 100, "20")
                                 << S::asset_pay_day_x_prefix() + "10" + S::asset_pay_day_x_suffix() << false;
        // A missing statement day takes precedence: day 20 is known, yet the text is "not set" and
        // not "10 days".
        Asset noStatement = card(-5, 100, "20");
        noStatement.creditInfo->statedate = std::nullopt;
        QTest::newRow("no statement day") << noStatement << S::common_not_set() << false;
    }
    void payDate()
    {
        QFETCH(Asset, input);
        QFETCH(QString, text);
        QFETCH(bool, urgent);
        // Has to be set before the row is built below. getPayDate() receives the date as an
        // argument, but the row's constructor doesn't.
        test::FakeClock clock;
        clock.setNow(localDateTime(2026, 5, 10, 9));
        const AssetCreditWidget::PayDate pay = AssetCreditWidget::getPayDate(input, clock.now().date());
        QCOMPARE(pay.text, text);
        QCOMPARE(pay.urgent, urgent);
        AssetCreditWidget row(input, {});
        QCOMPARE(row.payDateLabel()->text(), text);
        const QColor shown = row.payDateLabel()->palette().color(QPalette::WindowText);
        // Comparing the match with the flag tests both directions: an urgent state must have this
        // colour and any other state must not.
        QCOMPARE(shown == getBillColor(0), urgent);
    }

    void creditStateShowsWholeOnAPhone_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("tags");
        QTest::newRow("English") << QStringLiteral("en") << false;
        QTest::newRow("English with every tag") << QStringLiteral("en") << true;
        QTest::newRow("Chinese with every tag") << QStringLiteral("zh") << true;
    }
    void creditStateShowsWholeOnAPhone()
    {
        QFETCH(QString, language);
        QFETCH(bool, tags);
        // Switches the language for the strings of the whole program, which is why the test loads
        // English again at its end.
        QVERIFY(S::load(AppLocale(language)));
        test::FakeClock clock;
        clock.setNow(localDateTime(2026, 5, 10, 9));
        // Due in twelve days, a long limit left: the longest English state
        // beside the widest available credit.
        Asset a = card(-600, 1017049.5, "22");
        // Each of the three settings adds one tag: shared limit, hidden and not counted. Together
        // they leave the least room for the two texts.
        if (tags) {
            a.creditInfo->shareid = 4;
            a.status = Asset::kStatusHidden;
            a.incount = 0;
        }
        AssetCreditWidget row(a, {.showHideLabel = true});
        // The row of a phone-wide list.
        row.resize(376, row.heightForWidth(376) > 0 ? row.heightForWidth(376) : row.sizeHint().height());
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        auto* pay = qobject_cast<ElidedLabel*>(row.payDateLabel());
        QVERIFY(pay);
        // The 22nd is 12 days after the 10th. shownText() is compared because it is what remains
        // after eliding, so a shortened text would fail here.
        QCOMPARE(pay->shownText(), S::asset_pay_day_x_prefix() + "12" + S::asset_pay_day_x_suffix());
        auto* available = qobject_cast<AmountLabel*>(row.availableLabel());
        QVERIFY(available);
        QVERIFY(available->showsWholeText());
        // Neither overlaps the other or a tag.
        QList<QWidget*> parts = row.labels();
        parts << pay << available;
        // The parts may have different parents, so each rectangle is first mapped to the row's
        // coordinates. Starting j at i + 1 compares each pair once and no part with itself.
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const QRect a(parts[i]->mapTo(&row, QPoint()), parts[i]->size());
            QVERIFY2(row.rect().contains(a), qPrintable(parts[i]->objectName()));
            for (qsizetype j = i + 1; j < parts.size(); ++j)
                QVERIFY(!a.intersects(QRect(parts[j]->mapTo(&row, QPoint()), parts[j]->size())));
        }
        QVERIFY(S::load(AppLocale(QStringLiteral("en"))));
    }

    /// An overdrawn card due tomorrow, built in the light theme: its bar and
    /// repayment state take the dark theme's red after a change, and the
    /// light one's again on the way back.
    void creditRowFollowsAThemeChange()
    {
        // Applying a theme changes these application-wide settings, so they are saved for the
        // tests that run later.
        const QPalette appPalette = QApplication::palette();
        const QFont appFont = QApplication::font();
        const QString appStyleSheet = qApp->styleSheet();
        // A failing QCOMPARE returns from the function at once, and the guard still runs then. The
        // light theme goes first and the saved values after it, since the other way round the
        // theme would overwrite them.
        const auto restore = qScopeGuard([&] {
            ThemeHelper::applyTheme(AppTheme::build(false));
            QApplication::setPalette(appPalette);
            QApplication::setFont(appFont);
            qApp->setStyleSheet(appStyleSheet);
        });
        ThemeHelper::applyTheme(AppTheme::build(false));
        test::FakeClock clock;
        clock.setNow(localDateTime(2026, 5, 10, 9));
        // Owing 10300 on a limit of 10000 colours the bar, and being due on the 11th, one day
        // ahead, colours the repayment state.
        AssetCreditWidget row(card(-10300, 10000, "11"), {});
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        const auto payColour = [&row] { return row.payDateLabel()->palette().color(QPalette::WindowText); };
        QCOMPARE(row.bar()->color(), getBillColor(0, false));
        QCOMPARE(payColour(), getBillColor(0, false));
        // If both themes had the same red, the checks below would pass without any change having
        // happened.
        QVERIFY(getBillColor(0, false) != getBillColor(0, true));
        ThemeHelper::applyTheme(AppTheme::build(true));
        // The row may take the new colours only once events have been processed, so the checks
        // retry for a while instead of comparing once.
        QTRY_COMPARE(row.bar()->color(), getBillColor(0, true));
        QTRY_COMPARE(payColour(), getBillColor(0, true));
        ThemeHelper::applyTheme(AppTheme::build(false));
        QTRY_COMPARE(row.bar()->color(), getBillColor(0, false));
        QTRY_COMPARE(payColour(), getBillColor(0, false));
    }

    // The order differs from the common row: here "not counted" comes last, after the shared limit
    // and hidden labels. The hidden label appears with default options, so it is on unless turned
    // off.
    void creditLabelsAndBalance()
    {
        Asset a = card(-1200, 5000, "15");
        a.creditInfo->shareid = 4;
        a.status = Asset::kStatusHidden;
        a.incount = 0;
        Installment plan;
        plan.money = 100;
        a.installmentList = QList<Installment>{plan};
        AssetCreditWidget row(a, {});
        QCOMPARE(labelNames(row.labels()),
                 (QStringList{"AssetSharedLimitLabel", "AssetHiddenLabel", "AssetNotInCountLabel"}));
        QCOMPARE(row.moneyLabel()->text(), QStringLiteral("-1200.00")); // installments not taken off
    }

    // A local picture wins over a URL when both are given. A missing bitmap keeps LocalBitmap as
    // its source, and only hasLocalPicture() tells that nothing was read.
    void icon_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("local");
        QTest::addColumn<int>("source");
        QTest::addColumn<bool>("localRead");
        QTest::newRow("local svg") << "http://x/a.png" << "assets/icons/ic_asset_none.svg"
                                   << int(AssetIconWidget::Source::LocalSvg) << true;
        QTest::newRow("local bitmap missing") << "" << "assets/icons/none.png"
                                              << int(AssetIconWidget::Source::LocalBitmap) << false;
        QTest::newRow("network") << "http://127.0.0.1:9/icon.png" << "" << int(AssetIconWidget::Source::Network)
                                 << false;
        QTest::newRow("nothing") << "" << "" << int(AssetIconWidget::Source::None) << false;
    }
    void icon()
    {
        QFETCH(QString, url);
        QFETCH(QString, local);
        QFETCH(int, source);
        QFETCH(bool, localRead);
        AssetIconWidget icon(url, local);
        QCOMPARE(int(icon.source()), source);
        QCOMPARE(icon.hasLocalPicture(), localRead);
        QCOMPARE(icon.size(), QSize(28, 28));
        // Only the existence of the network image is checked, so the test doesn't depend on a
        // download succeeding.
        QCOMPARE(icon.networkImage() != nullptr, source == int(AssetIconWidget::Source::Network));
    }

    void gridItem()
    {
        int taps = 0;
        // An empty optional stands for the choice "no asset". It has a name and can be tapped like
        // any other cell, but it has no amount, so moneyLabel() is null.
        AssetGridItemWidget none(std::nullopt, [&] { ++taps; });
        QCOMPARE(none.nameLabel()->text(), S::choose_asset_none());
        QVERIFY(!none.moneyLabel());
        none.tap();
        QCOMPARE(taps, 1);
        AssetGridItemWidget cash(asset(2, 1, 3), {});
        QCOMPARE(cash.nameLabel()->text(), QStringLiteral("Account 2"));
        QCOMPARE(cash.moneyLabel()->text(), QStringLiteral("3.00"));
    }
};

// The Q_OBJECT class is defined in a .cpp file, so the moc output has to be included after it, as
// the last line does.
ZV_TEST_MAIN(TestAssetRows)
#include "tst_asset_rows.moc"
