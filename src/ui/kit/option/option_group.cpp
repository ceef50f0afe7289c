/*
 * Builds a group's heading once, in the constructor: an outer layout holds a TapSurface card, and
 * a row in that card holds the title view and, when one is built, the trailing view. The title
 * constructor delegates to the Options one, so both take the same path. The card is given no tap
 * action.
 */
#include "ui/kit/option/option_group.h"

#include "ui/kit/display/exclude_semantics.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zv {

OptionGroup::OptionGroup(const QString& title, QWidget* parent) : OptionGroup(Options{title, {}, {}}, parent)
{
}

OptionGroup::OptionGroup(Options options, QWidget* parent) : QWidget(parent)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    excludeSemantics(this);
    auto* outer = new QVBoxLayout(this);
    // The gap is the outer layout's margin, so it stays outside the painted card.
    outer->setContentsMargins(0, 12, 0, 0);
    outer->setSpacing(0);

    auto* card = new TapSurface(this);
    card->setObjectName(QStringLiteral("optionGroupCard"));
    const CardDecoration bg = buildCardBg(CardBgOptions{.onlyTop = true});
    card->setCorners(bg.corners);
    card->setFill(bg.color);
    outer->addWidget(card);

    auto* row = new QHBoxLayout(card);
    const int side = theme.listRowPaddingH;
    row->setContentsMargins(side, 8, side, 8);
    if (options.titleBuilder) {
        m_titleView = options.titleBuilder(card);
    } else {
        auto* label = new QLabel(options.title, card);
        label->setTextFormat(Qt::PlainText);
        TextStyle style = theme.bodyMedium;
        style.weight = QFont::Bold;
        applyTextStyle(label, style);
        m_titleView = label;
    }
    row->addWidget(m_titleView, 1);
    if (options.trailingBuilder) {
        m_trailingView = options.trailingBuilder(card);
        // A trailing builder may return null; the row then gets no second slot and trailingView()
        // stays null.
        if (m_trailingView)
            row->addWidget(m_trailingView, 0, Qt::AlignVCenter);
    }
}

} // namespace zv
