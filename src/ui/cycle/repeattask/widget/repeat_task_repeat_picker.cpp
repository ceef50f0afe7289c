/*
 * Builds the picker sheet: a title with the confirm action, a row of kind chips, and below it the
 * controls of the selected kind between two hints. The choices live in m_state; chips and wheels
 * write to it, and the chips are then marked again from it. Switching kinds throws the old
 * controls away and builds new ones from the state, so the pointers to controls are valid only for
 * the kind on show. Confirming asks the state for a result, closes the sheet and then calls back.
 */
#include "ui/cycle/repeattask/widget/repeat_task_repeat_picker.h"

#include "core/date_utils.h"
#include "core/responsive.h"
#include "core/toast.h"
#include "i18n/s.h"
#include "ui/cycle/repeattask/widget/repeat_chip_grid.h"
#include "ui/cycle/repeattask/widget/repeat_choice_chip.h"
#include "ui/cycle/repeattask/widget/repeat_wheel_box.h"
#include "ui/kit/display/flow_layout.h"
#include "ui/kit/display/safe_area_empty.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/sheet/content_scroll_area.h"
#include "ui/kit/sheet/sheet_title_widget.h"
#include "ui/kit/show_sheet.h"
#include "ui/theme/font_configs.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv {

namespace {

constexpr int kPickerPadding = 16;
constexpr int kChipGap = 8;
constexpr int kMonthColumns = 7;
constexpr int kYearColumns = 4;
constexpr int kYearGap = 12;
constexpr double kYearCellRatio = 2.5;
// Has to match RepeatPickerState::kMonthEnd: the cell's number is turned into text both when it is
// clicked and when it is marked.
constexpr int kMonthEndCell = 32;
constexpr int kWeekDays = 7;
constexpr int kMonthsOfYear = 12;
constexpr int kDaysOfMonth = 31;
constexpr int kStepTextSize = 14;

QLabel* buildPickerText(const QString& text, const TextStyle& style, QWidget* parent)
{
    auto* label = new PlainLabel(text, parent);
    label->setWordWrap(true);
    applyTextStyle(label, style);
    return label;
}

} // namespace

