/*
 * Holds a locale as language, script and country codes, and joins them with underscores into a
 * name.
 */
#include "i18n/app_locale.h"

#include <QLocale>

namespace zv {

AppLocale::AppLocale(QString languageCode, std::optional<QString> countryCode, QString scriptCode)
    : m_language(std::move(languageCode)), m_script(std::move(scriptCode)), m_country(std::move(countryCode))
{
}

AppLocale AppLocale::fromQLocale(const QLocale& locale)
{
    const QString language = QLocale::languageToCode(locale.language());
    if (locale.territory() == QLocale::AnyTerritory)
        return AppLocale(language);
    return AppLocale(language, QLocale::territoryToCode(locale.territory()));
}

QString AppLocale::name() const
{
    // A country that is set but empty drops the script too: zh with Hant gives "zh" here,
    // "zh_Hant" with no country and "zh_Hant_TW" with TW.
    if (m_country && m_country->isEmpty())
        return m_language;
    QString out = m_language;
    if (!m_script.isEmpty())
        out += u'_' + m_script;
    if (m_country && !m_country->isEmpty())
        out += u'_' + *m_country;
    return out;
}

} // namespace zv
