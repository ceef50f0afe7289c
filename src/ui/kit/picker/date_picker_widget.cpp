/*
 * Lays out the sheet's header, its two stacked pages and the chip row, and keeps them in step with
 * one DatePickerState. Calendar picks and day chips change that state first; the outcome it
 * returns then decides in onChooseDate whether the value goes to the caller or the other page
 * opens. showMode puts up the page of the state's mode, and refresh rewrites the title and chips
 * from the state. The constructor has to build header, pages and chips before its first showMode,
 * which uses them.
 */
#include "ui/kit/picker/date_picker_widget.h"

#include "core/responsive.h"
#include "i18n/s.h"
#include "ui/kit/picker/custom_time_picker.h"
#include "ui/kit/picker/picker_calendar.h"
#include "ui/kit/picker/quick_date_chip.h"
#include "ui/theme/font_configs.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace zv {

namespace {

constexpr int kTitleSize = 18;
constexpr int kQuickRowBottom = 24;

QPushButton* textButton(const QString& text, const QColor& color, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setFlat(true);
    // Reachable with Tab, but a click leaves the focus where it was (on the
    // wheels, when they show).
    b->setFocusPolicy(Qt::TabFocus);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(
        QStringLiteral("QPushButton { background-color: transparent; color: %1; font-weight: bold;"
                       " padding: 6px 12px; }")
            .arg(color.name()));
    return b;
}

} // namespace

DatePickerWidget::DatePickerWidget(const DatePickerParams& params,
                                   std::function<void(const QDateTime&)> onConfirm,
                                   std::function<void()> onCancel, QWidget* parent)
    : QWidget(parent), m_state(params), m_showQuickDates(params.showQuickDates),
      m_onConfirm(std::move(onConfirm)), m_onCancel(std::move(onCancel))
{
    setObjectName(QStringLiteral("datePicker"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());

    m_pages = new QStackedWidget(this);
    buildCalendar();
    m_pages->addWidget(m_calendar);
    m_timePage = new QWidget(m_pages);
    auto* timeColumn = new QVBoxLayout(m_timePage);
    timeColumn->setContentsMargins(0, 0, 0, 0);
    // showMode inserts the wheels at index 1, between these two stretches, which keeps them
    // vertically centred.
    timeColumn->addStretch(1);
    timeColumn->addStretch(1);
    m_pages->addWidget(m_timePage);
    column->addWidget(m_pages, 1);

    // Without the row the chip pointers stay null, and refresh returns before it touches them.
    // There is no mode chip then either, so only a date choice leads to the time page.
    if (m_showQuickDates)
        column->addWidget(buildQuickRow());
    showMode();
}

// Null until the time mode first opens. Back in date mode it still gives the last picker, which
// stays on the hidden page until the time mode opens again.
CustomTimePicker* DatePickerWidget::timePicker() const
{
    return m_timePicker;
}

QWidget* DatePickerWidget::buildHeader()
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(4, 4, 4, 4);
    auto* cancel = textButton(S::common_cancel(), theme.hintColor, header);
    cancel->setObjectName(QStringLiteral("datePickerCancel"));
    auto* confirm = textButton(S::common_confirm(), theme.textButtonText, header);
    confirm->setObjectName(QStringLiteral("datePickerConfirm"));
    m_title = new QLabel(header);
    m_title->setObjectName(QStringLiteral("datePickerTitle"));
    // The title can come from the caller; as plain text, any markup in it shows as typed instead
    // of being rendered.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setFont(FontConfigs::font(kTitleSize));
    row->addWidget(cancel);
    row->addStretch(1);
    row->addWidget(m_title);
    row->addStretch(1);
    row->addWidget(confirm);

    connect(cancel, &QPushButton::clicked, this, [this] {
        if (m_onCancel)
            m_onCancel();
    });
    connect(confirm, &QPushButton::clicked, this, &DatePickerWidget::onConfirm);
    return header;
}

void DatePickerWidget::buildCalendar()
{
    m_calendar = new PickerCalendar(this);
    m_calendar->setObjectName(QStringLiteral("datePickerCalendar"));
    m_calendar->setDateRange(m_state.minDate().date(), m_state.maxDate().date());
    m_calendar->setSelectedDate(m_state.currentValue().date());
    connect(m_calendar, &PickerCalendar::dayChosen, this,
            [this](QDate date) { onChooseDate(m_state.chooseCalendarDate(date)); });
    // A year counts as a complete date choice, just like a day: it confirms at once without a
    // time, and opens the wheels with one.
    connect(m_calendar, &PickerCalendar::yearChosen, this,
            [this](int year) { onChooseDate(m_state.chooseCalendarYear(year)); });
}

