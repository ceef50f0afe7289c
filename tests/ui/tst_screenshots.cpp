#include "app/app_startup.h"
#include "core/server_host_config.h"
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "i18n/text_catalog.h"
#include "screenshots/screenshot_checks.h"
#include "screenshots/screenshot_pending.h"
#include "screenshots/screenshot_registry.h"
#include "support/fake_clock.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "ui/kit/amount_label.h"
#include "ui/kit/circle_image_network_loader.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/figure_mark.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/modal_overlay.h"
#include "ui/namedpages/named_pages.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/font_configs.h"
#include "ui/theme/theme_helper.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QMap>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSet>

using namespace zv;
using namespace zv::test;

namespace {

const QList<QSize> kSizes{{1280, 800}, {820, 1180}, {400, 860}};
const QStringList kLanguages{QStringLiteral("zh"), QStringLiteral("en")};

QString outputDir()
{
    return QStringLiteral(ZV_SCREENSHOT_DIR);
}

/// The widget whose pixels show at a point of the window. A modal layer's
/// barrier only shades what lies beneath it: a point on the barrier names
/// the widget beneath, so a difference in a page under a dialog is found
/// where it is.
const QWidget* drawnAt(QWidget* window, const QPoint& point)
{
    QWidget* at = window->childAt(point);
    auto* barrier = qobject_cast<ModalOverlay*>(at);
    if (!barrier)
        return at ? at : window;
    barrier->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QWidget* beneath = drawnAt(window, point);
    barrier->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    return beneath;
}

/// Brings every animation of the window to a fixed frame, so two renders of
/// a case draw the same pixels: endless ones (spinners) to their start,
/// transitions to their end.
void settleAnimations(QWidget* root)
{
    for (QAbstractAnimation* a : root->findChildren<QAbstractAnimation*>()) {
        if (a->state() == QAbstractAnimation::Stopped)
            continue;
        if (a->loopCount() < 0) {
            a->pause();
            a->setCurrentTime(0);
        } else {
            a->setCurrentTime(a->totalDuration());
        }
    }
    QCoreApplication::processEvents();
}

/// Where every shown widget of the window sits, as one number.
size_t layoutFingerprint(const QWidget* root)
{
    size_t seed = 0;
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        const QRect r(w->mapTo(root, QPoint(0, 0)), w->size());
        seed = qHashMulti(seed, r.x(), r.y(), r.width(), r.height());
    }
    return seed;
}

/// Waits until two looks 20 ms apart find the same layout, settling any
/// animation started meanwhile (up to about a second).
void waitForStillLayout(QWidget* root)
{
    size_t last = layoutFingerprint(root);
    for (int i = 0; i < 50; ++i) {
        QTest::qWait(20);
        settleAnimations(root);
        const size_t now = layoutFingerprint(root);
        if (now == last)
            return;
        last = now;
    }
}

/// The index of the registered case of that name; -1 for none.
int caseIndexNamed(const QString& name)
{
    const auto& cases = ScreenshotRegistry::cases();
    for (int i = 0; i < cases.size(); ++i) {
        if (cases[i].name == name)
            return i;
    }
    return -1;
}

/// Shows a case's window at the context's size and language as the
/// application would: its texts and the theme (light unless `dark`, then on
/// a dark platform too, so a window that applies the platform's theme itself
/// opens dark) loaded,
/// the pages the application registers (a case that stood a page of its own
/// in for one, or took it away when its window went, leaves nothing of that
/// to the next case), no control hovered; then the case's own steps. The
/// test has failed when the window cannot be shown.
void showCase(const ScreenshotCase& c, const ScreenshotContext& context, std::unique_ptr<QWidget>& window,
              bool dark = false)
{
    QVERIFY(S::load(AppLocale(context.language)));
    if (dark)
        ThemeHelper::platformIsDark = [] { return true; };
    ThemeHelper::applyTheme(AppTheme::build(dark));
    AppStartup::registerPages();
    // The pointer rests outside every window.
    QCursor::setPos(QPoint(-1000, -1000));
    window = c.build(context);
    QVERIFY2(window, "the case built nothing");
    window->resize(context.size);
    window->show();
    QVERIFY2(QTest::qWaitForWindowExposed(window.get()), "the case could not be shown");
    QCOMPARE(window->size(), context.size);
    if (c.afterShown)
        c.afterShown(window.get(), context);
}

