#include "ui/kit/picker/date_picker_widget.h"

#include "core/clock.h"
#include "core/responsive.h"
#include "i18n/s.h"
#include "ui/kit/picker/custom_time_picker.h"
#include "ui/kit/picker/quick_date_chip.h"
#include "ui/theme/font_configs.h"
#include "ui/theme/theme_helper.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTextCharFormat>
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
    timeColumn->addStretch(1);
    timeColumn->addStretch(1);
    m_pages->addWidget(m_timePage);
    column->addWidget(m_pages, 1);

    if (m_showQuickDates)
        column->addWidget(buildQuickRow());
    showMode();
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
    const ThemeData& theme = ThemeHelper::currentTheme();
    const QColor text = theme.bodyMedium.color;
    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("datePickerCalendar"));
    m_calendar->setLocale(QLocale());
    // Typed dates would open the calendar's own editor; a date is chosen by
    // clicking it or by Enter on the highlighted day.
    m_calendar->setDateEditEnabled(false);
    m_calendar->setGridVisible(false);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    m_calendar->setDateRange(m_state.minDate().date(), m_state.maxDate().date());
    m_calendar->setSelectedDate(m_state.currentValue().date());

    QPalette palette = m_calendar->palette();
    palette.setColor(QPalette::Highlight, theme.scheme.secondary);
    palette.setColor(QPalette::HighlightedText, theme.scheme.onSecondary);
    palette.setColor(QPalette::Base, theme.bottomSheetBackground);
    palette.setColor(QPalette::Window, theme.bottomSheetBackground);
    m_calendar->setPalette(palette);

    // The month and year header on the sheet's own colour, not on the
    // selection colour the calendar gives it by default.
    if (auto* navigation = m_calendar->findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"))) {
        QPalette bar = navigation->palette();
        bar.setColor(QPalette::Highlight, theme.bottomSheetBackground);
        bar.setColor(QPalette::HighlightedText, text);
        bar.setColor(QPalette::ButtonText, text);
        navigation->setPalette(bar);
    }

    QTextCharFormat weekday;
    weekday.setForeground(text);
    for (Qt::DayOfWeek day : {Qt::Saturday, Qt::Sunday})
        m_calendar->setWeekdayTextFormat(day, weekday);
    QTextCharFormat header;
    header.setForeground(theme.hintColor);
    header.setBackground(theme.bottomSheetBackground);
    m_calendar->setHeaderTextFormat(header);
    QTextCharFormat today;
    today.setForeground(theme.scheme.secondary);
    today.setFontWeight(QFont::Bold);
    m_calendar->setDateTextFormat(Clock::instance().now().date(), today);

    connect(m_calendar, &QCalendarWidget::clicked, this,
            [this](QDate date) { onChooseDate(m_state.chooseCalendarDate(date)); });
    // Enter picks the highlighted day. The calendar's activated signal would
    // also fire on the second click of a double click, after the first one
    // already chose.
    if (QWidget* view = m_calendar->focusProxy())
        view->installEventFilter(this);
    m_yearEdit = m_calendar->findChild<QSpinBox*>(QStringLiteral("qt_calendar_yearedit"));
    if (m_yearEdit)
        m_yearEdit->installEventFilter(this);
    // The calendar closes its year field and then turns to that year's page
    // in one go; a page change right after the field closed on another year
    // is a year choice.
    connect(m_calendar, &QCalendarWidget::currentPageChanged, this, [this](int year, int) {
        if (!m_yearPicked)
            return;
        m_yearPicked = false;
        onChooseDate(m_state.chooseCalendarYear(year));
    });
}

QWidget* DatePickerWidget::buildQuickRow()
{
    auto* quick = new QWidget(this);
    auto* row = new QHBoxLayout(quick);
    row->setContentsMargins(8, 8, 8, kQuickRowBottom);
    row->setSpacing(0);
    row->addStretch(1);
    auto addChip = [&](const QString& name) {
        auto* chip = new QuickDateChip(quick);
        chip->setObjectName(name);
        row->addWidget(chip);
        row->addStretch(1);
        return chip;
    };
    for (int days = 0; days < int(m_dayChips.size()); ++days) {
        m_dayChips[days] = addChip(QStringLiteral("quickDay%1").arg(days));
        connect(m_dayChips[days], &QuickDateChip::clicked, this,
                [this, days] { onChooseDate(m_state.chooseQuickDay(days)); });
    }
    m_modeChip = addChip(QStringLiteral("modeChip"));
    connect(m_modeChip, &QuickDateChip::clicked, this, &DatePickerWidget::toggleMode);
    return quick;
}

bool DatePickerWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_yearEdit) {
        if (event->type() == QEvent::Show) {
            m_yearAtEditStart = m_calendar->yearShown();
            m_yearPicked = false;
        } else if (event->type() == QEvent::Hide) {
            m_yearPicked = static_cast<QSpinBox*>(m_yearEdit)->value() != m_yearAtEditStart;
        }
        return false;
    }
    if (m_calendar && watched == m_calendar->focusProxy() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            onChooseDate(m_state.chooseCalendarDate(m_calendar->selectedDate()));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DatePickerWidget::onChooseDate(DatePickerState::Outcome outcome)
{
    if (outcome == DatePickerState::Outcome::Confirm) {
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
        m_calendar->setSelectedDate(m_state.currentValue().date());
        m_pages->setCurrentWidget(m_calendar);
    } else {
        // The wheels start afresh from the value each time the mode opens.
        if (m_timePicker) {
            m_timePicker->hide();
            m_timePicker->deleteLater();
        }
        m_timePicker = new CustomTimePicker(
            m_state.currentValue(),
            [this](const QDateTime& time) {
                m_state.timeChanged(time);
                refresh();
            },
            [this] { onConfirm(); }, m_timePage);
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
    while (host->parentWidget())
        host = host->parentWidget()->window();
    return Responsive::isSmallPhone(QSizeF(host->size()));
}

void DatePickerWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    refresh();
}

void DatePickerWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_focusPlaced) {
        m_focusPlaced = true;
        // The keys go to the calendar (arrows and Enter pick a day), not to
        // Cancel as the first control of the sheet; from there the focus
        // passes to the wheels when they replace the calendar.
        const QWidget* holder = window()->focusWidget();
        if (!holder || !isAncestorOf(holder))
            m_pages->currentWidget()->setFocus(Qt::OtherFocusReason);
    }
    refresh();
}

} // namespace zv
