/*
 * Checks the registry that turns a page name and an argument map into a widget and can put it on a
 * navigator's stack. Builders, sheet builders and openers are registered by name; a name with none
 * of them gets an UnavailablePage that carries the name and the arguments. The registry is reached
 * through static calls, so its entries and its list of opened pages are shared by the tests, and
 * init() resets them in between. The stack tests put a root page in a PageNavigator first and pass
 * a page on it as the context for open().
 */
#include "i18n/s.h"
#include "support/test_main.h"
#include "ui/kit/page_navigator.h"
#include "i18n/app_locale.h"
#include "ui/kit/display/empty_list_hint_widget.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/namedpages/named_pages.h"
#include "ui/namedpages/unavailable_page.h"

#include <QLabel>

using namespace zv;

class TestNamedPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest calls this before each test function and each data row. An entry left by one test
    // can't answer in the next, and the exact checks on opened() count on an empty start.
    void init() { NamedPages::reset(); }

    // A listed name and an outside one must end the same way as long as neither has a builder. The
    // Chinese row makes sure that title and hint follow the loaded language.
    void nameWithoutScreenSaysThePageIsNotAvailable_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("name");
        QTest::newRow("a listed name, English") << "en" << "SearchPage";
        QTest::newRow("an outside name, English") << "en" << "OtherPage";
        QTest::newRow("an outside name, Chinese") << "zh" << "OtherPage";
    }
    void nameWithoutScreenSaysThePageIsNotAvailable()
    {
        QFETCH(QString, language);
        QFETCH(QString, name);
        QVERIFY(S::load(AppLocale(language)));
        // build() hands back a widget that the caller owns, hence the unique_ptr.
        std::unique_ptr<QWidget> page(NamedPages::build(name, {{"a", 1}}));
        auto* fallback = qobject_cast<UnavailablePage*>(page.get());
        QVERIFY(fallback);
        QCOMPARE(fallback->pageName(), name);
        QCOMPARE(fallback->title(), S::page_unavailable_title());
        QCOMPARE(fallback->hint()->shownHint(), std::optional<QString>(S::page_unavailable_hint()));
        QCOMPARE(fallback->args(), (QVariantMap{{"a", 1}}));
        QVERIFY(NamedPages::opened().isEmpty()); // building alone is no open
        // The loaded strings are shared by the whole process, so the Chinese row has to put
        // English back for the tests that run later.
        QVERIFY(S::load(AppLocale(QStringLiteral("en"))));
    }

    // An opener gets the context widget and shows its screen by itself. So open() returns the
    // opener's widget without pushing it and the depth stays at 1, yet the call is recorded.
    void anOpenerShowsItsOwnScreen()
    {
        auto* root = BasePage::create<UnavailablePage>(QStringLiteral("Root"));
        PageNavigator navigator(root);
        navigator.resize(400, 600);
        navigator.show();
        // The opener captures these locals by reference, so it has to leave the registry before
        // the function returns. Setting an empty function at the end does that.
        QWidget* seenContext = nullptr;
        auto* shown = new QLabel(QStringLiteral("own"));
        NamedPages::setOpener(QStringLiteral("Chooser"), [&](QWidget* context, const QVariantMap& args) -> QWidget* {
            seenContext = context;
            shown->setText(args.value("text").toString());
            return shown;
        });
        QVERIFY(NamedPages::isRegistered(QStringLiteral("Chooser")));
        QVERIFY(!NamedPages::hasBuilder(QStringLiteral("Chooser")));
        QCOMPARE(NamedPages::open(root, QStringLiteral("Chooser"), {{"text", "hello"}}), shown);
        QCOMPARE(seenContext, root);
        QCOMPARE(shown->text(), QStringLiteral("hello"));
        QCOMPARE(navigator.depth(), 1);
        QCOMPARE(NamedPages::opened().size(), 1);
        // Without a context the result is null, and the record stays at the one entry from the
        // call before.
        QVERIFY(!NamedPages::open(nullptr, QStringLiteral("Chooser")));
        QCOMPARE(NamedPages::opened().size(), 1);
        // The label has no parent and was not put on the stack, so the test frees it.
        delete shown;
        NamedPages::setOpener(QStringLiteral("Chooser"), {});
        QVERIFY(!NamedPages::isRegistered(QStringLiteral("Chooser")));
    }

    // A sheet name has its own setter but shares build() and isRegistered() with the page names.
    void aSheetNameBuildsItsContent()
    {
        NamedPages::setSheetBuilder(QStringLiteral("Sheet"), [](const QVariantMap&) {
            auto* label = new QLabel(QStringLiteral("sheet"));
            label->setObjectName(QStringLiteral("sheet"));
            return label;
        });
        QVERIFY(NamedPages::isRegistered(QStringLiteral("Sheet")));
        std::unique_ptr<QWidget> content(NamedPages::build(QStringLiteral("Sheet")));
        QCOMPARE(content->objectName(), QStringLiteral("sheet"));
    }

    void openPushesAndRecords()
    {
        auto* root = BasePage::create<UnavailablePage>(QStringLiteral("Root"));
        PageNavigator navigator(root);
        navigator.resize(400, 600);
        navigator.show();
        QWidget* page = NamedPages::open(root, QStringLiteral("SearchPage"));
        QVERIFY(page);
        QCOMPARE(navigator.top(), page);
        // The context here is the page just pushed, which leads to the same navigator as the root
        // does.
        NamedPages::open(page, QStringLiteral("RepeatTaskTabPage"), {{"initialTab", 0}});
        // The root counts in depth() but not in opened(): three pages on the stack, two in the
        // record.
        QCOMPARE(navigator.depth(), 3);
        const QList<NamedPages::Opened> opened = NamedPages::opened();
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened[0].name, QStringLiteral("SearchPage"));
        QVERIFY(opened[0].args.isEmpty());
        QCOMPARE(opened[1].name, QStringLiteral("RepeatTaskTabPage"));
        QCOMPARE(opened[1].args, (QVariantMap{{"initialTab", 0}}));
        // The fallback page's back control pops it.
        auto* fallback = qobject_cast<UnavailablePage*>(navigator.top());
        QVERIFY(fallback->appBar()->backButton());
        // Waits with the event loop running, so that the click goes to a button that is on screen.
        QTRY_VERIFY(fallback->appBar()->backButton()->isVisible());
        QTest::mouseClick(fallback->appBar()->backButton(), Qt::LeftButton);
        QTRY_COMPARE(navigator.depth(), 2);
        NamedPages::clearOpened();
        QVERIFY(NamedPages::opened().isEmpty());
    }

    // A widget outside a navigator and a null context both give null, and a failed open leaves no
    // entry in the record.
    void openWithoutStackDoesNothing()
    {
        QWidget lone;
        QVERIFY(!NamedPages::open(&lone, QStringLiteral("SearchPage")));
        QVERIFY(!NamedPages::open(nullptr, QStringLiteral("SearchPage")));
        QVERIFY(NamedPages::opened().isEmpty());
    }

    // The builder is looked up at each build(), so the same name gives the real label, then the
    // fallback, as its entry is replaced.
    void registeredBuilderReplacesTheFallback()
    {
        QVariantMap seen;
        NamedPages::setBuilder(QStringLiteral("SearchPage"), [&](const QVariantMap& args) {
            seen = args;
            auto* label = new QLabel(QStringLiteral("real"));
            label->setObjectName(QStringLiteral("real"));
            return label;
        });
        QVERIFY(NamedPages::hasBuilder(QStringLiteral("SearchPage")));
        std::unique_ptr<QWidget> page(NamedPages::build(QStringLiteral("SearchPage"), {{"q", "x"}}));
        QCOMPARE(page->objectName(), QStringLiteral("real"));
        QCOMPARE(seen, (QVariantMap{{"q", "x"}}));
        // A builder that makes nothing falls back to the unavailable page.
        NamedPages::setBuilder(QStringLiteral("SearchPage"), [](const QVariantMap&) { return nullptr; });
        std::unique_ptr<QWidget> fallback(NamedPages::build(QStringLiteral("SearchPage")));
        QVERIFY(qobject_cast<UnavailablePage*>(fallback.get()));
        // An empty function removes the entry instead of storing a builder that can't be called.
        NamedPages::setBuilder(QStringLiteral("SearchPage"), {});
        QVERIFY(!NamedPages::hasBuilder(QStringLiteral("SearchPage")));
    }
};

// The Q_OBJECT class lives in a .cpp, so its moc output is included here, after the class
// definition it needs.
ZV_TEST_MAIN(TestNamedPages)
#include "tst_named_pages.moc"
