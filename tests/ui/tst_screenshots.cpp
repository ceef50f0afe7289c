#include "app/app_startup.h"
#include "core/server_host_config.h"
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "screenshots/screenshot_registry.h"
#include "support/fake_clock.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "ui/asset/asset_icon_widget.h"
#include "ui/kit/abs_zv_button.h"
#include "ui/kit/amount_label.h"
#include "ui/kit/circle_image.h"
#include "ui/kit/circle_image_network_loader.h"
#include "ui/kit/display/network_image_wrapper.h"
#include "ui/kit/chart/pie_chart_widget.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/process_button.h"
#include "ui/kit/zv_dialog_button.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/font_configs.h"
#include "ui/theme/theme_helper.h"

#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollBar>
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

/// Characters of the visible texts that no installed font can draw. Symbols
/// (emoji) and invisible marks are left out: the test machine has no colour
/// emoji font.
QStringList missingGlyphs(const QWidget* root)
{
    QStringList out;
    auto check = [&out](const QWidget* w, const QString& text) {
        if (!w->isVisible() || text.isEmpty())
            return;
        const QFontMetrics fm(w->font());
        for (const uint c : text.toUcs4()) {
            const auto category = QChar::category(char32_t(c));
            if (QChar::isSpace(char32_t(c)) || category == QChar::Symbol_Other ||
                category == QChar::Mark_NonSpacing || category == QChar::Other_Format ||
                category == QChar::Mark_Enclosing)
                continue;
            if (!fm.inFontUcs4(c))
                out << QStringLiteral("%1 in \"%2\" (%3)")
                           .arg(QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1), text,
                                w->metaObject()->className());
        }
    };
    for (const QLabel* l : root->findChildren<QLabel*>())
        check(l, l->text());
    for (const QAbstractButton* b : root->findChildren<QAbstractButton*>())
        check(b, b->text());
    return out;
}

/// Single-line labels whose text is wider than the label: cut off on screen.
QStringList clippedLabels(const QWidget* root)
{
    QStringList out;
    for (const QLabel* l : root->findChildren<QLabel*>()) {
        if (!l->isVisible() || l->wordWrap() || l->text().isEmpty() || l->textFormat() == Qt::RichText ||
            l->property("elides").toBool())
            continue;
        const QMargins m = l->contentsMargins();
        const int need = l->fontMetrics().horizontalAdvance(l->text()) + m.left() + m.right();
        if (need > l->width() + 1)
            out << QStringLiteral("\"%1\" needs %2, has %3").arg(l->text()).arg(need).arg(l->width());
    }
    return out;
}

/// Lists and tables that scroll sideways: their rows do not take the view's
/// width, and whatever sits at the right (amounts, mostly) is hidden.
QStringList sidewaysLists(const QWidget* root)
{
    QStringList out;
    for (const QAbstractItemView* v : root->findChildren<QAbstractItemView*>()) {
        if (v->isVisible() && v->horizontalScrollBar()->isVisible())
            out << QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(v->metaObject()->className()), v->objectName());
    }
    return out;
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

/// The part of `w` that its ancestors up to `root` leave in view, in root's
/// coordinates.
QRect shownPart(const QWidget* w, const QWidget* root)
{
    QRect shown(w->mapTo(root, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        shown &= QRect(p->mapTo(root, QPoint(0, 0)), p->size());
        if (p == root)
            break;
    }
    return shown;
}

/// Action buttons of an open dialog or bottom panel that are not wholly in
/// view: below the fold of a scrolled body, or past the window's edge.
QStringList hiddenActions(const QWidget* root)
{
    QStringList out;
    for (const ModalOverlay* overlay : root->findChildren<ModalOverlay*>()) {
        if (!overlay->isVisible() || overlay->isClosed())
            continue;
        for (const QAbstractButton* b : overlay->findChildren<QAbstractButton*>()) {
            if (!b->isVisible() || b->size().isEmpty())
                continue;
            if (!qobject_cast<const ZVDialogButton*>(b) && !qobject_cast<const ProcessButton*>(b) &&
                !qobject_cast<const AbsZVButton*>(b))
                continue;
            const QRect whole(b->mapTo(root, QPoint(0, 0)), b->size());
            if (shownPart(b, root) != whole)
                out << QStringLiteral("\"%1\" (%2) at %3,%4 %5x%6")
                           .arg(b->text(), QString::fromLatin1(b->metaObject()->className()))
                           .arg(whole.x())
                           .arg(whole.y())
                           .arg(whole.width())
                           .arg(whole.height());
        }
    }
    return out;
}

/// Whether a widget, drawn alone on a clear image, shows nothing in its
/// middle but one flat colour: no image, letter or glyph, only empty space
/// or a plain tinted shape.
bool paintsNothing(const QWidget* w)
{
    QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const_cast<QWidget*>(w)->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // The middle half in each direction: where a glyph, letter or picture
    // sits, and clear of the soft edge of a circle.
    const QRect middle(w->width() / 4, w->height() / 4, std::max(1, w->width() / 2),
                       std::max(1, w->height() / 2));
    QSet<QRgb> colours;
    for (int y = middle.top(); y <= middle.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = middle.left(); x <= middle.right(); ++x) {
            colours.insert(line[x] & 0xF0F0F0F0);
            if (colours.size() > 1)
                return false;
        }
    }
    return true;
}

