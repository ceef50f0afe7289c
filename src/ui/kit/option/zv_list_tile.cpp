/*
 * Builds the whole row once, in the constructor: the tap surface is configured first, then icon,
 * text block and trailing control go into a horizontal layout. Afterwards only the text styles
 * change, reapplied by a theme watcher to the labels the tile made itself.
 */
#include "ui/kit/option/zv_list_tile.h"

#include "ui/kit/kit_styles.h"
#include "ui/kit/option/zv_switch_widget.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zv {

ZVListTile::ZVListTile(Options options, QWidget* parent) : TapSurface(parent), m_trailing(options.trailing)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    setFill(options.color);
    setCorners(options.shape);
    setAnimatesFill(true);
    setOnTap(std::move(options.onTap));

    const bool hasSubtitle = !options.subtitle.isEmpty();
    const int vertical = verticalInset(m_trailing, hasSubtitle);
    const int side = theme.listRowPaddingH;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(side, vertical, side, vertical);
    row->setSpacing(0);
    if (options.icon) {
        row->addWidget(options.icon, 0, Qt::AlignVCenter);
        row->addSpacing(12);
    }

    auto* block = new QVBoxLayout;
    block->setSpacing(0);
    QWidget* title = options.titleWidget;
    QLabel* ownTitle = nullptr;
    // ownTitle stays null when the caller supplies a title view, which keeps the theme callback
    // below from restyling a widget the tile did not create.
    if (!title) {
        ownTitle = new QLabel(options.title, this);
        ownTitle->setTextFormat(Qt::PlainText);
        ownTitle->setWordWrap(true);
        applyTextStyle(ownTitle, theme.bodyMedium);
        title = ownTitle;
    }
    block->addWidget(title);
    if (hasSubtitle) {
        m_subtitle = new QLabel(options.subtitle, this);
        m_subtitle->setTextFormat(Qt::PlainText);
        m_subtitle->setWordWrap(true);
        applyTextStyle(m_subtitle, theme.bodySmall);
        block->addWidget(m_subtitle);
    }
    // The stretch of 1 hands the text block all the width left over, pushing the trailing control
    // to the end. Adding the block here also makes its widgets children of the tile, including a
    // title view passed in.
    row->addLayout(block, 1);
    if (m_trailing) {
        row->addSpacing(8);
        row->addWidget(m_trailing, 0, Qt::AlignVCenter);
    }
    // The texts were given the colours of the theme they were made in.
    new ThemeChangeWatcher(this, [this, ownTitle] {
        const ThemeData& now = ThemeHelper::currentTheme();
        if (ownTitle)
            applyTextStyle(ownTitle, now.bodyMedium);
        if (m_subtitle)
            applyTextStyle(m_subtitle, now.bodySmall);
    });
}

int ZVListTile::verticalInset(const QWidget* trailing, bool hasSubtitle)
{
    // A switch is taller than a line of text: the tile keeps the row height.
    const bool switchTrailing = qobject_cast<const ZVSwitchWidget*>(trailing) != nullptr;
    // The cast yields null for a null trailing widget, so that case is decided by the subtitle
    // alone.
    return switchTrailing || hasSubtitle ? 8 : 16;
}

} // namespace zv
