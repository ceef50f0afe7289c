/*
 * Shows the active server region as a tappable row and lets the user switch it. The widget keeps
 * no region of its own: a choice goes to LocationProvider, whose signal makes this and other
 * region fields read the name again.
 */
#include "ui/account/location_widget.h"

#include "core/image_host_config.h"
#include "i18n/language_notifier.h"
#include "i18n/s.h"
#include "ui/account/location_provider.h"
#include "ui/kit/display/arrow_indicator_right_widget.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/simple_choice_dialog.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLabel>

namespace zv {

LocationWidget::LocationWidget(QWidget* parent) : TapSurface(parent)
{
    setObjectName(QStringLiteral("LocationWidget"));
    setCorners(buildOptionBg(8));
    setFill(ThemeHelper::currentTheme().scaffoldBackground);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 12, 12);
    row->setSpacing(8);
    m_title = new QLabel(this);
    row->addWidget(m_title);
    row->addStretch(1);
    m_value = new QLabel(this);
    m_value->setObjectName(QStringLiteral("locationValue"));
    applyTextStyle(m_value, buildHintTextStyle());
    row->addWidget(m_value);
    row->addWidget(new ArrowIndicatorRightWidget(ArrowIndicatorRightWidget::kDefaultSize, std::nullopt, true, this));
    setOnTap([this] { openDialog(); });
    updateTexts();
    connect(&LocationProvider::instance(), &LocationProvider::changed, this, [this] { updateTexts(); });
    // The texts are translated when they are set, so a language change has to set them again.
    connect(&LanguageNotifier::instance(), &LanguageNotifier::languageChanged, this, [this] { updateTexts(); });
}

void LocationWidget::updateTexts()
{
    m_title->setText(S::location_title());
    m_value->setText(LocationProvider::locationName());
}

void LocationWidget::openDialog()
{
    // The choices capture nothing, so they work even if this widget has gone when one is taken.
    showSimpleChoiceDialog(this, S::location_title(), S::location_hint_in_dialog(),
                           {SimpleChoice{S::location_option_china(),
                                         [] { LocationProvider::instance().switchTo(false); }},
                            SimpleChoice{S::location_option_overseas(),
                                         [] { LocationProvider::instance().switchTo(true); }}});
}

void LocationWidget::guessRegion()
{
    // Acts in one direction: a region already overseas is left alone without a signal, and a
    // device that does not look overseas changes nothing.
    if (ImageHostConfig::maybeOverseas() && !ImageHostConfig::isOverseas())
        LocationProvider::instance().switchTo(true);
}

} // namespace zv