/// Icon widgets that leave a hole: no image, no letter, no glyph.
QStringList emptyIcons(const QWidget* root)
{
    QStringList out;
    QList<const QWidget*> icons;
    for (const CircleImage* w : root->findChildren<CircleImage*>())
        icons << w;
    for (const NetworkImageWrapper* w : root->findChildren<NetworkImageWrapper*>())
        icons << w;
    for (const AssetIconWidget* w : root->findChildren<AssetIconWidget*>())
        icons << w;
    for (const QWidget* w : icons) {
        if (w->isVisible() && !shownPart(w, root).isEmpty() && paintsNothing(w))
            out << QStringLiteral("%1 \"%2\" at %3,%4")
                       .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
                       .arg(w->mapTo(root, QPoint(0, 0)).x())
                       .arg(w->mapTo(root, QPoint(0, 0)).y());
    }
    return out;
}

/// Amounts drawn less than whole: an amount label that cannot show its text,
/// an eliding label whose cut text holds an amount, or a pie label that lost
/// its share or amount.
QStringList cutAmounts(const QWidget* root)
{
    static const QRegularExpression amount(QStringLiteral("\\d[\\d,]*\\.\\d{2}"));
    QStringList out;
    for (const AmountLabel* l : root->findChildren<AmountLabel*>()) {
        if (l->isVisible() && !l->showsWholeText())
            out << QStringLiteral("\"%1\" in %2 px").arg(l->text()).arg(l->width());
    }
    for (const ElidedLabel* l : root->findChildren<ElidedLabel*>()) {
        if (l->isVisible() && l->shownText() != l->text() && amount.match(l->text()).hasMatch())
            out << QStringLiteral("\"%1\" shown as \"%2\"").arg(l->text(), l->shownText());
    }
    for (const PieChartWidget* pie : root->findChildren<PieChartWidget*>()) {
        if (!pie->isVisible())
            continue;
        for (const auto& placed : pie->labelPlacements()) {
            const PieSlice& slice = pie->slices().at(placed.section);
            if (!placed.shownText.endsWith(slice.labelKeep))
                out << QStringLiteral("pie label \"%1\" shown as \"%2\"").arg(slice.label, placed.shownText);
        }
    }
    return out;
}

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
/// builds nothing, cannot be shown at the size, or shows a text with a
/// character no font can draw, an amount that is not shown whole, a list
/// that scrolls sideways, a dialog action out of view or an icon that paints
/// nothing; other cut-off labels are reported as warnings.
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
        QVERIFY(S::load(AppLocale(language)));
        ThemeHelper::applyTheme(AppTheme::build(false));

        const ScreenshotContext context{size, language};
        // No control looks hovered: the pointer rests outside every window.
        QCursor::setPos(QPoint(-1000, -1000));
        std::unique_ptr<QWidget> window = c.build(context);
        QVERIFY2(window, "the case built nothing");
        window->resize(size);
        window->show();
        QVERIFY2(QTest::qWaitForWindowExposed(window.get()), "the case could not be shown");
        QCOMPARE(window->size(), size);
        if (c.afterShown)
            c.afterShown(window.get(), context);
        if (QTest::currentTestFailed())
            return;
        // Let deferred layouts, deletions and first paints run, then wait
        // for the window to hold still: a sheet that grows to rows built
        // after it showed starts a new slide, which is settled in turn.
        QTest::qWait(30);
        settleAnimations(window.get());
        waitForStillLayout(window.get());

        const QStringList missing = missingGlyphs(window.get());
        QVERIFY2(missing.isEmpty(),
                 qPrintable(QStringLiteral("no glyph for: ") + missing.join(QStringLiteral("; "))));
        const QStringList cut = cutAmounts(window.get());
        QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("amount cut: ") + cut.join(QStringLiteral("; "))));
        const QStringList sideways = sidewaysLists(window.get());
        QVERIFY2(sideways.isEmpty(),
                 qPrintable(QStringLiteral("list scrolls sideways: ") + sideways.join(QStringLiteral("; "))));
        const QStringList hidden = hiddenActions(window.get());
        QVERIFY2(hidden.isEmpty(), qPrintable(QStringLiteral("dialog action out of view: ") +
                                              hidden.join(QStringLiteral("; "))));
        const QStringList holes = emptyIcons(window.get());
        QVERIFY2(holes.isEmpty(),
                 qPrintable(QStringLiteral("icon paints nothing: ") + holes.join(QStringLiteral("; "))));
        for (const QString& clip : clippedLabels(window.get()))
            qWarning().noquote() << "cut off:" << clip;

        const QPixmap shot = window->grab();
        QVERIFY2(!shot.isNull(), "nothing to grab");
        const QString file = QStringLiteral("%1/%2-%3x%4-%5.png")
                                 .arg(outputDir(), c.name)
                                 .arg(size.width())
                                 .arg(size.height())
                                 .arg(language);
        QVERIFY2(shot.save(file), qPrintable(QStringLiteral("cannot write ") + file));
    }

private:
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<TempDatabase> m_db;
};

ZV_TEST_MAIN(TestScreenshots)
#include "tst_screenshots.moc"
