#pragma once

#include "ui/kit/corner_radii.h"

#include <QWidget>
#include <optional>

class QLabel;

namespace zv {

class ZVListTile;
class TapSurface;

/// The base-currency row: "Base currency" with its hint and the current code
/// in the accent colour; a tap opens every currency to pick a new base
/// (`BaseCurrencyChanger`). Below it, "What is base currency?" opens the
/// three tips. The code follows `HomeState::baseCurrencyChanged`.
class BaseCurrencyWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BaseCurrencyWidget)

public:
    /// `pageForm`: the currency page's look (bold title, no icon); `icon`
    /// leads the settings row; `shape` defaults to the kit's option shape.
    explicit BaseCurrencyWidget(bool pageForm, QWidget* icon = nullptr, std::optional<CornerRadii> shape = {},
                                QWidget* parent = nullptr);

    ZVListTile* tile() const { return m_tile; }
    QLabel* codeLabel() const { return m_code; }
    TapSurface* guideLink() const { return m_guide; }

    /// What a tap on the row does: the sheet of every currency.
    void openChooser();
    /// What the guide link does: the tips sheet.
    void openGuide();

private:
    ZVListTile* m_tile = nullptr;
    QLabel* m_code = nullptr;
    TapSurface* m_guide = nullptr;
};

} // namespace zv