QWidget* DatePickerWidget::buildQuickRow()
{
    auto* quick = new QWidget(this);
    auto* row = new QHBoxLayout(quick);
    row->setContentsMargins(4, 8, 4, kQuickRowBottom);
    row->setSpacing(0);
    row->addStretch(1);
    auto addChip = [&](const QString& name) {
        auto* chip = new QuickDateChip(quick);
        chip->setObjectName(name);
        row->addWidget(chip);
        row->addStretch(1);
        return chip;
    };
    // The index is the number of days back, here and in refresh. All the chips are built once;
    // refresh hides those the minimum rules out. The handler copies the index, since the loop
    // variable is gone by the time of a click.
    for (int days = 0; days < int(m_dayChips.size()); ++days) {
        m_dayChips[days] = addChip(QStringLiteral("quickDay%1").arg(days));
        connect(m_dayChips[days], &QuickDateChip::clicked, this,
                [this, days] { onChooseDate(m_state.chooseQuickDay(days)); });
    }
    m_modeChip = addChip(QStringLiteral("modeChip"));
    connect(m_modeChip, &QuickDateChip::clicked, this, &DatePickerWidget::toggleMode);
    return quick;
}

// The state already holds the choice here, and for SwitchMode its mode has already flipped, so
// showMode only follows it. A day chip pressed in time mode therefore leads back to the calendar.
void DatePickerWidget::onChooseDate(DatePickerState::Outcome outcome)
{
    if (outcome == DatePickerState::Outcome::Confirm) {
        // Refreshed before the caller hears of the choice, because the caller may close the sheet
        // inside onConfirm; nothing of this widget is used after that call.
        refresh();
        onConfirm();
        return;
    }
    showMode();
}

void DatePickerWidget::onConfirm()
{
    if (m_onConfirm)
        m_onConfirm(m_state.currentValue());
}

void DatePickerWidget::toggleMode()
{
    m_state.toggleMode();
    showMode();
}

void DatePickerWidget::showMode()
{
    if (m_state.mode() == DatePickerState::Mode::Date) {
        // The day chips and the clamp to the minimum can move the value without the calendar, so
        // its selection is set again each time its page opens.
        m_calendar->setSelectedDate(m_state.currentValue().date());
        m_pages->setCurrentWidget(m_calendar);
    } else {
        // The wheels start afresh from the value each time the mode opens.
        if (m_timePicker) {
            // deleteLater leaves the old picker in the column until the event loop runs. Hidden,
            // it takes no room there beside the new one.
            m_timePicker->hide();
            m_timePicker->deleteLater();
        }
        m_timePicker = new CustomTimePicker(
            m_state.currentValue(),
            [this](const QDateTime& time) {
                // Stored first, so that refresh reads the new value. The state takes only hour and
                // minute: a report of 8 March 00:00 turns 7 March 23:59 into 7 March 00:00.
                m_state.timeChanged(time);
                refresh();
            },
            [this] { onConfirm(); }, m_timePage);
        // The cast holds because the constructor gives this page a QVBoxLayout.
        auto* column = static_cast<QVBoxLayout*>(m_timePage->layout());
        column->insertWidget(1, m_timePicker);
        m_pages->setCurrentWidget(m_timePage);
    }
    refresh();
}

void DatePickerWidget::refresh()
{
    m_title->setText(m_state.title());
    if (!m_showQuickDates)
        return;
    // With a minimum 36 hours before now the list is 0 and 1, so the chip for two days back is
    // hidden.
    const QList<int> days = m_state.quickDays();
    const bool small = isSmallPhone();
    for (int d = 0; d < int(m_dayChips.size()); ++d) {
        QuickDateChip* chip = m_dayChips[d];
        chip->setVisible(days.contains(d));
        chip->setText(DatePickerState::quickDayText(d, small));
        chip->setSelected(m_state.isQuickDaySelected(d));
    }
    m_modeChip->setVisible(m_state.withTime());
    m_modeChip->setText(m_state.modeChipText());
}

bool DatePickerWidget::isSmallPhone() const
{
    // The main window's width decides, also when the sheet is a dialog of
    // its own.
    const QWidget* host = window();
    // window() stops at the nearest window, so each turn crosses from a dialog to the window of
    // its parent. The climb ends at a window without a parent.
    while (host->parentWidget())
        host = host->parentWidget()->window();
    return Responsive::isSmallPhone(QSizeF(host->size()));
}

void DatePickerWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The chips' short or long texts depend on the window's size, so they are chosen again here.
    refresh();
}

void DatePickerWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_focusPlaced) {
        // Only the first show places the focus; showing the sheet again leaves it where it was.
        m_focusPlaced = true;
        // The keys go to the calendar, where arrows and Enter pick a day, and
        // pass on to the wheels when they replace it; not to Cancel, the
        // first control of the sheet. A sheet that takes the keys itself as
        // it opens hands them on once it has settled.
        placeFocus();
        // Tied to this widget as its context, the queued call is dropped if the widget is
        // destroyed first.
        QTimer::singleShot(0, this, &DatePickerWidget::placeFocus);
    }
    refresh();
}

void DatePickerWidget::placeFocus()
{
    // The wheels take the focus themselves when they show.
    if (m_state.mode() != DatePickerState::Mode::Date)
        return;
    const QWidget* holder = window()->focusWidget();
    // The calendar takes the focus when nothing in the window holds it, or when the holder is the
    // picker itself or lies outside it. A control inside the picker keeps it, so the queued second
    // call doesn't undo a move made in the meantime.
    if (!holder || holder->isAncestorOf(this) || !isAncestorOf(holder))
        m_calendar->setFocus(Qt::OtherFocusReason);
}

} // namespace zv
