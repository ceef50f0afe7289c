#pragma once

#include "ui/share/card_data_item.h"
#include "ui/share/year_card_theme.h"

#include <QWidget>

class QLabel;

namespace zv {

class AmountLabel;
class PlainLabel;

/// One figure box of the share card: the picture, then the value (large)
/// over its title, on the theme's item fill. Neither is cut: a value too
/// wide for a narrow card shrinks to fit, a title wraps.
class CardDataItemWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CardDataItemWidget)

public:
    static constexpr int kIconSize = 24;
    static constexpr int kVerticalPadding = 6;
    static constexpr int kValueSize = 16;

    CardDataItemWidget(const CardDataItem& item, const YearCardTheme& theme, QWidget* parent = nullptr);

    const CardDataItem& item() const { return m_item; }
    QLabel* valueLabel() const { return m_value; }
    /// The value's label when it is an amount, else null.
    AmountLabel* amountLabel() const { return m_amount; }
    /// The height the value and the wrapped title need at a width.
    int contentHeight(int width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void fitWords(int textWidth);

    CardDataItem m_item;
    YearCardTheme m_theme;
    QLabel* m_value = nullptr;
    AmountLabel* m_amount = nullptr;
    PlainLabel* m_title = nullptr;
};

} // namespace zv