RepeatTaskRepeatPicker::RepeatTaskRepeatPicker(const std::optional<RepeatConfig>& rule, OnConfirm onConfirm,
                                               QWidget* parent)
    : QWidget(parent), m_state(rule), m_onConfirm(std::move(onConfirm))
{
    setObjectName(QStringLiteral("RepeatTaskRepeatPicker"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The title's action holds a guarded pointer, so a tap that arrives after the picker is gone
    // does nothing.
    QPointer<RepeatTaskRepeatPicker> self(this);
    ActionItem confirmAction;
    confirmAction.text = S::common_confirm();
    confirmAction.useSecondaryColor = true;
    confirmAction.onTap = [self] {
        if (self)
            self->confirm();
    };
    m_title = new SheetTitleWidget(S::repeattask_repeat(), std::nullopt, {confirmAction}, this);
    column->addWidget(m_title);

    auto* body = new QWidget;
    auto* rows = new QVBoxLayout(body);
    rows->setContentsMargins(kPickerPadding, kPickerPadding, kPickerPadding, kPickerPadding);
    rows->setSpacing(12);

    auto* kinds = new QWidget(body);
    auto* kindFlow = new FlowLayout(kinds, kChipGap, kChipGap);
    kindFlow->setContentsMargins(0, 0, 0, 0);
    // Paired by index with RepeatPickerState::kinds(), so both lists must keep the same order and
    // length. Reordering only one would put a label on the wrong kind.
    const QStringList kindNames{S::repeattask_repeat_day(), S::repeattask_repeat_week(),
                                S::repeattask_repeat_month(), S::repeattask_repeat_year(),
                                S::repeattask_repeat_bystep()};
    const QStringList kindTypes = RepeatPickerState::kinds();
    for (int i = 0; i < kindTypes.size(); ++i) {
        auto* chip = new RepeatChoiceChip(kindNames[i], RepeatChoiceChip::Look::Kind, kinds);
        chip->setObjectName(QStringLiteral("repeatKind_") + kindTypes[i]);
        // A copy for the handler to capture, since the click comes long after this loop has ended.
        const QString type = kindTypes[i];
        connect(chip, &QAbstractButton::clicked, this, [this, type] { selectType(type); });
        kindFlow->addWidget(chip);
        m_kindChips.append(chip);
    }
    rows->addWidget(kinds);

    const ThemeData& theme = ThemeHelper::currentTheme();
    // Both hints start empty; showKind fills them at the end of the constructor and again at each
    // change of kind.
    m_hint = buildPickerText(QString(), theme.bodySmall, body);
    m_hint->setObjectName(QStringLiteral("repeatHint"));
    rows->addWidget(m_hint);
    // A slot that holds one set of controls at a time. It keeps their place between the two hints
    // while the widget inside is replaced.
    m_controlsHost = new QVBoxLayout;
    m_controlsHost->setContentsMargins(0, 0, 0, 0);
    rows->addLayout(m_controlsHost);
    m_appendHint = buildPickerText(QString(), theme.bodySmall, body);
    m_appendHint->setObjectName(QStringLiteral("repeatAppendHint"));
    rows->addWidget(m_appendHint);
    // Takes up the spare height, so short controls stay at the top instead of spreading over the
    // sheet.
    rows->addStretch(1);

    // Only the body scrolls; the title with its confirm action stays in the outer column and
    // remains in reach.
    auto* scroll = new ContentScrollArea(this);
    scroll->setContent(body);
    column->addWidget(scroll, 1);
    column->addWidget(new SafeAreaEmpty(0, this));
    // Has to come last: it uses the kind chips, both hints and the controls' slot created above.
    showKind();
}

QString RepeatTaskRepeatPicker::hintFor(const QString& type)
{
    if (type == RepeatPickerState::kDay)
        return S::repeattask_repeat_day_hint();
    if (type == RepeatPickerState::kWeek)
        return S::repeattask_repeat_week_hint();
    if (type == RepeatPickerState::kMonth)
        return S::repeattask_repeat_month_hint();
    if (type == RepeatPickerState::kYear)
        return S::repeattask_repeat_year_hint();
    if (type == RepeatPickerState::kStep)
        return S::repeattask_repeat_bystep_hint();
    return {};
}

// An empty result makes showKind hide the second hint, so it takes no room under the other kinds.
QString RepeatTaskRepeatPicker::appendHintFor(const QString& type)
{
    return type == RepeatPickerState::kMonth ? S::repeattask_repeat_month_hint2() : QString();
}

QString RepeatTaskRepeatPicker::maxValuesText()
{
    return S::repeattask_repeat_max_prefix() + QLatin1Char(' ') +
           QString::number(RepeatPickerState::kMaxValues) + QLatin1Char(' ') +
           S::repeattask_repeat_max_suffix();
}

void RepeatTaskRepeatPicker::selectType(const QString& type)
{
    // Tapping the selected kind again changes nothing, which spares the controls a rebuild.
    if (type == m_state.type())
        return;
    m_state.setType(type);
    showKind();
}

// Brings the whole sheet in line with the state's kind: kind chips, hints and controls. The final
// else stands for the step kind, as the state is only ever given one of the five kinds.
void RepeatTaskRepeatPicker::showKind()
{
    const QString type = m_state.type();
    const QStringList kindTypes = RepeatPickerState::kinds();
    for (int i = 0; i < m_kindChips.size(); ++i)
        m_kindChips[i]->setSelected(kindTypes[i] == type);
    m_hint->setText(hintFor(type));
    const QString append = appendHintFor(type);
    m_appendHint->setText(append);
    m_appendHint->setVisible(!append.isEmpty());

    // Must run before the build calls: they fill the same members that this resets, so the other
    // way round the new controls' pointers would be lost.
    clearControls();
    if (type == RepeatPickerState::kDay)
        m_controls = buildDayControls();
    else if (type == RepeatPickerState::kWeek)
        m_controls = buildWeekControls();
    else if (type == RepeatPickerState::kMonth)
        m_controls = buildMonthControls();
    else if (type == RepeatPickerState::kYear)
        m_controls = buildYearControls();
    else
        m_controls = buildStepControls();
    m_controlsHost->addWidget(m_controls);
    // Week and month chips are built unselected, so values chosen earlier show only after this
    // call.
    refreshSelection();
}

void RepeatTaskRepeatPicker::clearControls()
{
    // Deletion is deferred because a control may still be handling an event. Until it happens the
    // widget stays in the layout, so it is hidden at once to keep old and new controls from
    // showing together.
    if (m_controls) {
        m_controls->hide();
        m_controls->deleteLater();
        m_controls = nullptr;
    }
    // These point into the widget just given up for deletion. refreshSelection and
    // rebuildYearValues read an empty list or a null pointer as "not on show".
    m_weekChips.clear();
    m_monthGrid = nullptr;
    m_yearColumn = nullptr;
    m_yearValues = nullptr;
    m_yearMonth = nullptr;
    m_yearDay = nullptr;
    m_yearAdd = nullptr;
    m_step = nullptr;
}

// Marks chips from the state rather than flipping them on click, so a refused choice never looks
// selected. Index i stands for value i + 1: the first week chip is "1", and the last month cell,
// index 31, is "32". For the other kinds both parts do nothing.
void RepeatTaskRepeatPicker::refreshSelection()
{
    for (int i = 0; i < m_weekChips.size(); ++i)
        m_weekChips[i]->setSelected(m_state.isChosen(QString::number(i + 1)));
    if (m_monthGrid) {
        const QList<RepeatChoiceChip*> cells = m_monthGrid->chips();
        for (int i = 0; i < cells.size(); ++i)
            cells[i]->setSelected(m_state.isChosen(QString::number(i + 1)));
    }
}

QWidget* RepeatTaskRepeatPicker::buildDayControls()
{
    // One empty chip that stands for "every day"; it chooses nothing.
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    auto* chip = new RepeatChoiceChip(QString(), RepeatChoiceChip::Look::Option, holder);
    chip->setObjectName(QStringLiteral("repeatDayChip"));
    // Keeps the Tab key from stopping at a chip that does nothing.
    chip->setFocusPolicy(Qt::NoFocus);
    // With no label the chip asks only for its side padding, 2 * 12 = 24 wide; this widens it to
    // 48.
    chip->setMinimumWidth(48);
    row->addWidget(chip);
    row->addStretch(1);
    return holder;
}

QWidget* RepeatTaskRepeatPicker::buildWeekControls()
{
    auto* holder = new QWidget;
    auto* flow = new FlowLayout(holder, kChipGap, kChipGap);
    flow->setContentsMargins(0, 0, 0, 0);
    // Names are matched to days by position, so getWeeks has to list Monday first. value(i) below
    // gives an empty label if a name is missing, where operator[] would read past the list.
    const QStringList names = getWeeks();
    for (int i = 0; i < kWeekDays; ++i) {
        auto* chip = new RepeatChoiceChip(names.value(i), RepeatChoiceChip::Look::Option, holder);
        chip->setObjectName(QStringLiteral("repeatWeek_%1").arg(i + 1));
        const int day = i + 1;
        connect(chip, &QAbstractButton::clicked, this, [this, day] {
            // The state changes first and the chips are marked from it afterwards; in the other
            // order they would show the previous choice.
            m_state.toggleWeekDay(day);
            refreshSelection();
        });
        flow->addWidget(chip);
        m_weekChips.append(chip);
    }
    return holder;
}

QWidget* RepeatTaskRepeatPicker::buildMonthControls()
{
    // The ratio is width over height: a cell 44 wide is 44 high in portrait and 22 high in
    // landscape, which keeps the five rows low on a wide window.
    m_monthGrid = new RepeatChipGrid(kMonthColumns, kChipGap, [](const QSizeF& window) {
        return Responsive::isLandscape(window) ? 2.0 : 1.0;
    });
    m_monthGrid->setObjectName(QStringLiteral("repeatMonthGrid"));
    for (int day = 1; day <= kMonthEndCell; ++day) {
        const QString label = day == kMonthEndCell ? S::last_date_of_month() : QString::number(day);
        // Created without a parent; addChip below makes the grid its parent, and so its owner.
        auto* cell = new RepeatChoiceChip(label, RepeatChoiceChip::Look::Cell);
        cell->setObjectName(QStringLiteral("repeatMonth_%1").arg(day));
        connect(cell, &QAbstractButton::clicked, this, [this, day] { onMonthCell(day); });
        m_monthGrid->addChip(cell);
    }
    return m_monthGrid;
}

void RepeatTaskRepeatPicker::onMonthCell(int day)
{
    // Full is the only answer that needs words. The refresh below runs in each case, and after a
    // refusal it finds nothing to change.
    if (m_state.toggleMonthDay(day) == RepeatPickerState::AddResult::Full)
        toast(maxValuesText());
    refreshSelection();
}

// Builds the month and day wheels with the add button, then has rebuildYearValues put the chosen
// dates above them. The wheels start from the state and write each turn back, so their position
// survives a switch to another kind. Turning them chooses nothing; only the add button does.
QWidget* RepeatTaskRepeatPicker::buildYearControls()
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* holder = new QWidget;
    m_yearColumn = new QVBoxLayout(holder);
    m_yearColumn->setContentsMargins(0, 0, 0, 0);
    m_yearColumn->setSpacing(12);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addStretch(1);
    m_yearMonth =
        new RepeatWheelBox(1, kMonthsOfYear, m_state.yearMonth(), kDateWheelWidth, kWheelHeight, holder);
    m_yearMonth->setObjectName(QStringLiteral("repeatYearMonth"));
    connect(m_yearMonth, &RepeatWheelBox::valueChanged, this,
            [this](int month) { m_state.setYearMonth(month); });
    row->addWidget(m_yearMonth);
    // A language may leave the unit text empty; then no label is added, as an empty one would
    // still cost the row its spacing.
    const QString monthText = S::repeat_task_value_format_month();
    if (!monthText.isEmpty())
        row->addWidget(buildPickerText(monthText, theme.bodyMedium, holder));
    m_yearDay = new RepeatWheelBox(1, kDaysOfMonth, m_state.yearDay(), kDateWheelWidth, kWheelHeight, holder);
    m_yearDay->setObjectName(QStringLiteral("repeatYearDay"));
    connect(m_yearDay, &RepeatWheelBox::valueChanged, this, [this](int day) { m_state.setYearDay(day); });
    row->addWidget(m_yearDay);
    const QString dayText = S::repeat_task_value_format_day();
    if (!dayText.isEmpty())
        row->addWidget(buildPickerText(dayText, theme.bodyMedium, holder));
    row->addSpacing(8);
    auto* add = new QPushButton(S::common_add_with_plus(), holder);
    add->setObjectName(QStringLiteral("repeatYearAdd"));
    add->setFlat(true);
    add->setCursor(Qt::PointingHandCursor);
    QFont addFont = FontConfigs::font(theme.bodyMedium.size);
    addFont.setBold(true);
    add->setFont(addFont);
    QPalette palette = add->palette();
    palette.setColor(QPalette::ButtonText, theme.scheme.secondary);
    add->setPalette(palette);
    connect(add, &QPushButton::clicked, this, [this] { onYearAdd(); });
    m_yearAdd = add;
    row->addWidget(add);
    row->addStretch(1);
    m_yearColumn->addLayout(row);
    // Needs m_yearColumn, set above, and reads the values of the selected kind, so the state must
    // already be on the yearly kind.
    rebuildYearValues();
    return holder;
}

void RepeatTaskRepeatPicker::rebuildYearValues()
{
    // A removal queues this call, and the kind may have been switched before it runs;
    // clearControls has then reset the column and there is nothing to rebuild.
    if (!m_yearColumn)
        return;
    // The grid is replaced as a whole because RepeatChipGrid can add chips but not remove them.
    if (m_yearValues) {
        m_yearValues->hide();
        m_yearValues->deleteLater();
        m_yearValues = nullptr;
    }
    const QStringList values = m_state.values().value_or(QStringList());
    // With no dates there is no grid at all, so the column does not keep spacing for an empty row.
    if (values.isEmpty())
        return;
    // The window's size is ignored here: a cell 100 wide is 40 high in either orientation.
    m_yearValues = new RepeatChipGrid(kYearColumns, kYearGap, [](const QSizeF&) { return kYearCellRatio; });
    m_yearValues->setObjectName(QStringLiteral("repeatYearValues"));
    for (const QString& value : values) {
        // Four blanks either side, as the chips have always been labelled.
        const QString padding(4, QLatin1Char(' '));
        // The blanks belong to the label only. The click handler captures the bare value, since
        // the state compares exact text and would not find a padded one.
        auto* chip = new RepeatChoiceChip(padding + value + padding, RepeatChoiceChip::Look::Value);
        chip->setObjectName(QStringLiteral("repeatYearValue_") + value);
        connect(chip, &QAbstractButton::clicked, this, [this, value] {
            m_state.removeYearValue(value);
            // Not from inside the chip's own click.
            QMetaObject::invokeMethod(
                this, [this] { rebuildYearValues(); }, Qt::QueuedConnection);
        });
        m_yearValues->addChip(chip);
    }
    // Index 0 puts the dates above the row of wheels, also when that row is already in the column.
    m_yearColumn->insertWidget(0, m_yearValues);
}

void RepeatTaskRepeatPicker::onYearAdd()
{
    // Only a date that was really added rebuilds the grid. A duplicate is passed over in silence,
    // even when the list is full, because the state checks for it before the limit.
    switch (m_state.addYearValue()) {
    case RepeatPickerState::AddResult::Added:
        rebuildYearValues();
        break;
    case RepeatPickerState::AddResult::Full:
        toast(maxValuesText());
        break;
    case RepeatPickerState::AddResult::Duplicate:
        break;
    }
}

// Sets one wheel between a prefix and a day suffix, with equal stretches to spread the three over
// the row. setType has stored the default by now if there was no value, so confirming without
// touching the wheel still gives an answer.
QWidget* RepeatTaskRepeatPicker::buildStepControls()
{
    const TextStyle style = buildHintTextStyle(std::nullopt, kStepTextSize);
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(buildPickerText(S::repeattask_repeat_bystep_prefix(), style, holder));
    row->addStretch(1);
    m_step = new RepeatWheelBox(1, RepeatPickerState::kStepMax, m_state.stepValue(), kStepWheelWidth,
                                kWheelHeight, holder);
    m_step->setObjectName(QStringLiteral("repeatStepWheel"));
    connect(m_step, &RepeatWheelBox::valueChanged, this, [this](int step) { m_state.setStepValue(step); });
    row->addWidget(m_step);
    row->addStretch(1);
    row->addWidget(buildPickerText(S::register_day_suffix(), style, holder));
    row->addStretch(1);
    return holder;
}

bool RepeatTaskRepeatPicker::confirm()
{
    const std::optional<RepeatPickerState::Result> result = m_state.confirm();
    // A refusal leaves the sheet open with its choices, so a value can be added and confirm tried
    // again.
    if (!result) {
        toast(S::repeattask_repeat_error());
        return false;
    }
    // Copied to a local, like the result, so that nothing after closeSheet depends on this widget
    // still existing. The callback runs last and finds the sheet already told to close.
    const OnConfirm onConfirm = m_onConfirm;
    closeSheet(this);
    if (onConfirm)
        onConfirm(result->type, result->values);
    return true;
}

} // namespace zv
