/*
 * Names the active region and announces switches to the region fields.
 */
#include "ui/account/location_provider.h"

#include "core/image_host_config.h"
#include "i18n/s.h"

namespace zv {

LocationProvider& LocationProvider::instance()
{
    static LocationProvider provider;
    return provider;
}

QString LocationProvider::locationName()
{
    return ImageHostConfig::isOverseas() ? S::location_option_overseas() : S::location_option_china();
}

void LocationProvider::refresh()
{
    Q_EMIT changed();
}

void LocationProvider::switchTo(bool overseas)
{
    // The region is stored before the signal, because listeners read it back from the
    // configuration.
    ImageHostConfig::updateLocation(overseas);
    refresh();
}

} // namespace zv
