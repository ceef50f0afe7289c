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
         QStringLiteral(
             "the ledger title, the calendar's month and the empty hint keep the light theme's text colour")},
        {QStringLiteral("month_list_home"),
         theme,
         {},
         {},
         QStringLiteral(
             "the ledger title, the calendar's month and the pie's labels and legend keep the light theme's "
             "text colour (the navigation follows)")},
        {QStringLiteral("settings_signed_in"),
         theme,
         {},
         {},
         QStringLiteral(
             "the row titles keep the light theme's text colour; the cross-platform and base-currency "
             "cards stay white")},
        {QStringLiteral("card_list_types"),
         theme,
         {},
         {},
         QStringLiteral("the cards page's own bar keeps its title and icons in the light theme's colour")},
        {QStringLiteral("search_results"),
         theme,
         {},
         {},
         QStringLiteral("the filter strip, the summary and the rows keep the light theme's colours")},
        {QStringLiteral("currency_manage_page"),
         theme,
         {},
         {},
         QStringLiteral("the base-currency card and the list's header card stay white")},
        {QStringLiteral("balance_sheet_detail_page"),
         theme,
         {},
         {},
         QStringLiteral("the list's thin scroll bar keeps the light theme's colour")},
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
