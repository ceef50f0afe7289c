#include "screenshots/screenshot_pending.h"

namespace zv::test {

const QList<ScreenshotPending::Entry>& ScreenshotPending::entries()
{
    // Findings known and not mended yet, each with why: a warning instead
    // of a failure until its mend is in, then removed.
    static const QList<Entry> all{
        {QStringLiteral("editor_chips_foreign_currency"), QStringLiteral("follows a theme change"), {}, {},
         QStringLiteral("not a kept colour: the rate is still being read from a service the screenshot test does "
                        "not run, so its spinner turns, and the two pictures may catch it at different turns "
                        "(seen in the sanitizer build); the case needs a rate that answers")},
        {QStringLiteral("asset_editor_card_limit_choice"), QStringLiteral("follows a theme change"), {}, {},
         QStringLiteral("not a kept colour: the card's current balance reads \"-620.00\" in one drawing and "
                        "\"-21.00\" in the other (optionEditField), since 2026-12-18 03:15 UTC in both builds; "
                        "the case's figure depends on something outside the case (the time or an earlier case)")},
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
