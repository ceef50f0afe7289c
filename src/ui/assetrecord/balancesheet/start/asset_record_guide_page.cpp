/*
 * Builds one guide page, chosen by its kind, as a column of picture and wrapped texts inside a
 * scroll area. The texts are fixed in the constructor; afterwards only the gap above the picture
 * changes. That gap is fitted again on each resize of the page or of the viewport, and it gives
 * way before the page has to scroll. The balance-sheet page also has a link that opens a longer
 * explanation in a sheet.
 */
#include "ui/assetrecord/balancesheet/start/asset_record_guide_page.h"

#include "i18n/s.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/display/scroll_edge_fade.h"
#include "ui/kit/display/svg_picture.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/tips/simple_tips_sheet.h"
#include "ui/theme/theme_helper.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

namespace zv {

namespace {

constexpr int kGuidePictureHeight = 150;
constexpr int kGuideTopGap = 96 - 12;

// Word wrap makes the label's height depend on its width, which is why fitTopGap() has to ask the
// layout for a height at a given width.
QLabel* guideText(const QString& s, const TextStyle& style, QWidget* parent)
{
    auto* label = new PlainLabel(s, parent);
    label->setWordWrap(true);
    applyTextStyle(label, style);
    return label;
}

} // namespace

// Static, so the init page can show the welcome picture without building a guide page.
QString AssetRecordGuidePage::pictureOf(Kind kind)
{
    switch (kind) {
    case Kind::Welcome:
        return QStringLiteral("assets/icons/asset_record_guide_start.svg");
    case Kind::BalanceSheet:
        return QStringLiteral("assets/icons/asset_record_guide_balance_sheet.svg");
    // Leaves the switch for the return below it, so the function also has a result for a value
    // outside the enum.
    case Kind::AssetLine:
        break;
    }
    return QStringLiteral("assets/icons/asset_record_guide_asset_line.svg");
}

AssetRecordGuidePage::AssetRecordGuidePage(Kind kind, QWidget* parent) : QWidget(parent), m_kind(kind)
{
    // The number is the enum's position, so the balance-sheet page is "AssetRecordGuidePage1".
    // Reordering the kinds renames the pages.
    setObjectName(QStringLiteral("AssetRecordGuidePage%1").arg(int(kind)));
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The body follows the viewport's width, which lets the texts wrap; with the horizontal bar
    // off, nothing wider could be reached by scrolling.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    applyThinScrollBar(scroll->verticalScrollBar());
    scroll->viewport()->setAutoFillBackground(false);
    // A longer guide (English on a phone) fades where it goes on, above the footer.
    new ScrollEdgeFade(
        scroll, [] { return ThemeHelper::currentTheme().scaffoldBackground; }, Qt::Vertical);
    outer->addWidget(scroll);

    // Made without a parent, since setWidget() below hands it to the scroll area, which then owns
    // it.
    auto* body = new QWidget;
    body->setAutoFillBackground(false);
    // On a wide window the lines stay a readable length, centred.
    body->setMaximumWidth(ReadableColumn::kWidth);
    scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(32, 0, 32, 24);
    column->setSpacing(12);
    // This stretch and the one at the end share any spare height, so a short page stands centred
    // in a tall window.
    column->addStretch(1);
    // Kept as a member because fitTopGap() resizes it in place; the layout owns it once it is
    // added.
    m_topGap = new QSpacerItem(0, kGuideTopGap, QSizePolicy::Minimum, QSizePolicy::Fixed);
    column->addItem(m_topGap);
    auto* picture = new QLabel(body);
    picture->setObjectName(QStringLiteral("guidePicture"));
    const QString path = pictureOf(kind);
    // 150 * 8 / 5 gives a width of 240. The multiplication comes first, so the integer division
    // loses nothing.
    const QSize size(kGuidePictureHeight * 8 / 5, kGuidePictureHeight);
    picture->setPixmap(SvgPicture::render(path, size, devicePixelRatioF()));
    picture->setFixedHeight(kGuidePictureHeight);
    picture->setAlignment(Qt::AlignCenter);
    column->addWidget(picture);
    // Together with the column's spacing of 12 this makes 24 between the picture and the title.
    column->addSpacing(24 - 12);

    const TextStyle titleStyle{theme.bodyLarge.color, 24, QFont::Bold};
    const TextStyle body1 = theme.bodyLarge;
    const TextStyle bold{theme.bodyLarge.color, theme.bodyLarge.size, QFont::Bold};
    const TextStyle hint{theme.hintColor, theme.bodyMedium.size, QFont::Normal};
    switch (kind) {
    case Kind::Welcome:
        column->addWidget(guideText(S::asset_record_welcome(), titleStyle, body));
        column->addWidget(guideText(S::asset_record_guide_1(), body1, body));
        break;
    case Kind::BalanceSheet: {
        column->addWidget(guideText(S::balance_sheet_title_guide(), titleStyle, body));
        column->addWidget(guideText(S::balance_sheet_wiki(), body1, body));
        const QList<QPair<QString, QString>> pairs{
            {S::balance_sheet_asset(), S::balance_sheet_asset_hint()},
            {S::balance_sheet_liability(), S::balance_sheet_liability_hint()},
            {S::balance_sheet_simplify(), S::balance_sheet_simplify_hint()},
        };
        // Head and line sit in a widget of their own with a spacing of 2, so they read as one item
        // while the items stay 12 apart.
        for (const auto& [head, line] : pairs) {
            auto* pair = new QWidget(body);
            auto* l = new QVBoxLayout(pair);
            l->setContentsMargins(0, 0, 0, 0);
            l->setSpacing(2);
            l->addWidget(guideText(head, bold, pair));
            l->addWidget(guideText(line, hint, pair));
            column->addWidget(pair);
        }
        auto* link = new TapSurface(body);
        link->setObjectName(QStringLiteral("balanceSheetDemo"));
        // A link in the text, not a card: the page's ground shows through.
        link->setFill(QColor(Qt::transparent));
        auto* linkRow = new QHBoxLayout(link);
        linkRow->setContentsMargins(0, 12, 0, 0);
        linkRow->addWidget(guideText(S::balance_sheet_demo(),
                                     TextStyle{theme.scheme.secondary, theme.bodyLarge.size, QFont::Bold},
                                     link));
        linkRow->addStretch(1);
        link->setOnTap([this] { showDemo(); });
        // Set in this case only, so demoLink() is null for the other kinds.
        m_demo = link;
        column->addWidget(link);
        break;
    }
    case Kind::AssetLine:
        column->addWidget(guideText(S::asset_line(), titleStyle, body));
        column->addWidget(guideText(S::asset_line_wiki_1(), body1, body));
        column->addWidget(guideText(S::asset_line_wiki_2(), body1, body));
        break;
    }
    column->addStretch(1);
    scroll->setWidget(body);
    m_scroll = scroll;
    m_body = body;
    // The viewport takes its size after the page's own resize: the gap is
    // fitted again once it has it.
    scroll->viewport()->installEventFilter(this);
}

// Reads the spacer's own height as last set by fitTopGap(), not a measured position on screen. The
// stretch above the spacer is not counted.
int AssetRecordGuidePage::topGap() const
{
    return m_topGap->sizeHint().height();
}

void AssetRecordGuidePage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitTopGap();
}

