/*
 * Builds pictures of the month and year choosers, the period switchers and the desktop app bar
 * under a fixed date, so they look the same on whatever day they are taken. PinnedState holds the
 * fake clock and, if asked, a signed-in user with a named book, and the window owns it. The
 * choosers are opened by a second function, so their builder can pin the date after making the
 * backdrop. The two page cases must pin it before the page is built, and hand the object to the
 * window afterwards.
 */
#include "i18n/s.h"
#include "model/book.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "support/fake_clock.h"
#include "support/local_date_time.h"
#include "ui/home/app_bar_chose_month_widget.h"
#include "ui/home/book_entry_for_pc.h"
#include "ui/kit/base_page.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/picker/date_picker_title_widget.h"
#include "ui/kit/picker/month_slider.h"
#include "ui/kit/picker/month_switch_arrow_button.h"
#include "ui/kit/picker/period_holder.h"
#include "ui/kit/picker/range_year_switch_widget.h"
#include "ui/kit/picker/zv_month_picker.h"
#include "ui/kit/picker/zv_year_picker.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QTest>
#include <QVBoxLayout>

using namespace zv;
using namespace zv::test;

namespace {

/// Pins "now" and a signed-in user with a named book for as long as the
/// window it belongs to lives.
class PinnedState final : public QObject
{
public:
    // The clock is a member set up in the initializer list, so the date is pinned at 10 June 2025,
    // 9:00 local time, with or without a sign-in.
    explicit PinnedState(QObject* owner, bool signIn)
        : QObject(owner), m_clock(localDateTime(2025, 6, 10, 9, 0, 0).toMSecsSinceEpoch())
    {
        // Leaves m_signedIn false, which tells the destructor not to touch the account or the
        // book.
        if (!signIn)
            return;
        AccountManager::instance().onPreLogin(User(QStringLiteral("700")), QStringLiteral("t"));
        // Read after the sign-in and changed as a local copy; updateCurrentBook() below puts the
        // new name and cover in place.
        Book book = BookManager::instance().currentBook();
        book.name = S::book_default_name();
        book.cover = QStringLiteral("-");
        BookManager::instance().updateCurrentBook(book);
        m_signedIn = true;
    }
    // The account is reset before the book manager is set up again, so init() runs without the
    // case's user. The body runs before the members are destroyed, so the clock is still pinned
    // during both calls.
    ~PinnedState() override
    {
        if (!m_signedIn)
            return;
        AccountManager::instance().resetForTest();
        BookManager::instance().init();
    }
    Q_DISABLE_COPY_MOVE(PinnedState)

private:
    FakeClock m_clock;
    // Remembers whether this object signed in, so cleanup undoes just what the constructor did.
    bool m_signedIn = false;
};

std::unique_ptr<QWidget> buildBackdrop(const ScreenshotContext& context)
{
    std::unique_ptr<QWidget> window = hostBackdrop(context);
    // Pinning after the backdrop is early enough, because the chooser is built later, in the
    // case's second function. The window owns the object.
    new PinnedState(window.get(), false);
    return window;
}

void openMonthChooser(QWidget* window, const ScreenshotContext&)
{
    const bool opened = openSheet(hostTop(window), [](QWidget*) {
        return buildChooseMonthSheet(2025, 3, {}, S::budget_year(), std::nullopt, true);
    });
    // Checked outside the lambda, since QVERIFY returns without a value and the lambda has to
    // return the sheet.
    QVERIFY(opened);
}

void openYearChooser(QWidget* window, const ScreenshotContext&)
{
    showYearPicker(hostTop(window), {}, std::nullopt, QDate(2021, 11, 30));
}

/// The period switchers on one page: the Monthly / Annual switch, the
/// month arrows, the year-range switch and the month slider.
class PeriodSwitchersPage final : public BasePage
{
public:
    // The period is set before the body runs, because the slider takes its address and the label
    // reads its title. May 2025 is the month before the pinned date.
    explicit PeriodSwitchersPage(Key key) : BasePage(key), m_period(DateFilter::create(2025, 5))
    {
        setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(16);
        ZVAppBar::Params bar;
        bar.titleWidget = new DatePickerTitleWidget(DateFilter::newYearFilter(2024), {});
        bar.centerTitle = true;
        layout->addWidget(new ZVAppBar(std::move(bar), this));
        // The slider works on the page's own period. The label between the arrows reads the title
        // once, so it agrees with the slider when built but is not updated here if the period
        // changes.
        layout->addWidget(new MonthSlider(&m_period, this));

        auto* arrows = new QHBoxLayout;
        // Equal stretches on both sides keep the arrows and the label centred; the year row below
        // does the same.
        arrows->addStretch();
        arrows->addWidget(new MonthSwitchArrowButton(
            true, [] {}, this));
        // The arrows frame the period they step through, as on the calendar.
        auto* period = new PlainLabel(m_period.period().getTitle(), this);
        applyTextStyle(period, ThemeHelper::currentTheme().titleMedium);
        arrows->addWidget(period);
        // This arrow gets an empty callback, while the first one gets a callable that does
        // nothing, so the row shows an arrow with an action beside one without.
        arrows->addWidget(new MonthSwitchArrowButton(false, {}, this));
        arrows->addStretch();
        layout->addLayout(arrows);

        auto* years = new QHBoxLayout;
        years->addStretch();
        // The upper year, 2025, is the year of the pinned clock.
        years->addWidget(new RangeYearSwitchWidget({.span = 4, .minYear = -1, .maxYear = 2025}, {}, this));
        years->addStretch();
        layout->addLayout(years);
        layout->addStretch();
    }

private:
    PeriodHolder m_period;
};

std::unique_ptr<QWidget> buildSwitchers(const ScreenshotContext&)
{
    // Created without a parent because the window does not exist yet, while the page must already
    // see the pinned date. The unique_ptr owns it until then.
    auto pinned = std::make_unique<PinnedState>(nullptr, false);
    std::unique_ptr<QWidget> window = hostPage(BasePage::create<PeriodSwitchersPage>());
    // Ownership passes from the unique_ptr to the window, so the date stays pinned until the
    // window is destroyed.
    pinned.release()->setParent(window.get());
    return window;
}

/// A desktop app bar: the current book's entry as the title and the home
/// month's chooser beside it.
class DesktopBarPage final : public BasePage
{
public:
    explicit DesktopBarPage(Key key) : BasePage(key)
    {
        setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        ZVAppBar::Params bar;
        bar.titleWidget = new BookEntryForPC;
        bar.actions = {new AppBarChoseMonthWidget({.year = 2024, .month = 3, .showRangeConfig = true})};
        layout->addWidget(new ZVAppBar(std::move(bar), this));
        ZVAppBar::Params budget;
        // A second bar with a chooser for a whole year. Its title builder ignores the month and
        // joins the translated budget text, a space and the year 2024.
        budget.titleWidget = new AppBarChoseMonthWidget(
            {.year = 2024,
             .month = -1,
             .titleBuilder = [](int year, int) -> std::optional<QString> {
                 return S::budget_year() + QLatin1Char(' ') + QString::number(year);
             },
             .fullYearText = S::budget_year()});
        layout->addWidget(new ZVAppBar(std::move(budget), this));
        layout->addStretch();
    }
};

std::unique_ptr<QWidget> buildDesktopBar(const ScreenshotContext&)
{
    // Signed in before the entry is built, so it shows the book.
    auto pinned = std::make_unique<PinnedState>(nullptr, true);
    std::unique_ptr<QWidget> window = hostPage(BasePage::create<DesktopBarPage>());
    // From here the window owns the pinned state, and destroying the window also signs the user
    // out and sets the book manager up again.
    pinned.release()->setParent(window.get());
    return window;
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("month_chooser"), buildBackdrop, openMonthChooser});
ZV_SCREENSHOT_CASE({QStringLiteral("year_chooser"), buildBackdrop, openYearChooser});
ZV_SCREENSHOT_CASE({QStringLiteral("period_switchers"), buildSwitchers, {}});
ZV_SCREENSHOT_CASE({QStringLiteral("desktop_book_bar"), buildDesktopBar, {}});
