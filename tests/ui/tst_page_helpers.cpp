/*
 * Checks the helpers that pages share for bill colours, chart proportions, rounded corners, text
 * and border styles, and round images. Several of them read state shared by the process, such as
 * the current theme, the user hook and the user's switches, so init() sets that state up again
 * before each test function and data row. Colours, ratios and corners are checked as tables; the
 * style tests compare with the current theme, and the image test puts in a loader of its own.
 */
#include "core/core_hooks.h"
#include "core/kv.h"
#include "core/user_api_configs.h"
#include "support/test_main.h"
#include "ui/kit/circle_image.h"
#include "ui/kit/divided_widget.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/linear_percent_view.h"
#include "ui/kit/page_helpers.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_helper.h"

#include <QLabel>

// QTest stores column values by metatype. The declaration belongs at global scope, outside the zv
// namespace, and before the first addColumn() that uses the type.
Q_DECLARE_METATYPE(zv::RoundCornerOptions)
Q_DECLARE_METATYPE(zv::CornerRadii)

using namespace zv;

class TestPageHelpers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        CoreHooks::reset();
        // A new folder for each run keeps a switch saved by one row from being read by the next.
        KV::initAt(test::TestEnvironment::newFolder(QStringLiteral("helpers")));
        UserApiConfigs::onLogout();
        // The light theme is the fixed base for the tests that compare with currentTheme().
        ThemeHelper::applyTheme(AppTheme::build(false));
    }
    void cleanup()
    {
        UserApiConfigs::onLogout();
        CoreHooks::reset();
    }

    // The two main groups mirror each other. With the switch on, types 0, 7 and 10 are red and 1,
    // 6 and 11 are green; with it off they trade colours. The dark flag picks the darker shade of
    // the same colour. Reimbursement, refund and transfer don't follow the switch.
    void billColor_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("switchOn");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QRgb>("color");
        // QRgb keeps alpha in the top byte. The leading FF is needed because the test compares
        // with rgba(), which includes alpha.
        const QRgb red = 0xFFEB595E, redDark = 0xFF99393D, green = 0xFF25B87A, greenDark = 0xFF1A8256;
        for (int type : {0, 7, 10}) {
            QTest::addRow("spend %d on", type) << type << true << false << red;
            QTest::addRow("spend %d on dark", type) << type << true << true << redDark;
            QTest::addRow("spend %d off", type) << type << false << false << green;
            QTest::addRow("spend %d off dark", type) << type << false << true << greenDark;
        }
        for (int type : {1, 6, 11}) {
            QTest::addRow("income %d on", type) << type << true << false << green;
            QTest::addRow("income %d on dark", type) << type << true << true << greenDark;
            QTest::addRow("income %d off", type) << type << false << false << red;
            QTest::addRow("income %d off dark", type) << type << false << true << redDark;
        }
        for (int type : {5, 21, 22}) {
            // Both switch states expect the same colour, so a helper that let the switch decide
            // here would fail one of them.
            for (bool on : {true, false}) {
                QTest::addRow("reimbursement %d %d", type, on) << type << on << false << QRgb(0xFF3792FA);
                QTest::addRow("reimbursement %d %d dark", type, on) << type << on << true << QRgb(0xFF2B71C2);
            }
        }
        for (bool on : {true, false}) {
            QTest::addRow("refund %d", on) << 20 << on << false << QRgb(0xFF9E9E9E);
            QTest::addRow("refund %d dark", on) << 20 << on << true << QRgb(0xFF757575);
        }
        // Transfers take the theme's text colour, so the expected value is read from the theme. It
        // is the same in the dark rows, because the dark argument doesn't change it.
        const QRgb body = ThemeHelper::currentTheme().bodyLarge.color.rgba();
        for (bool on : {true, false}) {
            QTest::addRow("transfer %d", on) << 3 << on << false << body;
            QTest::addRow("transfer %d dark", on) << 3 << on << true << body;
        }
    }
    void billColor()
    {
        QFETCH(int, type);
        QFETCH(bool, switchOn);
        QFETCH(bool, dark);
        QFETCH(QRgb, color);
        // init() has cleared the hooks, so the user id is put back before the user's switch is
        // written, and the switch is written before the colour is asked for.
        CoreHooks::userId = [] { return QStringLiteral("u1"); };
        UserApiConfigs::updateUserSwitch(QStringLiteral("moneycolor"), switchOn ? 1 : 0);
        QCOMPARE(getBillColor(type, dark).rgba(), color);
    }

    // Width and height don't act alone: a portrait window 820 wide and a landscape one 480 wide
    // share 3.2, while the portrait phone at 400 gets 16:9. Windows from 1100 wide in this table
    // get 3.0.
    void chartRatio_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<double>("ratio");
        QTest::newRow("desktop") << QSize(1280, 800) << 3.0;
        QTest::newRow("1100") << QSize(1100, 700) << 3.0;
        QTest::newRow("tablet portrait") << QSize(820, 1180) << 3.2;
        QTest::newRow("phone landscape") << QSize(480, 320) << 3.2;
        QTest::newRow("phone portrait") << QSize(400, 860) << 16.0 / 9.0;
    }
    void chartRatio()
    {
        QFETCH(QSize, window);
        QFETCH(double, ratio);
        QCOMPARE(getChartRatio(QSizeF(window)), ratio);
        QWidget w;
        w.resize(window);
        // The label keeps its own default size, so the ratio can match only if the helper looks at
        // the window around it. The window needs no show(), since resize() already sets its size.
        auto* child = new QLabel(&w);
        QCOMPARE(getChartRatio(child), ratio);
    }

    // The radii are listed top left, top right, bottom left, bottom right, so {8, 0, 8, 0} rounds
    // the left side. Without flags all four corners are rounded, and 8 is the size when none is
    // given. If two flags are set, top or bottom beats left or right.
    void roundCorners_data()
    {
        QTest::addColumn<RoundCornerOptions>("options");
        QTest::addColumn<CornerRadii>("corners");
        QTest::newRow("all") << RoundCornerOptions{} << CornerRadii{8, 8, 8, 8};
        QTest::newRow("top wins over left")
            << RoundCornerOptions{.onlyLeft = true, .onlyTop = true} << CornerRadii{8, 8, 0, 0};
        QTest::newRow("bottom wins over right")
            << RoundCornerOptions{.onlyBottom = true, .onlyRight = true, .size = 4}
            << CornerRadii{0, 0, 4, 4};
        QTest::newRow("left") << RoundCornerOptions{.onlyLeft = true} << CornerRadii{8, 0, 8, 0};
        QTest::newRow("right") << RoundCornerOptions{.onlyRight = true} << CornerRadii{0, 8, 0, 8};
    }
    void roundCorners()
    {
        QFETCH(RoundCornerOptions, options);
        QFETCH(CornerRadii, corners);
        QCOMPARE(buildRoundCorner(options), corners);
    }

    void styleBuilders()
    {
        const ThemeData& t = ThemeHelper::currentTheme();
        QCOMPARE(buildDivider().width, 0.5);
        QCOMPARE(buildDivider().color, t.dividerColor);
        QCOMPARE(buildMoneyBoldText().size, 16);
        QCOMPARE(buildMoneyBoldText(20).weight, int(QFont::Bold));
        QCOMPARE(buildHintTextStyle().color, t.bodySmall.color);
        // Colour and size fall back to the theme separately: giving a colour keeps the theme's
        // size, and the next line gives a size and keeps the theme's colour.
        QCOMPARE(buildHintTextStyle(QColor(Qt::red)).size, t.bodySmall.size);
        QCOMPARE(buildHintTextStyle(std::nullopt, 9).color, t.bodySmall.color);
        QCOMPARE(buildOptionBg(), CornerRadii::all(8));
        QCOMPARE(buildOptionBgTop(), CornerRadii::top(8));
        QCOMPARE(buildCardBg().color, t.scheme.surface);
        QCOMPARE(buildCardBgRoundBottom().corners, CornerRadii::bottom(8));
        QVERIFY(buildCardBg({.gradient = QBrush(QLinearGradient())}).gradient.has_value());
        // The first argument asks for the error colour; with both false the border takes the
        // divider colour.
        QCOMPARE(buildAccountInputBorder(true).color, t.scheme.error);
        QCOMPARE(buildAccountInputBorder(false, false).color, t.dividerColor);
        QCOMPARE(buildPlainInputBorder().kind, InputBorder::Kind::Underline);
        const InputDecoration d = buildAccountInputDecoration(QStringLiteral("Email"), QStringLiteral("a@b"));
        QCOMPARE(d.hintFontSize, 12);
        QCOMPARE(d.focused.radius, 8.0);

        auto* child = new QLabel(QStringLiteral("row"));
        // With its defaults, divideWidget() returns a new wrapper around the child, so the test
        // holds the wrapper and not the label.
        std::unique_ptr<QWidget> wrapped(divideWidget(child));
        auto* divided = qobject_cast<DividedWidget*>(wrapped.get());
        QVERIFY(divided);
        QCOMPARE(divided->child(), child);
        // With these flags there is nothing to draw, and the same pointer comes back. A caller
        // therefore can't count on getting a new widget; here it is a local that must not be
        // deleted.
        QLabel plain;
        QCOMPARE(divideWidget(&plain, true, false), &plain);

        // The fraction is capped, so 1.7 is kept as 1.0.
        LinearPercentView bar(1.7, Qt::red);
        QCOMPARE(bar.fraction(), 1.0);
        QCOMPARE(bar.height(), 4);
    }

    void circleImage()
    {
        QString asked;
        // The loader calls done() at once, so the pixmap is set when the constructor returns. It
        // captures asked by reference and therefore has to be removed before the test ends.
        CircleImage::setImageLoader(
            [&](const QString& url, int, QObject*, std::function<void(const QPixmap&)> done) {
                asked = url;
                QPixmap pm(10, 10);
                pm.fill(Qt::black);
                done(pm);
            });
        CircleImage withUrl(40, Qt::white, QStringLiteral("https://img.example/a.png"), Qt::red);
        QCOMPARE(asked, QStringLiteral("https://img.example/a.png"));
        QVERIFY(!withUrl.pixmap().isNull());
        // Emptied so that the address from the first image can't be mistaken for a request by the
        // icon.
        asked.clear();
        CircleImage icon(40, Qt::white, QStringLiteral("https://img.example/b.png"), Qt::red,
                         {.iconData = KitIcon::Kind::Add});
        QVERIFY(asked.isEmpty()); // an icon needs no image
        // Removes the loader and with it the reference to asked. The avatar below is checked for
        // its default size of 80 only, which needs no picture.
        CircleImage::setImageLoader({});
        std::unique_ptr<CircleImage> avatar(buildAvatarLayout(QStringLiteral("https://img.example/c.png")));
        QCOMPARE(avatar->size(), QSize(80, 80));
    }
};

ZV_TEST_MAIN(TestPageHelpers)
#include "tst_page_helpers.moc"