// The check on the watched object keeps other widgets' resizes out, and the base class result lets
// the viewport handle the event as usual.
bool AssetRecordGuidePage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && m_scroll && watched == m_scroll->viewport())
        fitTopGap();
    return QWidget::eventFilter(watched, event);
}

// Shortens the gap by just the height that is lacking. With the full gap of 84, a page needing 530
// in a viewport of 500 is 30 over and gets 54; one needing 600 is 100 over, gets 0 and scrolls for
// the rest.
void AssetRecordGuidePage::fitTopGap()
{
    QLayout* column = m_body->layout();
    // The full gap is restored before measuring. Starting from a gap already shortened, the page
    // would seem to fit and the gap would not grow back in a taller window.
    m_topGap->changeSize(0, kGuideTopGap, QSizePolicy::Minimum, QSizePolicy::Fixed);
    // A spacer does not tell its layout about a new size; without this the heights below could
    // come from the cached old one.
    column->invalidate();
    // The body stops growing at its maximum width, so on a wide window the texts wrap at that
    // width and not at the viewport's.
    const int width = std::min(m_scroll->viewport()->width(), m_body->maximumWidth());
    const int needed = column->hasHeightForWidth() ? column->totalHeightForWidth(width)
                                                   : column->totalSizeHint().height();
    const int over = needed - m_scroll->viewport()->height();
    if (over > 0) {
        m_topGap->changeSize(0, std::max(0, kGuideTopGap - over), QSizePolicy::Minimum, QSizePolicy::Fixed);
        column->invalidate();
    }
}

// The builder captures nothing from the page; the title and text are looked up when the sheet is
// built.
void AssetRecordGuidePage::showDemo()
{
    openSheet(this, [](QWidget*) -> QWidget* {
        return new SimpleTipsSheet(S::balance_sheet_title_guide(), S::balance_sheet_wiki_origin());
    });
}

} // namespace zv
