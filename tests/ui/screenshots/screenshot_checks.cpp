#include "screenshots/screenshot_checks.h"

#include "i18n/text_catalog.h"
#include "ui/asset/asset_icon_widget.h"
#include "ui/kit/abs_zv_button.h"
#include "ui/kit/amount_label.h"
#include "ui/kit/chart/pie_chart_widget.h"
#include "ui/kit/circle_image.h"
#include "ui/kit/display/network_image_wrapper.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/figure_mark.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/process_button.h"
#include "ui/kit/zv_dialog_button.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTabBar>

#include <algorithm>

namespace zv::test {

namespace {

bool inCjkBlock(char32_t c)
{
    return (c >= 0x3000 && c <= 0x303F) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

bool holdsCjk(QStringView text)
{
    for (const char32_t c : text.toUcs4())
        if (inCjkBlock(c))
            return true;
    return false;
}

/// The runs of Chinese characters of a text ("信用卡(1)" has one, "信用卡").
QStringList cjkRuns(const QString& text)
{
    QStringList runs;
    QString run;
    for (const char32_t c : text.toUcs4()) {
        if (inCjkBlock(c)) {
            run += QString::fromUcs4(&c, 1);
        } else if (!run.isEmpty()) {
            runs << run;
            run.clear();
        }
    }
    if (!run.isEmpty())
        runs << run;
    return runs;
}

/// The runs of Chinese characters in the English texts of the text table:
/// shown in an English window, they put Chinese there that no user typed. A
/// language's own name ("中文（简体）" in the language list) is meant so.
const QSet<QString>& chineseEnglishRuns()
{
    static const QSet<QString> runs = [] {
        static const QSet<QString> ownNames{QStringLiteral("settings_language_zh")};
        QSet<QString> out;
        for (qsizetype id = 0; id < TextCatalog::count(); ++id) {
            const QString text = TextCatalog::english(id);
            if (holdsCjk(text) && !ownNames.contains(TextCatalog::key(id).toString())) {
                for (const QString& run : cjkRuns(text))
                    out.insert(run);
            }
        }
        return out;
    }();
    return runs;
}

/// The texts a user reads on a widget: labels, buttons, fields and their
/// hints, tabs and the current choice of a drop-down.
QStringList shownTexts(const QWidget* w)
{
    if (const auto* l = qobject_cast<const QLabel*>(w))
        return {l->text()};
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        return {b->text()};
    if (const auto* e = qobject_cast<const QLineEdit*>(w))
        return {e->text(), e->text().isEmpty() ? e->placeholderText() : QString()};
    if (const auto* c = qobject_cast<const QComboBox*>(w))
        return {c->currentText()};
    if (const auto* t = qobject_cast<const QTabBar*>(w)) {
        QStringList out;
        for (int i = 0; i < t->count(); ++i)
            out << t->tabText(i);
        return out;
    }
    return {};
}

/// Whether a widget draws a picture, letter or glyph in its middle: drawn
/// alone on a clear image, more than one flat colour.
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

QString describe(const QWidget* w)
{
    const QString name = w->objectName();
    return QString::fromLatin1(w->metaObject()->className()) +
           (name.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(name));
}

/// The widget of a page's content whose least width reaches furthest past
/// the view's width (the innermost of equals), named so a finding says what
/// to mend (", widest: ..." or nothing).
QString widestInside(const QWidget* content, int viewWidth)
{
    const QWidget* widest = nullptr;
    int widestNeed = viewWidth + 1;
    for (const QWidget* w : content->findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        // As a layout reads it: a widget that may not shrink needs its size hint.
        const bool shrinks = w->sizePolicy().horizontalPolicy() & QSizePolicy::ShrinkFlag;
        const int least =
            std::max(w->minimumWidth(), shrinks ? w->minimumSizeHint().width() : w->sizeHint().width());
        const int need = w->mapTo(content, QPoint(0, 0)).x() + least;
        if (need > viewWidth + 1 && need >= widestNeed) {
            widest = w;
            widestNeed = need;
        }
    }
    return widest ? QStringLiteral(", widest: %1 needs to %2").arg(describe(widest)).arg(widestNeed) : QString();
}

/// Whether `w` lies inside the view of a scrolling area below `root`: what
/// it shows past that area's edge is the area's business, not the window's.
bool insideScrolledView(const QWidget* w, const QWidget* root)
{
    for (const QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget()) {
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget()))
            if (p == area->viewport())
                return true;
    }
    return false;
}

} // namespace

