#include "screenshots/screenshot_pending.h"

namespace zv::test {

const QList<ScreenshotPending::Entry>& ScreenshotPending::entries()
{
    // Review of the screens of 2026-12-16: rows mended on the page-texts
    // branch. Remove an entry once its mend is in.
    static const QList<Entry> all = [] {
        QList<Entry> out;
        // The card pages' English texts are Chinese in the English table.
        for (const char* name : {"card_list_types", "card_list_one_type", "card_list_sort", "card_list_options",
                                 "card_list_empty", "card_editor_new", "card_editor_edit", "card_desktop_pane"})
            out.append({QString::fromLatin1(name), QStringLiteral("Chinese in English"), {}, QStringLiteral("en"),
                        QStringLiteral("card texts of the English table in Chinese (pages branch)")});
        out.append({QStringLiteral("category_delete_check_chosen"), QStringLiteral("wider than the window"), {400},
                    {}, QStringLiteral("category delete check page wider than the phone (pages branch)")});
        out.append({QStringLiteral("home_dashboards_budgets"), QStringLiteral("wider than the window"), {400}, {},
                    QStringLiteral("budget table and rings of the home dashboards at 400 (pages branch)")});
        return out;
    }();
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
