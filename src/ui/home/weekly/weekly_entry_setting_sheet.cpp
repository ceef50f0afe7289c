/*
 * Lets the user pick a range and a kind of figure, and reports the pair as one code. The code
 * passed in is split into two indexes, m_display and m_data, which hold the sheet's state. Each
 * switch writes its index and calls refresh, which brings the widgets in line with both. The
 * confirm button joins the indexes again and passes the code to the callback; nothing is stored
 * here.
 */
#include "ui/home/weekly/weekly_entry_setting_sheet.h"

#include "i18n/s.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/switch_button.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/zv_secondary_button.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zv {

namespace {

QWidget* settingRow(const QString& title, QWidget* control, QLabel* subtitle, QWidget* parent)
{
    // The title above its switch: three choices in a row need the sheet's
    // whole width on a phone.
    auto* row = new QWidget(parent);
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(16, 10, 16, 10);
    column->setSpacing(6);
    column->addWidget(new QLabel(title, row));
    if (subtitle) {
        // The subtitle arrives without a parent, so the row takes ownership of it here.
        subtitle->setParent(row);
        column->addWidget(subtitle);
    }
    column->addWidget(control, 0, Qt::AlignLeft);
    return row;
}

} // namespace

WeeklyEntrySettingSheet::WeeklyEntrySettingSheet(int code, OnConfirm onConfirm, QWidget* parent)
    : QWidget(parent), m_onConfirm(std::move(onConfirm))
{
    setObjectName(QStringLiteral("WeeklyEntrySettingSheet"));
    // Must come before the switches are built, since they take these indexes as their first
    // selection.
    std::tie(m_display, m_data) = selectionOf(code);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 16, 0, 16);
    column->setSpacing(4);
    column->addWidget(buildSheetTitle(S::common_setting(), content));

    m_dataSwitch = new SwitchButton({S::spend(), S::income(), S::balance()}, m_data,
                                    [this](int index) {
                                        m_data = index;
                                        refresh();
                                    },
                                    content);
    // The row is kept in a member so that refresh can hide the title and switch together.
    m_dataRow = settingRow(S::weekly_stat_type(), m_dataSwitch, nullptr, content);
    column->addWidget(m_dataRow);

    m_hideHint = new QLabel(S::weekly_hide_hint());
    applyTextStyle(m_hideHint, buildHintTextStyle());
    m_displaySwitch = new SwitchButton(
        {S::weekly_stat_title_none(), S::weekly_stat_title_week_short(), S::weekly_stat_title_latest7days_short()},
        m_display,
        [this](int index) {
            m_display = index;
            refresh();
        },
        content);
    column->addWidget(settingRow(S::weekly_stat_range(), m_displaySwitch, m_hideHint, content));

    m_confirm = new ZVSecondaryButton(S::common_confirm(), [this] {
        // The code is worked out at the press, so it reflects the latest choices. An empty
        // callback makes the button do nothing.
        if (m_onConfirm)
            m_onConfirm(codeOf(m_display, m_data));
    });
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(16, 12, 16, 0);
    buttonRow->addWidget(m_confirm);
    column->addLayout(buttonRow);
    column->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll);
    // Runs last because refresh touches both switches, the data row and the hint, which must all
    // exist by then.
    refresh();
}

// Returns the range index first, then the figure index: 22 gives {2, 1}. A code outside the table,
// -1 included, selects no card with the first figure.
std::pair<int, int> WeeklyEntrySettingSheet::selectionOf(int code)
{
    switch (code) {
    case 1:
        return {1, 0};
    case 12:
        return {1, 1};
    case 13:
        return {1, 2};
    case 2:
        return {2, 0};
    case 22:
        return {2, 1};
    case 23:
        return {2, 2};
    default:
        return {0, 0};
    }
}

// The reverse of selectionOf for the six card codes: display 2 with data 1 gives 22. With display
// 0 the result is -1 whatever the data, so the figure choice is lost once confirmed.
int WeeklyEntrySettingSheet::codeOf(int display, int data)
{
    static constexpr int kWeek[] = {1, 12, 13};
    static constexpr int kLast7[] = {2, 22, 23};
    // Keeps the index inside the two three-entry tables; a value outside them counts as the first
    // figure.
    if (data < 0 || data > 2)
        data = 0;
    if (display == 1)
        return kWeek[data];
    if (display == 2)
        return kLast7[data];
    return -1;
}

void WeeklyEntrySettingSheet::refresh()
{
    // Hiding the row leaves m_data alone, so going to no card and back to a range brings the
    // earlier figure choice back.
    m_dataRow->setVisible(m_display != 0);
    m_hideHint->setVisible(m_display == 0);
    m_dataSwitch->setSelectedIndex(m_data);
    m_displaySwitch->setSelectedIndex(m_display);
}

} // namespace zv
