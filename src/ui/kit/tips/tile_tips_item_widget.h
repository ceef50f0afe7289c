#pragma once

#include "ui/kit/tips/tile_item.h"

#include <QWidget>

class QLabel;

namespace zv {

/// A row of a tile tips sheet: the item's SVG picture (32 by 32, none
/// without an address), then its title (weight 500) over its text in the
/// small body style (none without text).
class TileTipsItemWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TileTipsItemWidget)

public:
    static constexpr int kIconSize = 32;

    explicit TileTipsItemWidget(const TileItem& item, QWidget* parent = nullptr);

    /// The picture; none without an address.
    QWidget* icon() const { return m_icon; }
    QLabel* titleLabel() const { return m_title; }
    /// None without text.
    QLabel* textLabel() const { return m_text; }

private:
    QWidget* m_icon = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_text = nullptr;
};

} // namespace zv