QRect ScreenshotChecks::shownPart(const QWidget* w, const QWidget* root)
{
    QRect shown(w->mapTo(root, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        shown &= QRect(p->mapTo(root, QPoint(0, 0)), p->size());
        if (p == root)
            break;
    }
    return shown;
}

QStringList ScreenshotChecks::missingGlyphs(const QWidget* root)
{
    QStringList out;
    auto check = [&out](const QWidget* w, const QString& text) {
        if (!w->isVisible() || text.isEmpty())
            return;
        const QFontMetrics fm(w->font());
        for (const uint c : text.toUcs4()) {
            const auto category = QChar::category(char32_t(c));
            // Symbols (emoji) and invisible marks are left out: the test
            // machine has no colour emoji font.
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

QStringList ScreenshotChecks::clippedLabels(const QWidget* root)
{
    QStringList out;
    for (const QLabel* l : root->findChildren<QLabel*>()) {
        // An amount label shrinks its font instead (held whole by
        // cutFigures); an eliding label shows its "…" on purpose.
        if (!l->isVisible() || l->wordWrap() || l->text().isEmpty() || l->textFormat() == Qt::RichText ||
            l->property("elides").toBool() || qobject_cast<const AmountLabel*>(l))
            continue;
        if (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()))
            continue;
        const QMargins m = l->contentsMargins();
        // A text with line breaks is drawn a line at a time.
        for (const QString& line : l->text().split(QLatin1Char('\n'))) {
            const int need = l->fontMetrics().horizontalAdvance(line) + m.left() + m.right();
            if (need > l->width() + 1) {
                // Named with its owner, so a finding says where to mend.
                const QWidget* owner = l->parentWidget();
                out << QStringLiteral("\"%1\" needs %2, has %3 (%4 in %5)")
                           .arg(line)
                           .arg(need)
                           .arg(l->width())
                           .arg(describe(l), owner ? describe(owner) : QStringLiteral("no parent"));
                break;
            }
        }
    }
    return out;
}

QStringList ScreenshotChecks::sidewaysLists(const QWidget* root)
{
    QStringList out;
    for (const QAbstractItemView* v : root->findChildren<QAbstractItemView*>()) {
        if (v->isVisible() && v->horizontalScrollBar()->isVisible())
            out << describe(v);
    }
    return out;
}

QStringList ScreenshotChecks::hiddenActions(const QWidget* root)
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

QStringList ScreenshotChecks::emptyIcons(const QWidget* root)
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
            out << QStringLiteral("%1 at %2,%3")
                       .arg(describe(w))
                       .arg(w->mapTo(root, QPoint(0, 0)).x())
                       .arg(w->mapTo(root, QPoint(0, 0)).y());
    }
    return out;
}

QStringList ScreenshotChecks::cutFigures(const QWidget* root)
{
    static const QRegularExpression amount(QStringLiteral("\\d[\\d,]*\\.\\d{2}"));
    QStringList out;
    for (const QLabel* l : root->findChildren<QLabel*>()) {
        if (!l->isVisible() || l->text().isEmpty())
            continue;
        if (const auto* a = qobject_cast<const AmountLabel*>(l)) {
            if (!a->showsWholeText())
                out << QStringLiteral("amount \"%1\" in %2 px").arg(a->text()).arg(a->width());
            continue;
        }
        const auto* e = qobject_cast<const ElidedLabel*>(l);
        if (e && e->shownText() != e->text() &&
            (FigureMark::isMarked(e) || amount.match(e->text()).hasMatch())) {
            out << QStringLiteral("\"%1\" shown as \"%2\"").arg(e->text(), e->shownText());
            continue;
        }
        if (e || !FigureMark::isMarked(l) || l->textFormat() == Qt::RichText)
            continue;
        // A plain label marked as a figure: no line of its text may run
        // past its width.
        const QMargins m = l->contentsMargins();
        const int room = l->width() - m.left() - m.right();
        const QStringList lines = l->wordWrap() ? QStringList() : l->text().split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            const int need = l->fontMetrics().horizontalAdvance(line);
            if (need > room + 1) {
                out << QStringLiteral("\"%1\" needs %2, has %3").arg(line).arg(need).arg(room);
                break;
            }
        }
        if (l->wordWrap()) {
            const int need = l->heightForWidth(l->width());
            if (need > l->height() + 1)
                out << QStringLiteral("\"%1\" needs %2 px high, has %3")
                           .arg(l->text())
                           .arg(need)
                           .arg(l->height());
        }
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

QStringList ScreenshotChecks::widePages(const QWidget* root)
{
    QStringList out;
    const int right = root->width();
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->isWindow() || w->size().isEmpty() || insideScrolledView(w, root))
            continue;
        const QRect at(w->mapTo(root, QPoint(0, 0)), w->size());
        // Only the outermost widget that runs past the edge is named.
        const QWidget* parent = w->parentWidget();
        const bool parentRunsOver =
            parent && parent != root && parent->mapTo(root, QPoint(parent->width(), 0)).x() > right + 1;
        if (at.right() + 1 > right + 1 && at.left() < right && !parentRunsOver)
            out << QStringLiteral("%1 ends at %2 in a window %3 wide")
                       .arg(describe(w))
                       .arg(at.right() + 1)
                       .arg(right);
    }
    for (const QScrollArea* area : root->findChildren<QScrollArea*>()) {
        const QWidget* content = area->widget();
        if (!area->isVisible() || !content || area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
            continue;
        // A page that scrolls up and down is made for the window's width.
        if (content->width() > area->viewport()->width() + 1)
            out << QStringLiteral("%1 holds content %2 wide in a view %3 wide%4")
                       .arg(describe(area))
                       .arg(content->width())
                       .arg(area->viewport()->width())
                       .arg(widestInside(content, area->viewport()->width()));
    }
    return out;
}

QStringList ScreenshotChecks::chineseInEnglish(const QWidget* root)
{
    QStringList out;
    const QSet<QString>& table = chineseEnglishRuns();
    if (table.isEmpty())
        return out;
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisible() || shownPart(w, root).isEmpty())
            continue;
        for (const QString& text : shownTexts(w)) {
            // A whole run of Chinese that the English table holds: a name
            // that merely contains the same characters ("招商银行信用卡") is
            // the user's, not the table's.
            const QStringList runs = cjkRuns(text);
            if (std::any_of(runs.begin(), runs.end(), [&table](const QString& run) { return table.contains(run); }))
                out << QStringLiteral("\"%1\" in %2").arg(text, describe(w));
        }
    }
    return out;
}

QStringList ScreenshotChecks::classNameTitles(const QWidget* root)
{
    QStringList out;
    QSet<QString> classNames;
    for (const QObject* o : root->findChildren<QObject*>()) {
        for (const QMetaObject* m = o->metaObject(); m; m = m->superClass()) {
            const QString name = QString::fromLatin1(m->className());
            classNames.insert(name.mid(name.lastIndexOf(QLatin1Char(':')) + 1));
        }
    }
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisible() || shownPart(w, root).isEmpty())
            continue;
        if (w->inherits("zv::UnavailablePage")) {
            out << QStringLiteral(
                       "a stand-in page for \"%1\": the test does not build the page the application shows")
                       .arg(w->objectName());
            continue;
        }
        const auto* title = qobject_cast<const QLabel*>(w);
        if (title && title->objectName() == QLatin1String("appBarTitle") &&
            classNames.contains(title->text()))
            out << QStringLiteral("a page titled \"%1\", a class name").arg(title->text());
    }
    return out;
}

} // namespace zv::test
