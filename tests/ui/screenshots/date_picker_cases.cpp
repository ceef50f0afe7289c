/*
 * Registers pictures of the date and time picker in both of its modes, and of the date wheels in a
 * sheet. buildHost makes the page behind and pins the clock before any picker exists, then the
 * show functions open a sheet on the hosted page. The pinned day is 5 March 2024, and the dates
 * passed to the pickers are fixed too, so the pictures do not depend on the day they are taken.
 */
#include "i18n/s.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "support/fake_clock.h"
#include "support/local_date_time.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/picker/custom_date_picker.h"
#include "ui/kit/picker/date_picker_widget.h"
#include "ui/kit/show_sheet.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

using namespace zv;
using namespace zv::test;

namespace {

/// Pins "now" for as long as the window it belongs to lives, so the quick
/// chips and today's ring come out the same every day.
class PinnedClock final : public QObject
{
public:
    // Being a child of the owner, the object and its clock member go away with the window, which
    // ends the pinning.
    explicit PinnedClock(QObject* owner)
        : QObject(owner), m_clock(localDateTime(2024, 3, 5, 14, 20, 33).toMSecsSinceEpoch())
    {
    }

private:
    FakeClock m_clock;
};

std::unique_ptr<QWidget> buildHost(const ScreenshotContext&)
{
    auto* page = new QLabel(S::bill_list_title());
    page->setAlignment(Qt::AlignCenter);
    page->setAutoFillBackground(true);
    std::unique_ptr<QWidget> window = hostPage(page);
    // The window takes ownership through the QObject parent, so the pointer need not be kept.
    new PinnedClock(window.get());
    return window;
}

/// A bill's time: a date and a time of day, opened on a day other than
/// today so both the chosen day and today show.
DatePickerWidget* openDatePicker(QWidget* window)
{
    // Filled in by the factory, which captures this local by reference. If the factory is not run
    // it stays null, and the callers check for that.
    DatePickerWidget* picker = nullptr;
    openSheet(hostTop(window), [&picker](QWidget* sheet) {
        picker = new DatePickerWidget(
            {.initDate = localDateTime(2024, 3, 12, 8, 5, 0), .withTime = true},
            [sheet](const QDateTime&) { closeSheet(sheet); }, [sheet] { closeSheet(sheet); });
        return picker;
    });
    return picker;
}

void showDateMode(QWidget* window, const ScreenshotContext&)
{
    QVERIFY(openDatePicker(window));
}

void showTimeMode(QWidget* window, const ScreenshotContext&)
{
    DatePickerWidget* picker = openDatePicker(window);
    QVERIFY(picker);
    // Finds the chip by object name, so renaming it in the picker breaks this step.
    auto* modeChip = picker->findChild<QAbstractButton*>(QStringLiteral("modeChip"));
    QVERIFY(modeChip);
    QTest::mouseClick(modeChip, Qt::LeftButton);
    // Proves that the click switched the mode; otherwise the date view could be pictured under the
    // time case's name.
    QCOMPARE(picker->mode(), DatePickerState::Mode::Time);
}

void showDateWheels(QWidget* window, const ScreenshotContext&)
{
    const bool opened = openSheet(hostTop(window), [](QWidget* sheet) {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 24);
        column->setSpacing(0);
        column->addWidget(buildSheetTitle(S::select_date(), content));
        // A leap day, so the February wheel has to reach 29.
        column->addWidget(new CompatDatePicker(localDateTime(2024, 2, 29, 9, 41), {}, content));
        Q_UNUSED(sheet)
        return content;
    });
    QVERIFY(opened);
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("date_picker_date"), buildHost, showDateMode});
ZV_SCREENSHOT_CASE({QStringLiteral("date_picker_time"), buildHost, showTimeMode});
ZV_SCREENSHOT_CASE({QStringLiteral("date_wheels"), buildHost, showDateWheels});
