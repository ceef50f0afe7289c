#include "i18n/app_localization_delegate.h"

#include "i18n/s.h"

#include <QLocale>

namespace zv {

QList<AppLocale> AppLocalizationDelegate::supportedLocales()
{
    return {AppLocale(QStringLiteral("en")), AppLocale(QStringLiteral("zh"))};
}

bool AppLocalizationDelegate::isSupported(const AppLocale& locale)
{
    for (const AppLocale& supported : supportedLocales()) {
        if (supported.languageCode() == locale.languageCode())
            return true;
    }
    return false;
}

bool AppLocalizationDelegate::load(const AppLocale& locale)
{
    return S::load(locale);
}

AppLocale AppLocalizationDelegate::loadInitLocale(const QString& savedAppLanguage,
                                                  const QLocale& systemLocale)
{
    if (!savedAppLanguage.isEmpty())
        return AppLocale(savedAppLanguage);
    const AppLocale system = AppLocale::fromQLocale(systemLocale);
    if (isSupported(system))
        return system;
    // A platform in any other language, or none (C, POSIX: a fresh install or
    // a container), is far likelier to be read in English than in Chinese.
    return AppLocale(QStringLiteral("en"));
}

} // namespace zv
