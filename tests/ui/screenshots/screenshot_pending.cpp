#include "screenshots/screenshot_pending.h"

namespace zv::test {

const QList<ScreenshotPending::Entry>& ScreenshotPending::entries()
{
    // Findings known and not mended yet, each with why: a warning instead
    // of a failure until its mend is in, then removed.
    static const QList<Entry> all{};
    return all;
}

namespace {

/// Pages that keep, after a change of theme, colours they took when they
/// were made, and the widgets that keep them: each is mended by giving those
/// widgets the new theme's colours (a watcher, or colours read when
/// painting); the app bar is mended in the kit's bar itself.
const QList<ScreenshotPending::Entry>& keptColours()
{
    static const QList<QPair<QString, QString>> where{
        {QStringLiteral("bill_editor_category_band"), QStringLiteral("the app bar (title, background or action icons)")},
        {QStringLiteral("bill_editor_default_categories"), QStringLiteral("the app bar (title, background or action icons)")},
        {QStringLiteral("bill_editor_edit_transfer"), QStringLiteral("the app bar (title, background or action icons)")},
        {QStringLiteral("bill_editor_new"), QStringLiteral("the app bar (title, background or action icons)")},
        {QStringLiteral("category_delete_check_chosen"), QStringLiteral("deleteButton (the kit ProcessButton keeps the error colours it was given)")},
        {QStringLiteral("editor_chips_flag_dialog"), QStringLiteral("the app bar (title, background or action icons)")},
        {QStringLiteral("editor_chips_foreign_currency"), QStringLiteral("the app bar (title, background or action icons)")},
        {QStringLiteral("editor_chips_repayment"), QStringLiteral("the app bar (title, background or action icons)")},
        {QStringLiteral("editor_chips_transfer_fee"), QStringLiteral("the app bar (title, background or action icons)")},
    };
    static const QList<ScreenshotPending::Entry> all = [] {
        QList<ScreenshotPending::Entry> out;
        for (const auto& [caseName, widgets] : where)
            out.append({caseName, QStringLiteral("follows a theme change"), {}, {},
                        QStringLiteral("keeps the light theme's colours in: ") + widgets});
        return out;
    }();
    return all;
}

} // namespace

const ScreenshotPending::Entry* ScreenshotPending::find(const QString& caseName, const QString& check,
                                                        int width, const QString& language)
{
    for (const QList<Entry>* list : {&entries(), &keptColours()}) {
        for (const Entry& e : *list) {
            if (e.caseName == caseName && e.check == check &&
                (e.widths.isEmpty() || e.widths.contains(width)) && (e.language.isEmpty() || e.language == language))
                return &e;
        }
    }
    return nullptr;
}

} // namespace zv::test
