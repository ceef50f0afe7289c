/*
 * Shows the debt ratio levels as a column of coloured boxes, each with a title, a range and a
 * hint. show opens the sheet and wraps the column in a scroll area, so the constructor only lays
 * out the boxes and need not care about the height available. The boxes follow the order of
 * DebtRatio::getLevels() and are also kept in m_boxes.
 */
#include "ui/assetrecord/balancesheet/debtratio/debt_ratio_sheet.h"

#include "model/debt_ratio.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/rounded_card.h"
#include "ui/kit/show_sheet.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zv {

namespace {

/// Text on a level box: the five colours are all light (white on the pale
/// green or orange had too little contrast), so near-black reads on each,
/// in both themes.
const QColor kTextOnLevel(0x21, 0x21, 0x21);

} // namespace

DebtRatioSheet::DebtRatioSheet(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DebtRatioSheet"));
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    for (const DebtRatio& level : DebtRatio::getLevels()) {
        const QColor color = QColor::fromRgba(level.color);
        // The colour is captured by value because the card keeps the callback beyond this pass of
        // the loop.
        auto* box = new RoundedCard(
            CornerRadii::all(12), [color] { return color; }, this);
        box->setObjectName(QStringLiteral("debtLevel%1").arg(int(level.level)));
        auto* inner = new QWidget(box);
        auto* lines = new QVBoxLayout(inner);
        lines->setContentsMargins(16, 12, 16, 12);
        lines->setSpacing(6);
        auto* top = new QHBoxLayout;
        auto* title = new PlainLabel(level.title, inner);
        title->setObjectName(QStringLiteral("levelTitle"));
        applyTextStyle(title, TextStyle{kTextOnLevel, 16, QFont::Bold});
        auto* range = new PlainLabel(level.rangeLabel, inner);
        range->setObjectName(QStringLiteral("levelRange"));
        applyTextStyle(range, TextStyle{kTextOnLevel, 16, QFont::Bold});
        // The stretch gives the title the spare width and pushes the range to the right edge.
        top->addWidget(title, 1);
        top->addWidget(range);
        lines->addLayout(top);
        auto* hint = new PlainLabel(level.hint, inner);
        hint->setObjectName(QStringLiteral("levelHint"));
        hint->setWordWrap(true);
        applyTextStyle(hint, TextStyle{kTextOnLevel, theme.bodySmall.size, QFont::Normal});
        lines->addWidget(hint);
        box->setContent(inner);
        column->addWidget(box);
        m_boxes << box;
    }
}

ModalOverlay* DebtRatioSheet::show(QWidget* context)
{
    return openSheet(context, [](QWidget*) -> QWidget* {
        auto* scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("debtRatioSheetScroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        // The column follows the width of the viewport, so long hints wrap instead of needing a
        // horizontal bar.
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* sheet = new DebtRatioSheet;
        scroll->setWidget(sheet);
        // The constructor has built the boxes by now, so the size hint is complete: a hint of 500
        // gives a minimum of 500, one of 900 a minimum of 640, with scrolling for what does not
        // fit.
        scroll->setMinimumHeight(std::min(sheet->sizeHint().height(), 640));
        scroll->viewport()->setAutoFillBackground(false);
        return scroll;
    });
}

} // namespace zv