/// Lets deferred layouts, deletions and first paints run, then waits for the
/// window to hold still: a sheet that grows to rows built after it showed
/// starts a new slide, which is settled in turn.
void settleShown(QWidget* window)
{
    QTest::qWait(30);
    settleAnimations(window);
    waitForStillLayout(window);
}

/// The size the idle check shows every case at.
const QSize kIdleSize{1280, 800};

/// Counts the layout requests and paints the widgets of one window receive,
/// by widget (class and object name).
class WakeCounter final : public QObject
{
public:
    explicit WakeCounter(QWidget* window) : m_window(window) { qApp->installEventFilter(this); }
    ~WakeCounter() override { qApp->removeEventFilter(this); }

    /// "<class>#<name> <event> x<count>" for every widget that woke.
    QStringList wakes() const
    {
        QStringList out;
        for (auto it = m_counts.cbegin(); it != m_counts.cend(); ++it)
            out << QStringLiteral("%1 x%2").arg(it.key()).arg(it.value());
        return out;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::LayoutRequest || type == QEvent::Paint) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->window() == m_window) {
                const QString what = QStringLiteral("%1#%2 %3")
                                         .arg(QString::fromLatin1(widget->metaObject()->className()),
                                              widget->objectName(),
                                              type == QEvent::Paint ? QStringLiteral("paint")
                                                                    : QStringLiteral("layout"));
                m_counts[what] += 1;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_window;
    QMap<QString, int> m_counts;
};

/// Which part of the cases this process renders: CTest runs the parts side
/// by side, each in a process of its own ("ZV_SCREENSHOT_SHARD=<index>/<count>";
/// every case when it is not set).
struct Shard
{
    int index = 0;
    int count = 1;
};

Shard shardOfRun()
{
    const QString text = qEnvironmentVariable("ZV_SCREENSHOT_SHARD");
    if (text.isEmpty())
        return {};
    const QStringList parts = text.split(QLatin1Char('/'));
    bool indexOk = false;
    bool countOk = false;
    const Shard shard{parts.value(0).toInt(&indexOk), parts.value(1).toInt(&countOk)};
    if (parts.size() != 2 || !indexOk || !countOk || shard.count < 1 || shard.index < 0 ||
        shard.index >= shard.count)
        return {0, 0};
    return shard;
}

} // namespace

