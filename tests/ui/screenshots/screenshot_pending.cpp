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
        {QStringLiteral("account_login"), QStringLiteral("the app bar (title, background or action icons)")},
        {QStringLiteral("account_register_info"), QStringLiteral("the app bar (title, background or action icons)")},
        {QStringLiteral("account_verify_bind_email"), QStringLiteral("the app bar (title, background or action icons) ; an unnamed QWidget")},
        {QStringLiteral("account_verify_find_password"), QStringLiteral("the app bar (title, background or action icons) ; an unnamed QWidget")},
        {QStringLiteral("account_verify_register"), QStringLiteral("the app bar (title, background or action icons) ; an unnamed QWidget")},
        {QStringLiteral("asset_record_guide_0"), QStringLiteral("the app bar (the background the page gives it)")},
        {QStringLiteral("asset_record_guide_1"), QStringLiteral("the app bar (the background the page gives it)")},
        {QStringLiteral("asset_record_guide_2"), QStringLiteral("the app bar (the background the page gives it)")},
        {QStringLiteral("asset_record_init_busy"), QStringLiteral("the app bar (the background the page gives it)")},
        {QStringLiteral("asset_record_init_failed"), QStringLiteral("the app bar (the background the page gives it)")},
        {QStringLiteral("avatar_open"), QStringLiteral("avatarPhoto, avatarRandom")},
        {QStringLiteral("bill_editor_category_band"), QStringLiteral("the app bar (title, background or action icons)")},
        {QStringLiteral("bill_editor_default_categories"), QStringLiteral("the app bar (title, background or action icons)")},
        {QStringLiteral("bill_editor_edit_transfer"), QStringLiteral("the app bar (title, background or action icons)")},
        {QStringLiteral("bill_editor_new"), QStringLiteral("the app bar (title, background or action icons)")},
        {QStringLiteral("category_delete_check_chosen"), QStringLiteral("deleteButton (the kit ProcessButton keeps the error colours it was given)")},
        {QStringLiteral("delete_account_auth"), QStringLiteral("deleteAuthConfirm")},
        {QStringLiteral("device_list_dialog"), QStringLiteral("the app bar (title, background or action icons) ; DialogOverlay")},
        {QStringLiteral("editor_chips_flag_dialog"), QStringLiteral("the app bar (title, background or action icons)")},
        {QStringLiteral("editor_chips_foreign_currency"), QStringLiteral("the app bar (title, background or action icons)")},
        {QStringLiteral("editor_chips_repayment"), QStringLiteral("the app bar (title, background or action icons)")},
        {QStringLiteral("editor_chips_transfer_fee"), QStringLiteral("the app bar (title, background or action icons)")},
        {QStringLiteral("export_page_result"), QStringLiteral("exportResultPath")},
        {QStringLiteral("help_results"), QStringLiteral("an unnamed QWidget")},
        {QStringLiteral("import_page_file"), QStringLiteral("an unnamed PlainLabel")},
        {QStringLiteral("import_preview"), QStringLiteral("an unnamed PlainLabel")},
        {QStringLiteral("import_preview_xlsx"), QStringLiteral("an unnamed PlainLabel")},
        {QStringLiteral("labs_user_log"), QStringLiteral("userLogBadge")},
        {QStringLiteral("profile_email"), QStringLiteral("the app bar (title, background or action icons) ; accountDelete")},
        {QStringLiteral("profile_phone"), QStringLiteral("the app bar (title, background or action icons) ; accountDelete")},
        {QStringLiteral("profile_weibo"), QStringLiteral("the app bar (title, background or action icons) ; accountDelete")},
        {QStringLiteral("settings_desktop_feedback"), QStringLiteral("an unnamed QWidget")},
        {QStringLiteral("settings_signed_in_end"), QStringLiteral("an unnamed QLabel, icon_setting_budget, icon_setting_changelog, icon_setting_decimal_group, and more")},
        {QStringLiteral("share_card_error"), QStringLiteral("the app bar (title, background or action icons)")},
        {QStringLiteral("share_card_page"), QStringLiteral("the app bar (title, background or action icons)")},
        {QStringLiteral("share_card_page_red"), QStringLiteral("the app bar (title, background or action icons)")},
        {QStringLiteral("share_card_totals_hidden"), QStringLiteral("the app bar (title, background or action icons)")},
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
