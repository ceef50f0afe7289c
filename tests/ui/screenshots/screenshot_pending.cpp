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
        {QStringLiteral("asset_balance_sheet_hide_confirm"), QStringLiteral("DialogOverlay")},
        {QStringLiteral("asset_bank_chooser"), QStringLiteral("an unnamed QLabel")},
        {QStringLiteral("asset_chooser"), QStringLiteral("PayDate, CreditBar")},
        {QStringLiteral("asset_detail_common"), QStringLiteral("the app bar (title, background or action icons) ; editButton, statButton")},
        {QStringLiteral("asset_detail_credit"), QStringLiteral("the app bar (title, background or action icons) ; editButton, statButton, trendButton")},
        {QStringLiteral("asset_diff_hint_and_limit_rows"), QStringLiteral("assetDiffHintClose")},
        {QStringLiteral("asset_diff_page"), QStringLiteral("assetDiffHintClose")},
        {QStringLiteral("asset_editor_card"), QStringLiteral("payDateTextClear, stateDateTextClear")},
        {QStringLiteral("asset_editor_card_limit_choice"), QStringLiteral("DialogOverlay")},
        {QStringLiteral("asset_line_adjust"), QStringLiteral("an unnamed QLabel, sortUp, diffText")},
        {QStringLiteral("asset_line_page"), QStringLiteral("an unnamed QLabel, sortUp, diffText")},
        {QStringLiteral("asset_list_with_balance_sheet"), QStringLiteral("the app bar (title, background or action icons)")},
        {QStringLiteral("asset_rows"), QStringLiteral("PayDate, CreditBar")},
        {QStringLiteral("asset_trend_page_hint"), QStringLiteral("the app bar (title, background or action icons) ; trendTipsClose")},
        {QStringLiteral("asset_type_chooser"), QStringLiteral("assetTypeCell")},
        {QStringLiteral("baoxiao_all"), QStringLiteral("bx_book_filter, bx_filter_0, bx_filter_1")},
        {QStringLiteral("baoxiao_desktop_pane"), QStringLiteral("bx_book_filter, bx_filter_1, bx_filter_2")},
        {QStringLiteral("baoxiao_finish_sheet"), QStringLiteral("bx_money_help, DialogOverlay")},
        {QStringLiteral("baoxiao_not"), QStringLiteral("bx_book_filter, bx_filter_1, bx_filter_2")},
        {QStringLiteral("baoxiao_panel"), QStringLiteral("bx_book_filter, bx_filter_1, bx_filter_2, bx_money_help, and more")},
        {QStringLiteral("baoxiao_panel_options"), QStringLiteral("bx_book_filter, bx_filter_0, bx_filter_2, BaoxiaoActionPanel, and more")},
        {QStringLiteral("baoxiao_reimbursed"), QStringLiteral("bx_book_filter, bx_filter_0, bx_filter_2")},
        {QStringLiteral("baoxiao_rules"), QStringLiteral("DialogOverlay")},
        {QStringLiteral("bill_delete_confirm"), QStringLiteral("DialogOverlay")},
        {QStringLiteral("bill_editor_category_band"), QStringLiteral("the app bar (title, background or action icons) ; category_cell, submit_bill_tabs")},
        {QStringLiteral("bill_editor_default_categories"), QStringLiteral("the app bar (title, background or action icons) ; category_cell, submit_bill_tabs")},
        {QStringLiteral("bill_editor_edit_transfer"), QStringLiteral("the app bar (title, background or action icons) ; money_label, transfer_swap, calc_key_15")},
        {QStringLiteral("bill_editor_new"), QStringLiteral("the app bar (title, background or action icons) ; submit_bill_tabs")},
        {QStringLiteral("bill_preview_images"), QStringLiteral("money_total")},
        {QStringLiteral("bill_preview_refunded_spending"), QStringLiteral("money_total")},
        {QStringLiteral("book_detail_member"), QStringLiteral("an unnamed QWidget")},
        {QStringLiteral("book_detail_owner"), QStringLiteral("an unnamed QWidget")},
        {QStringLiteral("book_invite_code"), QStringLiteral("inviteCodeHelp")},
        {QStringLiteral("book_invite_code_error"), QStringLiteral("inviteCodeHelp, an unnamed QWidget, inviteCodeText")},
        {QStringLiteral("book_member_permissions"), QStringLiteral("DialogOverlay")},
        {QStringLiteral("budget_category_rows"), QStringLiteral("BudgetCategoryWidget")},
        {QStringLiteral("budget_page_leave_unsaved"), QStringLiteral("DialogOverlay")},
        {QStringLiteral("budget_page_month_categories"), QStringLiteral("the app bar (title, background or action icons) ; an unnamed QLabel, BudgetCategoryWidget")},
        {QStringLiteral("budget_page_year"), QStringLiteral("the app bar (title, background or action icons) ; an unnamed QLabel, BudgetCategoryWidget")},
        {QStringLiteral("budget_total_card"), QStringLiteral("an unnamed QLabel")},
        {QStringLiteral("calendar_hub"), QStringLiteral("calendarTitle, calendarWeekStart")},
        {QStringLiteral("calendar_hub_guide"), QStringLiteral("calendarTitle, calendarWeekStart, calendarGridCard")},
        {QStringLiteral("calendar_hub_week_start"), QStringLiteral("DialogOverlay")},
        {QStringLiteral("category_cells"), QStringLiteral("the app bar (title, background or action icons) ; an unnamed QWidget, category_choose_row, category_cell, category_sort_1, and more")},
        {QStringLiteral("category_chooser_sheet"), QStringLiteral("category_choose_row")},
        {QStringLiteral("category_chooser_sheet_books"), QStringLiteral("category_choose_row")},
        {QStringLiteral("category_delete_check_chosen"), QStringLiteral("deleteButton")},
        {QStringLiteral("category_manage_child_options"), QStringLiteral("DialogOverlay")},
        {QStringLiteral("category_manage_guide"), QStringLiteral("DialogOverlay")},
        {QStringLiteral("category_manage_income"), QStringLiteral("the app bar (title, background or action icons) ; an unnamed QWidget, category_cell")},
        {QStringLiteral("category_manage_parent_options"), QStringLiteral("DialogOverlay")},
        {QStringLiteral("category_manage_spend"), QStringLiteral("the app bar (title, background or action icons) ; an unnamed QWidget, category_cell")},
        {QStringLiteral("category_sort"), QStringLiteral("QWidget")},
        {QStringLiteral("category_submit_add_sub_multiple"), QStringLiteral("the app bar (title, background or action icons) ; QWidget, icon_10, icon_11, icon_12, and more")},
        {QStringLiteral("category_submit_add_top"), QStringLiteral("the app bar (title, background or action icons) ; QWidget, icon_0, icon_1, icon_10, and more")},
        {QStringLiteral("category_submit_edit"), QStringLiteral("the app bar (title, background or action icons) ; QWidget, icon_0, icon_1, icon_10, and more")},
        {QStringLiteral("category_submit_repeats"), QStringLiteral("category_cell, DialogOverlay, SheetTitleWidget")},
        {QStringLiteral("currency_convert_spend"), QStringLiteral("the app bar (title, background or action icons)")},
        {QStringLiteral("currency_convert_transfer"), QStringLiteral("the app bar (title, background or action icons)")},
        {QStringLiteral("cycle_sort_menu"), QStringLiteral("the app bar (title, background or action icons)")},
        {QStringLiteral("cycle_tab_installments"), QStringLiteral("the app bar (title, background or action icons) ; an unnamed QLabel")},
        {QStringLiteral("cycle_tab_recurring"), QStringLiteral("the app bar (title, background or action icons)")},
        {QStringLiteral("date_picker_date"), QStringLiteral("QWidget")},
        {QStringLiteral("editor_chips_flag_dialog"), QStringLiteral("DialogOverlay")},
        {QStringLiteral("editor_chips_foreign_currency"), QStringLiteral("an unnamed QWidget, DialogOverlay")},
        {QStringLiteral("editor_chips_repayment"), QStringLiteral("the app bar (title, background or action icons) ; money_label, transfer_swap, calc_key_15, submit_bill_tabs")},
        {QStringLiteral("editor_chips_transfer_fee"), QStringLiteral("the app bar (title, background or action icons) ; transfer_swap, calc_key_15, submit_bill_tabs")},
        {QStringLiteral("installment_fee_rule_sheet"), QStringLiteral("DialogOverlay")},
        {QStringLiteral("installment_left_rule_sheet"), QStringLiteral("DialogOverlay")},
        {QStringLiteral("installment_plan_sheet"), QStringLiteral("an unnamed InstallmentPlanBillItemRow, an unnamed PlainLabel")},
        {QStringLiteral("installment_step0"), QStringLiteral("an unnamed QWidget")},
        {QStringLiteral("installment_step1"), QStringLiteral("an unnamed QWidget")},
        {QStringLiteral("installment_step2"), QStringLiteral("an unnamed QWidget")},
        {QStringLiteral("search_bank_input"), QStringLiteral("an unnamed QLabel")},
        {QStringLiteral("single_stat_asset_month"), QStringLiteral("the app bar (title, background or action icons) ; BarChartWidget")},
        {QStringLiteral("single_stat_asset_year"), QStringLiteral("the app bar (title, background or action icons) ; BarChartWidget")},
        {QStringLiteral("single_stat_category_month"), QStringLiteral("the app bar (title, background or action icons) ; BarChartWidget")},
        {QStringLiteral("single_stat_category_year"), QStringLiteral("the app bar (title, background or action icons) ; BarChartWidget")},
        {QStringLiteral("single_stat_date_dropdown"), QStringLiteral("the app bar (title, background or action icons) ; single_stat_dimmer")},
        {QStringLiteral("single_stat_member_month"), QStringLiteral("the app bar (title, background or action icons) ; BarChartWidget")},
        {QStringLiteral("single_stat_member_year"), QStringLiteral("the app bar (title, background or action icons) ; BarChartWidget")},
        {QStringLiteral("weekly_card_balance"), QStringLiteral("weeklyMore, ValueBarChart")},
        {QStringLiteral("weekly_card_income"), QStringLiteral("weeklyMore, ValueBarChart")},
        {QStringLiteral("weekly_card_sheet"), QStringLiteral("DialogOverlay")},
        {QStringLiteral("weekly_card_spend"), QStringLiteral("weeklyMore, ValueBarChart")},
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
