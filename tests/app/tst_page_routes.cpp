/*
 * Checks from two sides that page names lead to screens. One test scans the source text for calls
 * that open or build a page and accepts only listed constants or variables as names. Another reads
 * the list from its header and opens each name with sample arguments on a new fixture, where the
 * fallback page counts as a failure. The last opens a name nobody registered and expects that
 * fallback in the chosen language. The scan and the list both start from sourceRoot(), and each
 * has a minimum count, so a wrong folder can't pass as an empty success.
 */
#include "app/app_startup.h"
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "i18n/text_build_locations.h"
#include "model/asset.h"
#include "model/bill.h"
#include "model/category.h"
#include "model/filter/date_filter.h"
#include "model/stat/category_stat.h"
#include "support/profile_screen_fixture.h"
#include "support/test_main.h"
#include "ui/kit/display/empty_list_hint_widget.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/page_navigator.h"
#include "ui/namedpages/named_pages.h"
#include "ui/namedpages/unavailable_page.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

using namespace zv;
using namespace zv::test;

namespace {

// Signed in by the fixture and also set as owner of the sample asset and refund, so that the
// records belong to the current user.
const QString kUser = QStringLiteral("u61001");

QString sourceRoot()
{
    QDir dir(QStringLiteral(ZV_TEXT_SOURCE_DIR));
    // Climbs two levels from the configured folder. If the target doesn't exist, cd() leaves the
    // folder as it was, and the header is then not found below it.
    dir.cd(QStringLiteral("../.."));
    return dir.path();
}

/// Every name of the list, read from its header, so that a name added there
/// is opened here without anyone remembering to.
QStringList listedNames()
{
    QFile file(sourceRoot() + QStringLiteral("/ui/namedpages/named_pages.h"));
    // An empty list is not a quiet pass: the size check in everyListedNameOpensItsScreen_data()
    // fails on it.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Captures the quoted text, not the constant: kFoo("Bar") yields Bar. It expects exactly this
    // spelling with single spaces; a constant declared in another form is not picked up and gets
    // no row.
    static const QRegularExpression constant(
        QStringLiteral("inline constexpr QLatin1String k\\w+\\(\"(\\w+)\"\\)"));
    QStringList names;
    auto it = constant.globalMatch(QString::fromUtf8(file.readAll()));
    while (it.hasNext())
        names << it.next().captured(1);
    return names;
}

// Derives ids from the type so that samples of different types don't collide: type 1 gets id 901
// and stype 11. Debt and loan assets take their named stype, since the formula is not meant for
// them.
Asset routeAsset(int type)
{
    Asset a;
    a.assetId = 900 + type;
    a.userid = kUser;
    a.type = type;
    a.stype = type == Asset::kTypeDebtLoan ? Asset::kSTypeDebt : type * 10 + 1;
    a.name = QStringLiteral("Route %1").arg(type);
    return a;
}

Category routeCategory()
{
    Category c(QStringLiteral("Food"), Category::kTypeSpend);
    c.id = 77;
    c.bookId = 0;
    c.level = 1;
    c.parentid = -1;
    return c;
}

/// The arguments a screen needs to show its page; the others open without.
QVariantMap argsFor(const QString& name)
{
    // The value is stored under its exact C++ type, so a page has to read it back as an Asset.
    const auto asset = [](int type) { return QVariant::fromValue(routeAsset(type)); };
    if (name == QLatin1String(PageNames::kSubmitAssetCommon) || name == QLatin1String(PageNames::kCommonAssetDetail) ||
        name == QLatin1String(PageNames::kAssetLine) || name == QLatin1String(PageNames::kBillListByAsset))
        return {{QStringLiteral("asset"), asset(Asset::kTypeCash)}};
    if (name == QLatin1String(PageNames::kCreditAssetDetail))
        return {{QStringLiteral("asset"), asset(Asset::kTypeCredit)}};
    if (name == QLatin1String(PageNames::kSubmitLoan) || name == QLatin1String(PageNames::kDebtAssetDetail) ||
        name == QLatin1String(PageNames::kAppendDebt) || name == QLatin1String(PageNames::kPayDebt))
        return {{QStringLiteral("asset"), asset(Asset::kTypeDebtLoan)}};
    if (name == QLatin1String(PageNames::kRefundSubmit)) {
        Bill refund;
        refund.id = 91;
        refund.userid = kUser;
        refund.type = Bill::kRefund;
        refund.money = 5;
        return {{QStringLiteral("bill"), QVariant::fromValue(refund)}};
    }
    // The filter is a fixed period, so what these screens show doesn't depend on the day of the
    // run.
    if (name == QLatin1String(PageNames::kSingleStat) || name == QLatin1String(PageNames::kBillListByCategorySheet) ||
        name == QLatin1String(PageNames::kCategoryDeleteCheck))
        return {{QStringLiteral("category"), QVariant::fromValue(routeCategory())},
                {QStringLiteral("filter"), QVariant::fromValue(DateFilter::create(2026, 5))}};
    if (name == QLatin1String(PageNames::kCategorySubmit) || name == QLatin1String(PageNames::kCateSort))
        return {{QStringLiteral("bookId"), 0}, {QStringLiteral("kind"), Category::kTypeSpend}};
    if (name == QLatin1String(PageNames::kSubCateStatListSheet)) {
        // The stat shares ownership of its category, which therefore outlives this function inside
        // the returned map.
        CategoryStat stat(std::make_shared<const Category>(routeCategory()));
        stat.selfValue = 10;
        return {{QStringLiteral("stat"), QVariant::fromValue(stat)}, {QStringLiteral("colorIndex"), 0}};
    }
    if (name == QLatin1String(PageNames::kAssetSort))
        return {{QStringLiteral("type"), Asset::kTypeCash}, {QStringLiteral("stype"), -1}, {QStringLiteral("status"), 0}};
    // Reached by names that need nothing. A newly listed page that does need arguments gets its
    // own branch above, or its row fails when it is opened.
    return {};
}

/// The call text after `from` up to its closing parenthesis.
QString callArguments(const QString& text, qsizetype from)
{
    // Starts at 1 because `from` lies just behind the opening parenthesis. From "root, f(a)) + 1"
    // the inner pair goes to 2 and back, and the next one ends the call: "root, f(a)".
    int depth = 1;
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('('))
            ++depth;
        else if (text.at(i) == QLatin1Char(')') && --depth == 0)
            return text.mid(from, i - from);
    }
    // No closing parenthesis was found, so the rest of the text is the result.
    return text.mid(from);
}

