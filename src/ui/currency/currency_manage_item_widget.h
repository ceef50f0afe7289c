#pragma once

#include "ui/currency/currency_simple_item_widget.h"

namespace zv {

class ZVSwitchWidget;

/// A row of the currency page: the currency row with its price and a switch
/// that is on for a common currency (`iscommon` 1). Tapping the row or the
/// switch calls `onToggle`; the caller changes the flag and rebuilds.
class CurrencyManageItemWidget final : public CurrencySimpleItemWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CurrencyManageItemWidget)

public:
    CurrencyManageItemWidget(const Currency& currency, double price, const QString& base, int logoWidth,
                             bool last, std::function<void()> onToggle, QWidget* parent = nullptr);

    ZVSwitchWidget* switchWidget() const { return m_switch; }

private:
    ZVSwitchWidget* m_switch = nullptr;
};

} // namespace zv
