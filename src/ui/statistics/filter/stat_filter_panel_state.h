#pragma once

#include "model/book_member.h"
#include "model/filter/book_filter.h"
#include "model/filter/book_member_filter.h"
#include "model/filter/date_filter.h"
#include "model/filter/date_preset.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <optional>

namespace zv {

class StatPageState;

/// The working choices of one statistics filter panel, made with the panel
/// and gone with it: the period shown as chosen (first all time, then the
/// page's period once the panel has drawn), the custom range being edited,
/// and copies of the page's ledgers and members taken silently when the
/// panel is made, so every new panel starts from the page's choices.
///
/// In the side panel (`applyImmediately`) a preset period, a confirmed
/// custom range, the confirmed ledgers and every member tap reach the page
/// at once, each with one reload. On the phone page nothing reaches the
/// page here: its Confirm hands over `period()`, `books()` and `members()`.
class StatFilterPanelState final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatFilterPanelState)

public:
    using Preset = DatePreset::Kind;

    StatFilterPanelState(StatPageState& page, bool applyImmediately, QObject* parent = nullptr);

    /// This month, last month, last year, this year or last-and-this-year;
    /// all time and any other period are not.
    static bool isDefaultDateFilter(const DateFilter& period);

    bool applyImmediately() const { return m_apply; }
    StatPageState& page() const { return m_page; }

    /// The period shown as chosen.
    const DateFilter& period() const { return m_period; }
    /// The custom range being edited; none when none is.
    const std::optional<DateFilter>& customFilter() const { return m_custom; }
    BookFilter& books() { return m_books; }
    const BookFilter& books() const { return m_books; }
    BookMemberFilter& members() { return m_members; }
    const BookMemberFilter& members() const { return m_members; }

    /// Takes the page's period as the panel's, once it has drawn: a period
    /// no preset chip shows also becomes the custom range being edited.
    void applyInitFilter(const DateFilter& initial);
    /// A preset chip: ends any custom editing and chooses its period.
    void choosePreset(Preset preset);
    /// A date picked for the start (`isStart`) or the end of the custom range.
    /// A start after the end clears the end, an end before the start clears
    /// the start. On the phone page a complete range becomes the period.
    void checkCustomFilter(const QDateTime& date, bool isStart);
    /// Whether the custom range's Confirm chip shows (side panel, both dates).
    bool canConfirmCustom() const;
    /// The custom range's Confirm chip.
    void confirmCustom();
    /// Chooses the period; in the side panel also the page's, with one reload.
    void updateFilter(const DateFilter& period);

    /// A ledger card tapped: adds or removes it, but never the only one left.
    void toggleBook(const Book& book);
    /// Whether the working ledgers changed since the panel was made; never
    /// goes back to false.
    bool booksChanged() const { return m_booksChanged; }
    /// Whether the ledgers' Confirm chip shows.
    bool canConfirmBooks() const { return m_apply && m_booksChanged; }
    /// The ledgers' Confirm chip: the page takes the working ledgers, one reload.
    void confirmBooks();

    /// A member tapped: adds or removes it; in the side panel the page takes
    /// the members silently, then one reload.
    void toggleMember(const BookMember& member);
    /// The members offered: those of the working ledgers in their order,
    /// each user once (the first kept); empty while signed out.
    const QList<BookMember>& memberList() const { return m_memberList; }
    /// Reads `memberList` again from the local member table.
    void reloadMembers();
    /// The members of the ledgers, in order, each user once.
    static QList<BookMember> loadMemberList(const BookFilter& books);

Q_SIGNALS:
    /// The period or the custom range changed.
    void periodChanged();
    void booksChangedFlag();
    void memberListChanged();

private:
    StatPageState& m_page;
    const bool m_apply;
    DateFilter m_period;
    std::optional<DateFilter> m_custom;
    BookFilter m_books;
    BookMemberFilter m_members;
    bool m_booksChanged = false;
    QList<BookMember> m_memberList;
};

} // namespace zv