/// Renders every registered case (or one shard of them) at three window
/// sizes in both languages to <build>/screenshots/<case>-<w>x<h>-<lang>.png. A case fails when it
/// builds nothing, cannot be shown at the size, or (ScreenshotChecks) shows a
/// text with a character no font can draw, an amount or count that is not
/// shown whole, a list that scrolls sideways, a dialog action out of view,
/// an icon that paints nothing, content wider than the window, a page titled
/// with a class name, a one-line label narrower than its text (cut without
/// the "…" of an eliding label) or, in English, Chinese from the English text
/// table. Findings that are known and being mended elsewhere
/// (ScreenshotPending) are warnings instead.
class TestScreenshots : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Pages that read the local database read a fresh one of the test's
        // own, closed again before the application object goes.
        m_db = std::make_unique<TempDatabase>(QStringLiteral("screenshots"));
        // One fixed "now" for the whole run: every render of a case shows the
        // same dates and figures, on whatever day the test runs.
        m_clock = std::make_unique<FakeClock>(QDateTime(QDate(2026, 12, 15), QTime(10, 0)).toMSecsSinceEpoch());
        // Pages that fetch in the background (the editor's categories) ask a
        // closed loopback port: refused at once, nothing leaves the machine.
        ServerHostConfig::updateSelectHost(QStringLiteral("http://127.0.0.1:9/"));
        // So do the pictures of the resource host (the default book cover,
        // device and rule pictures): the rows show what they show without them.
        ServerHostConfig::updateResHost(QStringLiteral("http://127.0.0.1:9/res/"));
        // Every run draws with the same installed fonts, whatever the
        // machine's font configuration prefers.
        for (const char* file : {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                                 "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"})
            QFontDatabase::addApplicationFont(QString::fromLatin1(file));
        QVERIFY2(QFontDatabase::families().contains(QStringLiteral("Noto Sans CJK SC")),
                 "the Noto CJK fonts (fonts-noto-cjk) are not installed");
        ThemeHelper::applyTheme(AppTheme::build(false));
        QApplication::setStyle(new KitStyle);
        // A steady text cursor: a blinking one would differ between renders.
        QApplication::setCursorFlashTime(0);
        // Pages open by name as in the application, whichever case runs first.
        AppStartup::registerPages();
        // Round pictures (category icons, avatars) come through the image
        // cache as in the application; the cases seed what they show.
        installCircleImageNetworkLoader();
        QCOMPARE(QFontInfo(FontConfigs::font()).family(), QStringLiteral("Noto Sans CJK SC"));

        QVERIFY(!ScreenshotRegistry::cases().isEmpty());
        QSet<QString> names;
        for (const ScreenshotCase& c : ScreenshotRegistry::cases()) {
            QVERIFY2(!names.contains(c.name), qPrintable(QStringLiteral("case named twice: ") + c.name));
            QVERIFY2(c.build, qPrintable(QStringLiteral("case without a builder: ") + c.name));
            names.insert(c.name);
        }
        QVERIFY(QDir().mkpath(outputDir()));
    }

    void cleanupTestCase()
    {
        m_db.reset();
        m_clock.reset();
    }

    /// The checks find what the screen review found by eye, where a widget
    /// can tell, and leave alone what is meant.
    void checksFindTheReviewsFaults()
    {
        QVERIFY(S::load(AppLocale(QStringLiteral("en"))));
        QWidget window;
        window.resize(400, 300);
        auto* figure = new ElidedLabel(QStringLiteral("Left 1000645.50 of 2000000.00"), &window);
        FigureMark::mark(figure);
        figure->setGeometry(0, 0, 60, 20);
        auto* count = new QLabel(QStringLiteral("Food (38)"), &window);
        FigureMark::mark(count);
        count->setGeometry(0, 30, 20, 20);
        auto* name = new ElidedLabel(QStringLiteral("A long category name"), &window);
        name->setGeometry(0, 60, 40, 20);
        auto* wide = new QWidget(&window);
        wide->setObjectName(QStringLiteral("tooWide"));
        wide->setGeometry(0, 90, 600, 20);
        auto* page = new QScrollArea(&window);
        page->setGeometry(0, 120, 400, 100);
        page->setWidgetResizable(true);
        auto* content = new QWidget;
        content->setMinimumWidth(700);
        page->setWidget(content);
        auto* chips = new QScrollArea(&window);
        chips->setGeometry(0, 230, 400, 30);
        chips->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* row = new QWidget;
        row->setMinimumWidth(900);
        chips->setWidget(row);
        auto* user = new QLabel(QStringLiteral("\u738b\u5c0f\u660e Visa"), &window);
        user->setGeometry(0, 265, 200, 20);
        // Cut without an elision; beside it what is meant: an amount that
        // shrinks to stay whole, and a text of short lines.
        auto* clipped = new QLabel(QStringLiteral("Share limit with other credit cards"), &window);
        clipped->setGeometry(200, 0, 80, 20);
        auto* shrunk = new AmountLabel(QStringLiteral("1234567.89"), &window);
        shrunk->setGeometry(200, 30, 70, 20);
        auto* lines = new QLabel(QStringLiteral("Line one\nLine two"), &window);
        lines->setGeometry(200, 60, 120, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const QStringList cut = ScreenshotChecks::cutFigures(&window);
        QCOMPARE(cut.size(), 2);
        QVERIFY(cut.first().contains(QStringLiteral("1000645.50")));
        QVERIFY(cut.last().contains(QStringLiteral("Food (38)")));
        QVERIFY(shrunk->showsWholeText());
        const QStringList clips = ScreenshotChecks::clippedLabels(&window);
        QCOMPARE(clips.size(), 2);
        QVERIFY(clips.first().contains(QStringLiteral("Food (38)")));
        QVERIFY(clips.last().contains(QStringLiteral("Share limit")));
        const QStringList widths = ScreenshotChecks::widePages(&window);
        QCOMPARE(widths.size(), 2);
        QVERIFY(widths.first().contains(QStringLiteral("tooWide")));
        QVERIFY(widths.last().contains(QStringLiteral("QScrollArea")));
        // Chinese typed by a user stays; Chinese from the English table does not.
        QVERIFY(ScreenshotChecks::chineseInEnglish(&window).isEmpty());
        QString tableChinese;
        for (qsizetype id = 0; id < TextCatalog::count() && tableChinese.isEmpty(); ++id) {
            const QString english = TextCatalog::english(id);
            if (english.contains(QChar(0x5361)) &&
                TextCatalog::key(id) != QLatin1String("settings_language_zh"))
                tableChinese = english;
        }
        if (!tableChinese.isEmpty()) {
            user->setText(tableChinese + QStringLiteral("(1)"));
            QCOMPARE(ScreenshotChecks::chineseInEnglish(&window).size(), 1);
        }
        // A page the test did not register shows as a stand-in named for its class.
        QVERIFY(ScreenshotChecks::classNameTitles(&window).isEmpty());
        QWidget host;
        host.resize(400, 300);
        QWidget* stand = NamedPages::build(QStringLiteral("NoSuchPage"));
        stand->setParent(&host);
        stand->resize(host.size());
        stand->show();
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCOMPARE(ScreenshotChecks::classNameTitles(&host).size(), 1);
    }

    void render_data()
    {
        QTest::addColumn<int>("caseIndex");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("language");
        const auto& cases = ScreenshotRegistry::cases();
        const Shard shard = shardOfRun();
        QVERIFY2(shard.count > 0, "ZV_SCREENSHOT_SHARD is not <index>/<count>");
        for (int i = 0; i < cases.size(); ++i) {
            if (i % shard.count != shard.index)
                continue;
            for (const QSize& size : kSizes) {
                if (!cases[i].widths.isEmpty() && !cases[i].widths.contains(size.width()))
                    continue;
                for (const QString& lang : kLanguages) {
                    const QString tag = QStringLiteral("%1-%2x%3-%4")
                                            .arg(cases[i].name)
                                            .arg(size.width())
                                            .arg(size.height())
                                            .arg(lang);
                    QTest::newRow(qPrintable(tag)) << i << size << lang;
                }
            }
        }
    }

    void render()
    {
        QFETCH(int, caseIndex);
        QFETCH(QSize, size);
        QFETCH(QString, language);
        const ScreenshotCase& c = ScreenshotRegistry::cases().at(caseIndex);
        std::unique_ptr<QWidget> window;
        showCase(c, ScreenshotContext{size, language}, window);
        if (QTest::currentTestFailed())
            return;
        settleShown(window.get());

        QStringList failures;
        const auto check = [&](const QString& name, const QStringList& findings) {
            const ScreenshotPending::Entry* pending =
                ScreenshotPending::find(c.name, name, size.width(), language);
            if (findings.isEmpty()) {
                if (pending)
                    qWarning().noquote() << "pending entry no longer needed:" << name << "-" << pending->why;
                return;
            }
            const QString text = name + QStringLiteral(": ") + findings.join(QStringLiteral("; "));
            if (pending)
                qWarning().noquote() << "known (" + pending->why + "):" << text;
            else
                failures << text;
        };
        check(QStringLiteral("no glyph"), ScreenshotChecks::missingGlyphs(window.get()));
        check(QStringLiteral("figure cut"), ScreenshotChecks::cutFigures(window.get()));
        check(QStringLiteral("list scrolls sideways"), ScreenshotChecks::sidewaysLists(window.get()));
        check(QStringLiteral("dialog action out of view"), ScreenshotChecks::hiddenActions(window.get()));
        check(QStringLiteral("icon paints nothing"), ScreenshotChecks::emptyIcons(window.get()));
        check(QStringLiteral("wider than the window"), ScreenshotChecks::widePages(window.get()));
        check(QStringLiteral("page titled with a class name"),
              ScreenshotChecks::classNameTitles(window.get()));
        if (language == QLatin1String("en"))
            check(QStringLiteral("Chinese in English"), ScreenshotChecks::chineseInEnglish(window.get()));
        check(QStringLiteral("label cut"), ScreenshotChecks::clippedLabels(window.get()));
        // Every finding is reported, then the case fails once; the picture
        // is still written, so what failed can be looked at.
        const bool failed = !failures.isEmpty();

        const QPixmap shot = window->grab();
        QVERIFY2(!shot.isNull(), "nothing to grab");
        const QString file = QStringLiteral("%1/%2-%3x%4-%5.png")
                                 .arg(outputDir(), c.name)
                                 .arg(size.width())
                                 .arg(size.height())
                                 .arg(language);
        QVERIFY2(shot.save(file), qPrintable(QStringLiteral("cannot write ") + file));
        QVERIFY2(!failed, qPrintable(failures.join(QStringLiteral("\n"))));
    }

    /// Every case, at the desktop size, holds still once it is drawn: in a
    /// second without input it asks for no layout and no paint (a layout
    /// that never settles keeps the UI thread busy for as long as it is
    /// shown).
    void staysIdle_data()
    {
        QTest::addColumn<int>("caseIndex");
        const auto& cases = ScreenshotRegistry::cases();
        const Shard shard = shardOfRun();
        QVERIFY2(shard.count > 0, "ZV_SCREENSHOT_SHARD is not <index>/<count>");
        for (int i = 0; i < cases.size(); ++i) {
            if (i % shard.count != shard.index)
                continue;
            if (!cases[i].widths.isEmpty() && !cases[i].widths.contains(kIdleSize.width()))
                continue;
            QTest::newRow(qPrintable(cases[i].name)) << i;
        }
    }

    void staysIdle()
    {
        QFETCH(int, caseIndex);
        const ScreenshotCase& c = ScreenshotRegistry::cases().at(caseIndex);
        std::unique_ptr<QWidget> window;
        showCase(c, ScreenshotContext{kIdleSize, QStringLiteral("en")}, window);
        if (QTest::currentTestFailed())
            return;
        // Transitions run to their end and what was deferred runs; an
        // endless animation is left running, so it is seen.
        QTest::qWait(30);
        for (QAbstractAnimation* a : window->findChildren<QAbstractAnimation*>()) {
            if (a->state() != QAbstractAnimation::Stopped && a->loopCount() >= 0)
                a->setCurrentTime(a->totalDuration());
        }
        waitForStillLayout(window.get());
        // A page's own first reading waits 300 ms after its first frame.
        QTest::qWait(600);

        WakeCounter counter(window.get());
        QTest::qWait(1000);
        const QString found = QStringLiteral("asked for layouts or paints while nothing changed: ") +
                              counter.wakes().join(QStringLiteral(", "));
        QVERIFY2(counter.wakes().isEmpty(), qPrintable(found));
    }

    /// On a desktop window the pages of lists and forms keep their content
    /// to a readable column in the window's middle instead of stretching a
    /// phone's rows across it; a phone's window they fill.
    void desktopPagesKeepAReadableColumn_data()
    {
        QTest::addColumn<int>("caseIndex");
        QTest::addColumn<int>("width");
        // The case, and the widget that spans its content: a list view's
        // viewport, or a form's content widget.
        const QList<QPair<QString, QString>> pages{
            {QStringLiteral("import_page_file"), QStringLiteral("importContent")},
            {QStringLiteral("search_results"), QStringLiteral("search_result_list")},
            {QStringLiteral("asset_list"), QStringLiteral("AssetTopHeaderWidget")},
            {QStringLiteral("asset_detail_credit"), QStringLiteral("AssetDetailListView")},
            {QStringLiteral("card_list_types"), QStringLiteral("cardList")},
            {QStringLiteral("card_editor_new"), QStringLiteral("cardTypeRow")},
            {QStringLiteral("settings_signed_in"), QStringLiteral("settingsContent")},
            {QStringLiteral("bill_editor_new"), QStringLiteral("submit_bill_body")},
        };
        const Shard shard = shardOfRun();
        for (const auto& [name, content] : pages) {
            const int index = caseIndexNamed(name);
            QVERIFY2(index >= 0, qPrintable(name));
            if (index % shard.count != shard.index)
                continue;
            for (const int width : {1280, 400})
                QTest::newRow(qPrintable(QStringLiteral("%1-%2").arg(name).arg(width))) << index << width;
            m_columnContent.insert(name, content);
        }
    }

    void desktopPagesKeepAReadableColumn()
    {
        if (!QTest::currentDataTag())
            QSKIP("none of these pages is in this part of the cases");
        QFETCH(int, caseIndex);
        QFETCH(int, width);
        const ScreenshotCase& c = ScreenshotRegistry::cases().at(caseIndex);
        std::unique_ptr<QWidget> window;
        showCase(c, ScreenshotContext{QSize(width, width > 1000 ? 800 : 860), QStringLiteral("en")}, window);
        if (QTest::currentTestFailed())
            return;
        settleShown(window.get());

        QWidget* content = window->findChild<QWidget*>(m_columnContent.value(c.name));
        QVERIFY2(content && content->isVisible(), qPrintable(m_columnContent.value(c.name)));
        if (auto* list = qobject_cast<QAbstractScrollArea*>(content))
            content = list->viewport();
        const QRect shown(content->mapTo(window.get(), QPoint(0, 0)), content->size());
        const QString where = QStringLiteral("%1..%2 in %3")
                                  .arg(shown.left())
                                  .arg(shown.right())
                                  .arg(window->width());
        // Within the column and most of it: the rows' own side margins and
        // the scroll bar beside the column are all that may differ.
        const int column = std::min(ReadableColumn::kWidth, width);
        QVERIFY2(shown.width() <= ReadableColumn::kWidth, qPrintable(where));
        QVERIFY2(shown.width() >= column - 2 * 24, qPrintable(where));
        QVERIFY2(std::abs(shown.center().x() - window->width() / 2) <= 8, qPrintable(where));
    }

    /// A page shown while the theme changes looks as it does when it opens in
    /// the new theme: no widget keeps a colour it took when it was made.
    /// Every case, at the desktop size where the case is drawn there, else at
    /// the first size it is drawn at.
    void pagesFollowAThemeChange_data()
    {
        QTest::addColumn<int>("caseIndex");
        QTest::addColumn<QSize>("size");
        const auto& cases = ScreenshotRegistry::cases();
        const Shard shard = shardOfRun();
        QVERIFY2(shard.count > 0, "ZV_SCREENSHOT_SHARD is not <index>/<count>");
        for (int i = 0; i < cases.size(); ++i) {
            if (i % shard.count != shard.index)
                continue;
            QSize size = kIdleSize;
            if (!cases[i].widths.isEmpty() && !cases[i].widths.contains(kIdleSize.width())) {
                const auto drawn = std::find_if(kSizes.cbegin(), kSizes.cend(), [&](const QSize& s) {
                    return cases[i].widths.contains(s.width());
                });
                QVERIFY2(drawn != kSizes.cend(), qPrintable(cases[i].name));
                size = *drawn;
            }
            QTest::newRow(qPrintable(cases[i].name)) << i << size;
        }
    }

    void pagesFollowAThemeChange()
    {
        QFETCH(int, caseIndex);
        QFETCH(QSize, size);
        const ScreenshotCase& c = ScreenshotRegistry::cases().at(caseIndex);
        const ScreenshotContext context{size, QStringLiteral("en")};
        QImage changed;
        {
            std::unique_ptr<QWidget> window;
            showCase(c, context, window);
            if (QTest::currentTestFailed())
                return;
            settleShown(window.get());
            ThemeHelper::applyTheme(AppTheme::build(true));
            settleShown(window.get());
            if (c.afterThemeChange)
                c.afterThemeChange(window.get());
            changed = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        }
        std::unique_ptr<QWidget> window;
        // The next case opens on a light platform again, however this one ends.
        const auto lightAgain = qScopeGuard([] { ThemeHelper::resetPlatformIsDark(); });
        showCase(c, context, window, true);
        if (QTest::currentTestFailed())
            return;
        settleShown(window.get());
        const QImage opened = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ThemeHelper::applyTheme(AppTheme::build(false));
        QCOMPARE(changed.size(), opened.size());
        qsizetype differ = 0;
        // The widgets drawn where pixels differ, so a failure names them.
        QMap<QString, int> where;
        for (int y = 0; y < opened.height(); ++y) {
            const auto* a = reinterpret_cast<const QRgb*>(changed.constScanLine(y));
            const auto* b = reinterpret_cast<const QRgb*>(opened.constScanLine(y));
            for (int x = 0; x < opened.width(); ++x) {
                if (a[x] == b[x])
                    continue;
                ++differ;
                if (x % 4 != 0 || y % 4 != 0)
                    continue;
                const QWidget* at = drawnAt(window.get(), QPoint(x, y));
                where[QStringLiteral("%1#%2").arg(QString::fromLatin1(at->metaObject()->className()),
                                                  at->objectName())] += 1;
            }
        }
        const QString check = QStringLiteral("follows a theme change");
        const ScreenshotPending::Entry* pending =
            ScreenshotPending::find(c.name, check, size.width(), context.language);
        if (differ == 0) {
            if (pending)
                qWarning().noquote() << "pending entry no longer needed:" << check << "-" << pending->why;
            return;
        }
        changed.save(QStringLiteral("%1/%2-theme-changed.png").arg(outputDir(), c.name));
        opened.save(QStringLiteral("%1/%2-theme-opened.png").arg(outputDir(), c.name));
        QStringList widgets;
        for (auto it = where.cbegin(); it != where.cend(); ++it)
            widgets << QStringLiteral("%1 x%2").arg(it.key()).arg(it.value());
        const QString found = QStringLiteral("%1 pixels differ from the page opened in the dark theme, "
                                             "in %2 (both pictures are in %3)")
                                  .arg(differ)
                                  .arg(widgets.join(QStringLiteral(", ")), outputDir());
        if (pending) {
            qWarning().noquote() << "known (" + pending->why + "):" << found;
            return;
        }
        QFAIL(qPrintable(found));
    }

private:
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<TempDatabase> m_db;
    /// The content widget of each column case, by the case's name.
    QHash<QString, QString> m_columnContent;
};

ZV_TEST_MAIN(TestScreenshots)
#include "tst_screenshots.moc"
