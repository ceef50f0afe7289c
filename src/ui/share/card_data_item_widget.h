#pragma once

#include "ui/share/card_data_item.h"
#include "ui/share/year_card_theme.h"

#include <QWidget>

namespace zv {

class AmountLabel;
class ElidedLabel;

/// One figure box of the share card: the picture, then the value (large,
/// never cut: it shrinks to fit) over its title, on the theme's item fill.
class CardDataItemWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CardDataItemWidget)

public:
    static constexpr int kIconSize = 24;

    CardDataItemWidget(const CardDataItem& item, const YearCardTheme& theme, QWidget* parent = nullptr);

    const CardDataItem& item() const { return m_item; }
    AmountLabel* valueLabel() const { return m_value; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CardDataItem m_item;
    YearCardTheme m_theme;
    AmountLabel* m_value = nullptr;
    ElidedLabel* m_title = nullptr;
};

} // namespace zv
