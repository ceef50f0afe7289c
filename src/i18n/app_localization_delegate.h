#pragma once

#include "i18n/app_locale.h"

#include <QList>

class QLocale;

namespace zv {

/// Which languages the application speaks and which one it starts in.
class AppLocalizationDelegate final
{
public:
    AppLocalizationDelegate() = delete;

    /// English ("en") and Chinese ("zh"), in this order.
    static QList<AppLocale> supportedLocales();
    /// True when the locale's language is one of the supported ones; script
    /// and region do not matter (zh_TW, zh_Hant and en_GB are supported).
    static bool isSupported(const AppLocale& locale);
    /// S::load.
    static bool load(const AppLocale& locale);

    /// The language to start in: the saved "app_language" when it is not
    /// empty (as a locale of that language code), else the system locale when
    /// it is supported, else English. Start-up reads the setting and passes it
    /// in; the i18n layer does not read settings.
    static AppLocale loadInitLocale(const QString& savedAppLanguage, const QLocale& systemLocale);
};

} // namespace zv
