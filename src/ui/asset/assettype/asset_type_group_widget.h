#pragma once

#include "model/asset_type_group.h"

#include <QList>
#include <QWidget>
#include <functional>

class QGridLayout;

namespace zv {

class TapCard;

/// One group of the asset type chooser: a card with the group's name in
/// bold over a grid of five square cells without gaps (taller by what two
/// or three lines of a name need on a phone or in a narrow dialog), one
/// tappable tile per type in catalogue order. A group without types shows its name alone.
class AssetTypeGroupWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssetTypeGroupWidget)

public:
    static constexpr int kColumns = 5;
    static constexpr int kCorner = 12;

    AssetTypeGroupWidget(const AssetTypeGroup& group, std::function<void(const AssetType&)> onTap,
                         QWidget* parent = nullptr);

    QList<TapCard*> cells() const { return m_cells; }
    /// The side of a cell at the widget's current width.
    int cellSide() const;
    /// The height of a cell: its side, or the little more that two or three
    /// lines of a name under the icon need on a narrow card.
    int cellHeight() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void fitCells();

    QWidget* m_card = nullptr;
    QGridLayout* m_grid = nullptr;
    QList<TapCard*> m_cells;
};

} // namespace zv
