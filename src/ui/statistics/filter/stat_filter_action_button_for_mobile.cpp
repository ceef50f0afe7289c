/*
 * Keeps one bar action whose tint tells whether the page is filtered. Changes of the period or the
 * selection and refreshes all lead to `update`, which asks `isFiltered` and swaps the button when
 * the tint differs. A tap opens the filter page with the stored confirm callback.
 */
#include "ui/statistics/filter/stat_filter_action_button_for_mobile.h"

#include "net/book_manager.h"
#include "ui/kit/bar_action.h"
#include "ui/kit/page_helpers.h"
#include "ui/statistics/stat_page_state.h"
#include "ui/theme/theme_helper.h"

#include <QAbstractButton>
#include <QHBoxLayout>

namespace zv {

StatFilterActionButtonForMobile::StatFilterActionButtonForMobile(StatPageState& page,
                                                                 StatFilterPageForMobile::OnConfirm onConfirm,
                                                                 QWidget* parent)
    : QWidget(parent), m_page(page), m_onConfirm(std::move(onConfirm))
{
    setObjectName(QStringLiteral("stat_filter_action"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // This `update` is the class's own and hides `QWidget::update`: it may replace the button, and
    // does not ask for a repaint.
    connect(&m_page, &StatPageState::dateFilterChanged, this, &StatFilterActionButtonForMobile::update);
    connect(&m_page, &StatPageState::selectionChanged, this, &StatFilterActionButtonForMobile::update);
    connect(&m_page, &StatPageState::refreshChanged, this, &StatFilterActionButtonForMobile::update);
    update();
}

bool StatFilterActionButtonForMobile::isFiltered(const StatPageState& page)
{
    const DateFilter& period = page.dateFilter();
    if (period.start && period.end)
        return true;
    const QList<Book>& books = page.bookFilter().books();
    // No ledger at all counts as filtered too, and testing the size first keeps `first()` off an
    // empty list.
    if (books.size() != 1 || books.first().bookid != BookManager::instance().getCurrentBookId())
        return true;
    return !page.memberFilter().members().isEmpty();
}

void StatFilterActionButtonForMobile::update()
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    const QColor color = isFiltered(m_page) ? theme.scheme.secondary : theme.appBarForeground;
    // The button is tested as well, since the first call has to make one whatever the colour.
    if (m_button && color == m_color)
        return;
    m_color = color;
    // The action draws its tint when made, so a new colour is a new action.
    if (m_button) {
        // `deleteLater` leaves the old button alive until the event loop runs, so it is hidden now
        // to keep it from showing beside the new one.
        m_button->hide();
        m_button->deleteLater();
    }
    m_button = buildSimpleBarAction(
        this, [this] { open(); },
        {.iconAsset = QStringLiteral("assets/icons/ic_appbar_filter.png"), .iconColor = color});
    m_button->setObjectName(QStringLiteral("stat_filter_button"));
    layout()->addWidget(m_button);
}

void StatFilterActionButtonForMobile::open()
{
    gotoPage(this, BasePage::create<StatFilterPageForMobile>(m_page, m_onConfirm));
}

} // namespace zv
