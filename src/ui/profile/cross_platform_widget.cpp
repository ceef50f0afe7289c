/*
 * Builds the settings card and decides where a tap on it leads. The tap handler set in the
 * constructor calls open(), which either passes the pane id to a hook or pushes the page,
 * depending on the flag given at construction. The hook is one function object shared by all
 * instances of the card.
 */
#include "ui/profile/cross_platform_widget.h"

#include "core/server_host_config.h"
#include "i18n/s.h"
#include "ui/kit/corner_radii.h"
#include "ui/kit/display/arrow_indicator_right_widget.h"
#include "ui/kit/display/network_image_wrapper.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/page_helpers.h"
#include "ui/profile/cross_platform_page.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zv {

CrossPlatformWidget::CrossPlatformWidget(bool inDesktopPane, QWidget* parent)
    : TapSurface(parent), m_inDesktopPane(inDesktopPane)
{
    setObjectName(QStringLiteral("CrossPlatformWidget"));
    const ThemeData& theme = ThemeHelper::currentTheme();
    setFill(theme.cardColor);
    setCorners(CornerRadii::all(12));
    setOnTap([this] { open(); });
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    const QString picture = isDarkTheme(this) ? QStringLiteral("app/ios_crossplatform2.png")
                                              : QStringLiteral("app/ios_crossplatform_light.png");
    row->addWidget(new NetworkImageWrapper(ServerHostConfig::getResUrl(picture), 128, 84, this));
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    auto* title = new QLabel(S::cross_platform_title(), this);
    title->setTextFormat(Qt::PlainText);
    applyTextStyle(title, {theme.bodyLarge.color, theme.bodyLarge.size, QFont::Bold});
    column->addWidget(title);
    auto* hint = new QLabel(S::cross_platform_hint_windows(), this);
    hint->setTextFormat(Qt::PlainText);
    hint->setWordWrap(true);
    applyTextStyle(hint, theme.bodySmall);
    column->addWidget(hint);
    // The stretch gives the text the remaining width, which keeps the arrow at the right edge.
    row->addLayout(column, 1);
    row->addWidget(buildArrowIndicator(std::nullopt, this), 0, Qt::AlignVCenter);
}

std::function<void(const QString&)>& CrossPlatformWidget::selectDesktopPane()
{
    // Created empty on the first call and returned by reference, so a caller can assign a function
    // to it and open() then finds that function.
    static std::function<void(const QString&)> hook;
    return hook;
}

void CrossPlatformWidget::open()
{
    // In the pane layout a tap never pushes the page. While the hook is empty the tap does
    // nothing; the test is needed because calling an empty std::function throws.
    if (m_inDesktopPane) {
        if (selectDesktopPane())
            selectDesktopPane()(kPaneId);
        return;
    }
    gotoPage(this, BasePage::create<CrossPlatformPage>());
}

} // namespace zv
