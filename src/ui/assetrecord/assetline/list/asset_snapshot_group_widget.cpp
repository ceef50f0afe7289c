/*
 * Lays out the header above the month rows once, in its constructor: two tappable titled cells and
 * a right-aligned bold label share one card. The title and mark of a tappable cell are put
 * together by titledCell, and the mark comes from icon, which redraws itself on a theme change.
 * The sort mark follows the newestFirst given at construction and has no setter here, so showing
 * another order takes a new widget.
 */
#include "ui/assetrecord/assetline/list/asset_snapshot_group_widget.h"

#include "i18n/s.h"
#include "ui/kit/kit_icon.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLabel>

namespace zv {

namespace {

PlainLabel* boldLabel(const QString& text, QWidget* parent)
{
    auto* label = new PlainLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

// The hint colour is baked into the pixmap, so paint runs once now and goes to a
// ThemeChangeWatcher as well; without that the mark would keep the old theme's colour.
QLabel* icon(const QString& asset, QWidget* parent)
{
    auto* label = new QLabel(parent);
    const auto paint = [label, asset] {
        label->setPixmap(KitIcon::assetPixmap(asset, ThemeHelper::currentTheme().hintColor, 16));
    };
    paint();
    new ThemeChangeWatcher(label, paint);
    label->setFixedSize(16, 16);
    return label;
}

TapSurface* titledCell(const QString& title, QLabel* mark, QWidget* parent)
{
    auto* cell = new TapSurface(parent);
    cell->setFill(QColor(Qt::transparent));
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 12, 0, 12);
    row->setSpacing(4);
    row->addWidget(boldLabel(title, cell));
    // The marks are made with no parent, because the cell does not exist yet when they are passed
    // in; from here the cell owns them.
    mark->setParent(cell);
    row->addWidget(mark);
    row->addStretch();
    return cell;
}

} // namespace

AssetSnapshotGroupWidget::AssetSnapshotGroupWidget(bool newestFirst, std::function<void()> onSortTap,
                                                   std::function<void()> onDiffInfoTap, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AssetSnapshotGroupWidget"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new TapSurface(this);
    card->setCorners(CornerRadii::top(12));
    card->setBottomLine(0.5);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(8);
    m_sortIcon = icon(newestFirst ? QStringLiteral("assets/icons/ic_sort_rounded.svg")
                                  : QStringLiteral("assets/icons/ic_sort_up.svg"),
                      nullptr);
    m_sortIcon->setObjectName(newestFirst ? QStringLiteral("sortDown") : QStringLiteral("sortUp"));
    m_sort = titledCell(S::month_full(), m_sortIcon, card);
    m_sort->setObjectName(QStringLiteral("sortCell"));
    m_sort->setOnTap(std::move(onSortTap));
    // The stretch of 1 on all three columns, the side margins of 16 and the spacing of 8 match
    // those in AssetSnapshotItemWidget. Change them in both places, or the titles no longer line
    // up with the values below.
    row->addWidget(m_sort, 1);
    m_diff = titledCell(S::asset_line_diff(), icon(QStringLiteral("assets/icons/ic_info_outline.svg"), nullptr), card);
    m_diff->setObjectName(QStringLiteral("diffInfoCell"));
    m_diff->setOnTap(std::move(onDiffInfoTap));
    row->addWidget(m_diff, 1);
    auto* balance = boldLabel(S::asset_line_balance_of_month(), card);
    balance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(balance, 1);
    outer->addWidget(card);
}

} // namespace zv