/// The argument at `index`, split at the commas of the call's own level.
QString argumentAt(const QString& arguments, int index)
{
    int depth = 0;
    int current = 0;
    qsizetype start = 0;
    // Runs one step past the end and treats that step as a comma, so the last argument is closed
    // by the same branch as the others. In "root, g(a, b), x" index 1 gives "g(a, b)", as the
    // inner comma lies at depth 1.
    for (qsizetype i = 0; i <= arguments.size(); ++i) {
        const QChar c = i < arguments.size() ? arguments.at(i) : QLatin1Char(',');
        if (c == QLatin1Char('(') || c == QLatin1Char('{') || c == QLatin1Char('['))
            ++depth;
        else if (c == QLatin1Char(')') || c == QLatin1Char('}') || c == QLatin1Char(']'))
            --depth;
        else if (c == QLatin1Char(',') && depth == 0) {
            if (current == index)
                return arguments.mid(start, i - start).trimmed();
            ++current;
            start = i + 1;
        }
    }
    // With too few arguments the result is empty, which matches neither accepted pattern and so is
    // reported as an offender.
    return {};
}

} // namespace

class TestPageRoutes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Puts English back after the Chinese row, even when that row failed halfway.
    void cleanup() { S::load(AppLocale(QStringLiteral("en"))); }

    /// A name a screen opens or builds comes from the list (or from a
    /// variable the list fills), never a text of its own that could name
    /// nothing.
    void everyOpenedNameIsListed()
    {
        static const QRegularExpression call(QStringLiteral("NamedPages::(open|build)\\("));
        static const QRegularExpression listed(QStringLiteral("^PageNames::k\\w+$"));
        // Accepts `name` or `names[i]`. A quoted text, a QStringLiteral or a member access such as
        // `item.name` does not match.
        static const QRegularExpression variable(QStringLiteral("^[a-z]\\w*(\\[\\w+\\])?$"));
        QStringList offenders;
        int calls = 0;
        QDirIterator it(sourceRoot(), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // This folder declares the functions and the list itself, so its own uses are not
            // callers to check.
            if (path.contains(QStringLiteral("/namedpages/")))
                continue;
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            const QString text = QString::fromUtf8(file.readAll());
            auto matches = call.globalMatch(text);
            while (matches.hasNext()) {
                const QRegularExpressionMatch m = matches.next();
                const QString arguments = callArguments(text, m.capturedEnd());
                // The name is the second argument of open(), behind the parent widget, but the
                // first of build().
                const QString name = argumentAt(arguments, m.captured(1) == QLatin1String("open") ? 1 : 0);
                ++calls;
                if (!listed.match(name).hasMatch() && !variable.match(name).hasMatch())
                    offenders << QDir(sourceRoot()).relativeFilePath(path) + QStringLiteral(": ") + name;
            }
        }
        // Guards against a scan that found no sources, which would leave no offenders and pass.
        QVERIFY(calls > 50);
        // Reported after the whole scan, so one run shows all offenders with their files.
        QVERIFY2(offenders.isEmpty(), qPrintable(offenders.join(QLatin1Char('\n'))));
    }

    void everyListedNameOpensItsScreen_data()
    {
        QTest::addColumn<QString>("name");
        const QStringList names = listedNames();
        QVERIFY(names.size() > 40);
        // One row per name, so a broken screen doesn't hide the state of those after it.
        for (const QString& name : names)
            QTest::newRow(qPrintable(name)) << name;
    }
    void everyListedNameOpensItsScreen()
    {
        QFETCH(QString, name);
        ProfileScreenFixture screen(QStringLiteral("routes"));
        QVERIFY(screen.ready);
        screen.signIn(kUser, 0);
        // Runs again for each row in the same process, so registering the same pages repeatedly
        // has to work.
        AppStartup::registerPages();
        QVERIFY2(NamedPages::isRegistered(name), qPrintable(name + QStringLiteral(" has no screen")));
        QWidget* shown = NamedPages::open(screen.root, name, argsFor(name));
        QVERIFY2(shown, qPrintable(name + QStringLiteral(" showed nothing")));
        // Lets the event loop run briefly, so that work the page queued while opening happens
        // before the checks.
        QTest::qWait(10);
        // The fixture's root is the only page that says it is not available.
        QVERIFY2(!qobject_cast<UnavailablePage*>(shown), qPrintable(name + QStringLiteral(" fell back")));
        // Searches the whole window, so a fallback nested inside the opened page would be found as
        // a second one.
        QCOMPARE(screen.root->window()->findChildren<UnavailablePage*>().size(), 1);
        QCOMPARE(NamedPages::opened().size(), 1);
        QCOMPARE(NamedPages::opened().first().name, name);
    }

    void unknownNameSaysSoInTheUsersLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << QStringLiteral("en");
        QTest::newRow("Chinese") << QStringLiteral("zh");
    }
    void unknownNameSaysSoInTheUsersLanguage()
    {
        QFETCH(QString, language);
        // Loaded before the page is made, as the page's texts are compared with S in the same
        // language.
        QVERIFY(S::load(AppLocale(language)));
        ProfileScreenFixture screen(QStringLiteral("routes-unknown"));
        QVERIFY(screen.ready);
        AppStartup::registerPages();
        const QString name = QStringLiteral("PageOfALaterVersion");
        // An unregistered name still returns a page rather than null, whatever arguments come with
        // it.
        auto* page = qobject_cast<UnavailablePage*>(NamedPages::open(screen.root, name, {{"from", "link"}}));
        QVERIFY(page);
        QCOMPARE(screen.top(), page);
        QCOMPARE(page->title(), S::page_unavailable_title());
        QCOMPARE(page->hint()->shownHint(), std::optional<QString>(S::page_unavailable_hint()));
        QVERIFY(!page->title().contains(name));
        // The page keeps the requested name for the program, while the title checked above leaves
        // it out.
        QCOMPARE(page->pageName(), name);
    }
};

ZV_TEST_MAIN(TestPageRoutes)
#include "tst_page_routes.moc"
