/*
 * Turns a theme into CSS text and wraps such text in a script that installs it in the loaded page.
 * The selectors weigh nothing and the script puts its style element first in the head, so a page's
 * own rule for the same property wins. The element's fixed id lets a later run, as after a theme
 * change, replace the text in place.
 */
#include "webview/web_form_look.h"

#include "ui/theme/colors.h"
#include "ui/theme/font_configs.h"
#include "ui/theme/theme_data.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <QStringList>

namespace zv {

namespace {

/// The font list of the application, with the browser's sans-serif last.
QString fontFamilies()
{
    QStringList families;
    for (const QString& family : FontConfigs::fontFamilies())
        families << QLatin1Char('"') + family + QLatin1Char('"');
    // The generic name must stay unquoted: in quotes, CSS would take it for a font called
    // "sans-serif".
    families << QStringLiteral("sans-serif");
    return families.join(QStringLiteral(", "));
}

} // namespace

QString WebFormLook::styleSheet(const ThemeData& theme)
{
    const ColorScheme& s = theme.scheme;
    // Points as the application's text styles are: CSS has the same unit.
    const QString font =
        QStringLiteral("font-family: %1; font-size: %2pt;").arg(fontFamilies()).arg(theme.bodyMedium.size);
    QString css;
    css += QStringLiteral(":where(html) { color-scheme: %1; background: %2; color: %3; %4 }\n")
               .arg(theme.isDark() ? QStringLiteral("dark") : QStringLiteral("light"),
                    cssColor(theme.scaffoldBackground), cssColor(theme.bodyMedium.color), font);
    css +=
        QStringLiteral(":where(textarea, input, select, button) { %1 box-sizing: border-box; }\n").arg(font);
    // An input without a type attribute matches none of the exclusions and so counts as a text
    // field. The three colours fill %1 to %3 in one call, which leaves %4 for the padding.
    css +=
        QStringLiteral(
            ":where(textarea, select, input:not([type=button], [type=submit], [type=reset], [type=checkbox], "
            "[type=radio], [type=range], [type=color], [type=file], [type=image])) "
            "{ background: %1; color: %2; border: 1px solid %3; border-radius: 8px; padding: %4px; }\n")
            .arg(cssColor(theme.cardColor), cssColor(theme.bodyMedium.color), cssColor(theme.dividerColor))
            .arg(theme.inputPadding);
    // This has the same zero weight as the rule above, so it wins on focus only because it comes
    // later.
    css += QStringLiteral(":where(textarea, select, input):focus { outline: none; border-color: %1; }\n")
               .arg(cssColor(s.secondary));
    css += QStringLiteral(":where(textarea, input)::placeholder { color: %1; opacity: 1; }\n")
               .arg(cssColor(theme.hintColor));
    css += QStringLiteral(":where(button, input[type=button], input[type=submit], input[type=reset]) "
                          "{ background: %1; color: %2; border: none; border-radius: 8px; min-height: 36px; "
                          "padding: 0 16px; cursor: pointer; }\n")
               .arg(cssColor(s.secondary), cssColor(s.onSecondary));
    // It must follow the button rule: with equal weight, only the order lets `cursor: default`
    // beat `cursor: pointer`.
    css +=
        QStringLiteral(":where(button, input[type=button], input[type=submit], input[type=reset]):disabled "
                       "{ opacity: 0.5; cursor: default; }\n");
    css += QStringLiteral(":where(a) { color: %1; }\n").arg(cssColor(s.secondary));
    return css;
}

QString WebFormLook::applyScript(const QString& css)
{
    // The sheet goes in as a JSON string: whatever it holds stays text.
    const QString text =
        QString::fromUtf8(QJsonDocument::fromVariant(QVariantList{css}).toJson(QJsonDocument::Compact));
    // The JSON document is a one-element array, so the script reads element 0: for the sheet `a{}`
    // it holds `var css=["a{}"][0];`. While the document has neither a head nor a root element,
    // the script leaves without adding anything.
    return QStringLiteral("(function(){"
                          "var css=%1[0];"
                          "var sheet=document.getElementById('zv-app-look');"
                          "if(!sheet){sheet=document.createElement('style');sheet.id='zv-app-look';"
                          "var head=document.head||document.documentElement;"
                          "if(!head)return;"
                          "head.insertBefore(sheet,head.firstChild);}"
                          "sheet.textContent=css;})();")
        .arg(text);
}

} // namespace zv
