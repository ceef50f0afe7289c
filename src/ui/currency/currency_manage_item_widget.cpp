/*
 * Configures the shared currency row as a line of a card with a switch at its end. The switch is
 * created inside the base class's arguments and looked up again afterwards, and it runs the same
 * callback as a tap on the row.
 */
#include "ui/currency/currency_manage_item_widget.h"

#include "ui/kit/kit_styles.h"
#include "ui/kit/option/zv_switch_widget.h"

namespace zv {

namespace {

CurrencySimpleItemWidget::Options manageOptions(double price, const QString& base, int logoWidth,
                                                ZVSwitchWidget* toggle)
{
    CurrencySimpleItemWidget::Options options;
    options.price = price;
    options.base = base;
    options.logoWidth = logoWidth;
    options.trailing = toggle;
    return options;
}

} // namespace

CurrencyManageItemWidget::CurrencyManageItemWidget(const Currency& currency, double price, const QString& base,
                                                   int logoWidth, bool last, std::function<void()> onToggle,
                                                   QWidget* parent)
    : CurrencySimpleItemWidget(currency, onToggle,
                               manageOptions(price, base, logoWidth,
                                             new ZVSwitchWidget(currency.iscommon == 1,
                                                                [onToggle](bool) {
                                                                    // The switch's new state is ignored, because the
                                                                    // callback's owner works out the new flag from the
                                                                    // record.
                                                                    if (onToggle)
                                                                        onToggle();
                                                                })),
                               parent)
{
    // The lookup relies on the base class having placed the trailing widget under this row; the
    // next line uses the result unchecked.
    m_switch = findChild<ZVSwitchWidget*>();
    m_switch->setObjectName(QStringLiteral("currencySwitch"));
    setFill(std::nullopt);
    // The last row rounds off the bottom of the card, so it takes corners in place of a dividing
    // line.
    if (last)
        setCorners(buildOptionBgBottom());
    else
        setBottomLine(0.5);
}

} // namespace zv
