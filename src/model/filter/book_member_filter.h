#pragma once

#include "model/book_member.h"
#include "model/filter/base_filter.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <optional>

namespace zv {

/// The members whose bills a statistic or bill-list sheet keeps, each known
/// by its user id, in the order they were chosen. Not part of the local
/// queries: holders apply it to the bills they loaded. Views listen to
/// `changed`, emitted synchronously after each change made by the
/// operations that say so. Key "members", value the user ids joined by ",".
class BookMemberFilter final : public QObject, public BaseFilter<QString>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BookMemberFilter)

public:
    /// A filter holding `member` when one is given (as by addMember).
    explicit BookMemberFilter(const std::optional<BookMember>& member = std::nullopt,
                              QObject* parent = nullptr);

    const QList<BookMember>& members() const { return m_members; }

    /// None does nothing. Otherwise appends the member unless one with its
    /// id is chosen already, and notifies in either case.
    void addMember(const std::optional<BookMember>& member);
    bool contains(const QString& userId) const;
    bool contains2(const BookMember& member) const { return contains(member.id); }
    /// Removes the member with the same id, or appends it; notifies.
    void toggle(const BookMember& member);
    /// None does nothing; otherwise takes the other filter's members and
    /// notifies unless `notify` is false.
    void copy(const BookMemberFilter* other, bool notify = true);
    /// The chosen user ids.
    QSet<QString> asSet() const;

    QString getKey() const override;
    QString getValue() const override;

Q_SIGNALS:
    void changed();

private:
    qsizetype indexOf(const QString& userId) const;

    QList<BookMember> m_members;
};

} // namespace zv
