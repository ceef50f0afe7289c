#include "screenshots/screenshot_pending.h"

namespace zv::test {

const QList<ScreenshotPending::Entry>& ScreenshotPending::entries()
{
    // Findings known and not mended yet: each a page a few pixels wider
    // than the phone. Remove an entry once its mend is in.
    static const QList<Entry> all = [] {
        QList<Entry> out;
        const QString wide = QStringLiteral("wider than the window");
        for (const char* name : {"asset_trend_page", "asset_trend_page_hint"})
            out.append({QString::fromLatin1(name), wide, {400}, QStringLiteral("en"),
                        QStringLiteral("the trend list's rows are 12 px wider than the phone in English")});
        out.append({QStringLiteral("grace_period_list"), wide, {400}, QStringLiteral("en"),
                    QStringLiteral("the grace period rows are 2 px wider than the phone in English")});
        out.append({QStringLiteral("asset_editor_card"), wide, {400}, QStringLiteral("en"),
                    QStringLiteral("the card editor's rows are 7 px wider than the phone in English")});
        out.append({QStringLiteral("home_dashboards_budgets"), wide, {400}, {},
                    QStringLiteral("the dashboards' budget table and rings are 48 px wider than the phone")});
        out.append({QStringLiteral("storage_notice_new_key"), wide, {400}, {},
                    QStringLiteral("the system message box sizes itself past a 400 px window")});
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
