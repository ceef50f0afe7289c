#pragma once

#include "ui/kit/card_decoration.h"

#include <QWidget>

namespace zv {

/// The card of a statistics section: the card background in its corners,
/// 12 px below the section above it. The content lays itself out below
/// that gap through the layout's top margin.
class StatCardSurface : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatCardSurface)

public:
    static constexpr int kGap = 12;

    explicit StatCardSurface(const CardDecoration& decoration, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CardDecoration m_decoration;
};

} // namespace zv
