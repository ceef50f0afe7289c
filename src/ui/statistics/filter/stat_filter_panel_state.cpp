/*
 * Keeps one panel's working period, ledgers and members, and decides when each choice reaches the
 * statistics page. Presets and complete custom ranges both go through updateFilter(), which stores
 * the period, signals it and, when applying immediately, passes it on. Ledger changes arrive
 * through the working filter's own changed signal, which also reloads the members on offer, and
 * they wait for confirmBooks(). When applying immediately, period changes made on the page also
 * flow back into the panel.
 */
#include "ui/statistics/filter/stat_filter_panel_state.h"

#include "db/book_member_dao.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "ui/statistics/stat_page_state.h"

#include <QDebug>
#include <QSet>

namespace zv {

StatFilterPanelState::StatFilterPanelState(StatPageState& page, bool applyImmediately, QObject* parent)
    : QObject(parent), m_page(page), m_apply(applyImmediately)
{
    // Copies, so the page keeps its choices until they are handed over.
    m_books.copy(page.bookFilter(), false);
    m_members.copy(&page.memberFilter(), false);
    // Connected only after the copies above, so filling the working ledgers cannot count as a
    // change by the user.
    connect(&m_books, &BookFilter::changed, this, [this] {
        if (!m_booksChanged) {
            m_booksChanged = true;
            Q_EMIT booksChangedFlag();
        }
        // Members are offered for the working ledgers, confirmed or not.
        reloadMembers();
    });
    // The handler above runs only on later changes, so the first member list is read here.
    reloadMembers();
    if (m_apply) {
        // The side panel stays beside the page, whose period also changes
        // from its own switcher (a month, a whole year): it shows that one.
        connect(&page, &StatPageState::dateFilterChanged, this, [this] {
            const DateFilter& shown = m_page.dateFilter();
            // updateFilter() sets m_period before it calls the page, so a signal carrying that
            // same period compares equal here and the custom range being shown is kept.
            if (shown.year != m_period.year || shown.month != m_period.month ||
                shown.start != m_period.start || shown.end != m_period.end) {
                // applyInitFilter() writes m_custom only for a period that is no preset, so
                // without this reset an old custom range would stay on show beside a preset.
                m_custom.reset();
                applyInitFilter(shown);
            }
        });
    }
}

bool StatFilterPanelState::isDefaultDateFilter(const DateFilter& period)
{
    return period.isThisMonth() || period.isLastMonth() || period.isLastYear() || period.isThisYear() ||
           period.isThis2Year();
}

void StatFilterPanelState::applyInitFilter(const DateFilter& initial)
{
    if (!isDefaultDateFilter(initial)) {
        // Only a range carries dates; another month or year leaves the
        // custom chips on their placeholders.
        DateFilter custom;
        custom.copy(initial);
        m_custom = custom;
    }
    DateFilter period;
    period.copy(initial);
    m_period = period;
    Q_EMIT periodChanged();
}

void StatFilterPanelState::choosePreset(Preset preset)
{
    m_custom.reset();
    updateFilter(DatePreset::filter(preset));
}

void StatFilterPanelState::checkCustomFilter(const QDateTime& date, bool isStart)
{
    if (!m_custom)
        m_custom = DateFilter();
    DateFilter& custom = *m_custom;
    std::optional<QDateTime> start = custom.start;
    std::optional<QDateTime> end = custom.end;
    // Only the day counts: a start on the end's day is a one-day range.
    if (isStart) {
        start = date;
        // With 10 to 20 May chosen, a new start of 25 May clears the end and leaves the range
        // open. Picking 22 May as the end would then clear that start in the other branch.
        if (end && date.date() > end->date())
            end.reset();
    } else {
        end = date;
        if (start && date.date() < start->date())
            start.reset();
    }
    // applyInitFilter() may have copied a single month or year into the custom filter. Its numbers
    // are overwritten so that only the picked dates count.
    custom.year = -1;
    custom.month = -1;
    custom.start = start;
    custom.end = end;
    // When applying immediately, a complete range stops here and waits for confirmCustom(). In
    // both modes m_period keeps its former value while a date is missing.
    if (!m_apply && start && end) {
        DateFilter range;
        range.setTimeRangeFilter(*start, *end);
        updateFilter(range);
        return;
    }
    // The period itself is unchanged, but the time panel draws its date chips from customFilter()
    // and redraws on this signal.
    Q_EMIT periodChanged();
}

bool StatFilterPanelState::canConfirmCustom() const
{
    return m_apply && m_custom && m_custom->start && m_custom->end;
}

void StatFilterPanelState::confirmCustom()
{
    if (!canConfirmCustom())
        return;
    DateFilter range;
    range.setTimeRangeFilter(*m_custom->start, *m_custom->end);
    // m_custom stays set, so the date chips go on showing the confirmed range.
    updateFilter(range);
}

void StatFilterPanelState::updateFilter(const DateFilter& period)
{
    m_period = period;
    Q_EMIT periodChanged();
    if (!m_apply)
        return;
    // The page receives the period before the refresh is bumped, so the reload works with the new
    // one.
    m_page.setDateFilter(period);
    m_page.bumpRefresh();
}

void StatFilterPanelState::toggleBook(const Book& book)
{
    // At least one ledger stays chosen.
    if (m_books.books().size() == 1 && m_books.contains(book.bookid))
        return;
    m_books.toggle(book);
}

void StatFilterPanelState::confirmBooks()
{
    m_page.bookFilter().copy(m_books);
    m_page.bumpRefresh();
}

void StatFilterPanelState::toggleMember(const BookMember& member)
{
    m_members.toggle(member);
    if (!m_apply)
        return;
    m_page.memberFilter().copy(&m_members, false);
    m_page.bumpRefresh();
}

void StatFilterPanelState::reloadMembers()
{
    if (!AccountManager::instance().isLogin()) {
        // While signed out, the signal is sent only if there was a list to clear. A signed-in
        // reload signals even when the members come out the same.
        if (!m_memberList.isEmpty()) {
            m_memberList.clear();
            Q_EMIT memberListChanged();
        }
        return;
    }
    m_memberList = loadMemberList(m_books);
    Q_EMIT memberListChanged();
}

QList<BookMember> StatFilterPanelState::loadMemberList(const BookFilter& books)
{
    QList<BookMember> out;
    // Keyed by member id: if the first ledger lists a and b and the second b and c, the result is
    // a, b, c, with b taken from the first ledger.
    QSet<QString> seen;
    for (const Book& book : books.books()) {
        const DbResult<QList<BookMember>> members = BookMemberDao().listByBook(book.bookid);
        if (!members) {
            // A ledger whose members cannot be read is logged and skipped, so the other ledgers'
            // members are still offered.
            qWarning().noquote() << "StatFilterPanelState: members not read:" << members.error();
            continue;
        }
        for (const BookMember& member : members.value()) {
            if (seen.contains(member.id))
                continue;
            seen.insert(member.id);
            out.append(member);
        }
    }
    return out;
}

} // namespace zv
