#include "screenshots/screenshot_pending.h"

namespace zv::test {

const QList<ScreenshotPending::Entry>& ScreenshotPending::entries()
{
    // Findings known and not mended yet, each with why: a warning instead
    // of a failure until its mend is in, then removed.
    const QString theme = QStringLiteral("follows a theme change");
    static const QList<Entry> all{
        {QStringLiteral("home_frame_desktop"),
         theme,
         {},
         {},
         QStringLiteral("the bar's refresh and statistics icons, the search box's text, the chart's subtitle "
                        "and the empty list's title and hint keep the light theme's colours")},
        {QStringLiteral("month_list_home"),
         theme,
         {},
         {},
         QStringLiteral("the bar's refresh and statistics icons, the search box's text and the chart's "
                        "subtitle keep the light theme's colours")},
        {QStringLiteral("search_results"),
         theme,
         {},
         {},
         QStringLiteral("the bar's title keeps the light theme's colour")},
        {QStringLiteral("currency_manage_page"),
         theme,
         {},
         {},
         QStringLiteral("the bar's title and its refresh and help icons keep the light theme's colour")},
    };
    return all;
}

const ScreenshotPending::Entry* ScreenshotPending::find(const QString& caseName, const QString& check,
                                                        int width, const QString& language)
{
    for (const Entry& e : entries()) {
        if (e.caseName == caseName && e.check == check && (e.widths.isEmpty() || e.widths.contains(width)) &&
            (e.language.isEmpty() || e.language == language))
            return &e;
    }
    return nullptr;
}

} // namespace zv::test
