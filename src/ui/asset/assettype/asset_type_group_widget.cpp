/*
 * Draws one group of types as a rounded card with its name above a grid of tappable tiles. The
 * constructor builds the cells once; later only their height and fill are set again. Each resize
 * runs fitCells, which takes one height from cellHeight for all cells, and that in turn starts
 * from the square side given by the current width. The card's background is painted by this
 * widget, underneath its children.
 */
#include "ui/asset/assettype/asset_type_group_widget.h"

#include "ui/asset/asset_icon_widget.h"
#include "ui/asset/assettype/asset_type_item_widget.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/sheet/tap_card.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace zv {

namespace {
// Used both for the card's margins and in cellSide; the two have to agree or the computed side
// would not match the grid's columns.
constexpr int kTypeGroupPadding = 12;
constexpr int kTypeGroupSpaceBelow = 12;
} // namespace

AssetTypeGroupWidget::AssetTypeGroupWidget(const AssetTypeGroup& group,
                                           std::function<void(const AssetType&)> onTap, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AssetTypeGroupWidget"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, kTypeGroupSpaceBelow);
    outer->setSpacing(0);
    m_card = new QWidget(this);
    auto* column = new QVBoxLayout(m_card);
    column->setContentsMargins(kTypeGroupPadding, kTypeGroupPadding, kTypeGroupPadding, kTypeGroupPadding);
    column->setSpacing(8);
    auto* name = new PlainLabel(group.name.value_or(QString()), m_card);
    name->setObjectName(QStringLiteral("assetTypeGroupName"));
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    column->addWidget(name);
    m_grid = new QGridLayout;
    m_grid->setSpacing(0);
    m_grid->setContentsMargins(0, 0, 0, 0);
    // Empty columns stretch as well, so a group of two types keeps tiles a fifth of the grid wide.
    for (int c = 0; c < kColumns; ++c)
        m_grid->setColumnStretch(c, 1);
    const QList<AssetType> types = group.list.value_or(QList<AssetType>());
    for (int i = 0; i < types.size(); ++i) {
        auto* cell = new TapCard(m_card);
        cell->setObjectName(QStringLiteral("assetTypeCell"));
        cell->setFill(ThemeHelper::currentTheme().cardColor);
        new ThemeChangeWatcher(cell, [cell] { cell->setFill(ThemeHelper::currentTheme().cardColor); });
        auto* cellLayout = new QVBoxLayout(cell);
        cellLayout->setContentsMargins(0, 0, 0, 0);
        cellLayout->addWidget(new AssetTypeItemWidget(types[i], cell));
        const AssetType type = types[i];
        cell->setOnTap([onTap, type] {
            if (onTap)
                onTap(type);
        });
        cell->setMinimumWidth(0);
        // Fills row by row: the eighth type, i = 7, lands in row 1, column 2.
        m_grid->addWidget(cell, i / kColumns, i % kColumns);
        m_cells << cell;
    }
    column->addLayout(m_grid);
    outer->addWidget(m_card);
    fitCells();
}

int AssetTypeGroupWidget::cellSide() const
{
    // At a width of 360 this is 336, and 336 / 5 gives a side of 67. Below an inner width of 240
    // the side stays at 48.
    const int inner = width() - 2 * kTypeGroupPadding;
    return std::max(48, inner / kColumns);
}

int AssetTypeGroupWidget::cellHeight() const
{
    const int side = cellSide();
    if (m_cells.isEmpty())
        return side;
    const auto* item = m_cells.first()->findChild<AssetTypeItemWidget*>();
    if (!item)
        return side;
    // A phone's cell falls a few pixels short of two lines of the name under
    // the icon, a narrow dialog's of three: it grows those pixels rather
    // than cut a name of two or three words (shrunk a little first, where
    // that saves a line).
    const QFontMetrics metrics(item->nameLabel()->font());
    // Room for two lines is kept even where every name fits on one; a single name that needs three
    // raises all the cells.
    int lines = 2;
    for (const TapCard* cell : m_cells) {
        if (const auto* tile = cell->findChild<AssetTypeItemWidget*>())
            lines = std::max(lines, AssetTypeItemWidget::nameLines(tile->nameLabel()->text(),
                                                                   tile->nameLabel()->font(), side));
    }
    return std::max(side, AssetIconWidget::kSize + item->layout()->spacing() + lines * metrics.lineSpacing());
}

void AssetTypeGroupWidget::fitCells()
{
    const int height = cellHeight();
    for (TapCard* cell : m_cells)
        cell->setFixedHeight(height);
}

void AssetTypeGroupWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Of the widget's size only the width counts in cellHeight, so a further resize caused by the
    // new cell heights arrives at the same value and settles.
    fitCells();
}

void AssetTypeGroupWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The card's geometry leaves out the 12 px margin below it, which stays unpainted as a gap
    // under the group.
    path.addRoundedRect(QRectF(m_card->geometry()), kCorner, kCorner);
    p.fillPath(path, ThemeHelper::currentTheme().cardColor);
}

} // namespace zv
