/*
 * Draws a page of kit buttons, amounts, circle images and a progress bar, with a floating button
 * in the corner. The window is first hosted with an empty root page, and the page of controls is
 * then pushed onto its navigator. Apart from the floating button, the controls sit in layouts;
 * that button is placed by hand whenever the page is resized.
 */
#include "i18n/s.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "ui/kit/bar_action.h"
#include "ui/kit/base_page.h"
#include "ui/kit/circle_image.h"
#include "ui/kit/fab_button.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/process_button.h"
#include "ui/kit/zv_alert_button.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/kit/zv_button_common.h"
#include "ui/kit/zv_refresh_app_bar_button.h"
#include "ui/kit/zv_secondary_button.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace zv;
using namespace zv::test;

namespace {

/// A page of the kit's controls under an app bar, pushed above a root page
/// so the bar shows its back control. The bar carries one action of each
/// kind (the refresh control, an icon, a text), which leave a phone's width
/// room for the whole title.
class KitPage final : public BasePage
{
public:
    explicit KitPage(Key key) : BasePage(key)
    {
        setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        ZVAppBar::Params bar;
        bar.title = S::statistics_title();
        bar.actions = {
            new ZVRefreshAppBarButton([] {}, this),
            buildSimpleBarAction(this, {},
                                 {.iconAsset = QStringLiteral("assets/icons/ic_appbar_calendar.png"),
                                  .tooltips = S::calendar_hub_title()}),
            buildSimpleBarAction(this, {}, {.title = S::common_save()})};
        layout->addWidget(new ZVAppBar(std::move(bar), this));

        auto* body = new QWidget(this);
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(12);
        auto* amounts = new QHBoxLayout;
        // The same text is drawn once for each bill type, so the labels differ only in the colour
        // that getBillColor() returns.
        for (const int type : {0, 1, 5, 20}) {
            auto* amount = new QLabel(QStringLiteral("-12.50"), body);
            applyTextStyle(amount, TextStyle{getBillColor(type), 15, QFont::Bold});
            amounts->addWidget(amount);
        }
        column->addLayout(amounts);
        auto* icons = new QHBoxLayout;
        icons->addWidget(buildCircleImage(40, QColor(0xFF3792FA), QString(), Qt::white,
                                          {.iconData = KitIcon::Kind::Stat}, body));
        icons->addWidget(buildCircleImage(40, QColor(0xFF25B87A), QString(), Qt::white,
                                          {.placeHolder = QStringLiteral("Z")}, body));
        // Without this stretch the two circles would be spread over the full width. The button
        // rows below end in one for the same reason.
        icons->addStretch();
        column->addLayout(icons);
        column->addWidget(buildLinearPercentView(0.62, QColor(0xFFEB595E), body));
        auto* secondary = new QHBoxLayout;
        secondary->addWidget(new ZVSecondaryButton(
            S::common_confirm(), [] {}, body));
        secondary->addWidget(ZVSecondaryButton::small(
            S::common_save(), [] {}, body));
        secondary->addStretch();
        column->addLayout(secondary);
        auto* alert = new QHBoxLayout;
        alert->addWidget(ZVAlertButton::small(
            S::common_delete(), [] {}, body));
        alert->addWidget(new ZVAlertButton(S::common_delete(), {}, body)); // disabled: no action
        alert->addStretch();
        column->addLayout(alert);
        column->addWidget(new ZVButtonCommon(
            S::common_save(), [] {}, {.icon = KitIcon::Kind::Add}, body));
        // The same button twice, first idle and then in its loading state, so both can be compared
        // in one picture.
        column->addWidget(new ProcessButton(
            S::common_save(), [] {}, body));
        column->addWidget(new ProcessButton(
            S::common_save(), [] {}, {.loading = true}, body));
        // Takes the spare height, so the controls stay together at the top instead of being spread
        // down the page.
        column->addStretch();
        layout->addWidget(body, 1);

        // A child of the page that belongs to no layout, so nothing but resizeEvent() positions
        // it. raise() keeps it above the body, which fills the area under the bar.
        auto* fab = buildFabButton([] {}, [] {}, S::common_confirm(), this);
        fab->raise();
        m_fab = fab;
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        BasePage::resizeEvent(event);
        // Keeps the button 24 from the right and bottom edges. On a page of 390 x 844, a button of
        // 56 x 56 goes to x = 390 - 56 - 24 = 310 and y = 844 - 56 - 24 = 764.
        m_fab->move(width() - m_fab->width() - 24, height() - m_fab->height() - 24);
    }

private:
    // Set in the constructor, before the page can be shown and get its first resize event, so
    // resizeEvent() uses it without a check.
    QWidget* m_fab = nullptr;
};

// An empty page whose only role is to lie under KitPage in the navigator.
class RootPage final : public BasePage
{
public:
    explicit RootPage(Key key) : BasePage(key) { setAutoFillBackground(true); }
};

std::unique_ptr<QWidget> buildKitPage(const ScreenshotContext&)
{
    auto window = hostPage(BasePage::create<RootPage>());
    // The push needs the navigator of the hosted window, so the root page has to be hosted first.
    hostNavigator(window.get())->push(BasePage::create<KitPage>());
    return window;
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("kit_page"), buildKitPage, {}});
