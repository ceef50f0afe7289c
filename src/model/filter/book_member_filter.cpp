/*
 * Keeps an ordered selection of members, found by user id through indexOf, and signals changed
 * after the list has been updated. The signal does not prove a difference: adding a member already
 * held sends it too.
 */
#include "model/filter/book_member_filter.h"

#include <QStringList>

namespace zv {

BookMemberFilter::BookMemberFilter(const std::optional<BookMember>& member, QObject* parent) : QObject(parent)
{
    addMember(member);
}

qsizetype BookMemberFilter::indexOf(const QString& userId) const
{
    for (qsizetype i = 0; i < m_members.size(); ++i) {
        if (m_members[i].id == userId)
            return i;
    }
    return -1;
}

void BookMemberFilter::addMember(const std::optional<BookMember>& member)
{
    if (!member)
        return;
    if (!contains(member->id))
        m_members.append(*member);
    Q_EMIT changed();
}

bool BookMemberFilter::contains(const QString& userId) const
{
    return indexOf(userId) >= 0;
}

void BookMemberFilter::toggle(const BookMember& member)
{
    // Looked up once and used for both the test and the removal; -1 means the member is not held
    // and gets appended.
    const qsizetype i = indexOf(member.id);
    if (i >= 0)
        m_members.removeAt(i);
    else
        m_members.append(member);
    Q_EMIT changed();
}

void BookMemberFilter::copy(const BookMemberFilter* other, bool notify)
{
    if (!other)
        return;
    // Replaces the whole selection; nothing is merged with the members held before.
    m_members = other->m_members;
    if (notify)
        Q_EMIT changed();
}

QSet<QString> BookMemberFilter::asSet() const
{
    QSet<QString> out;
    for (const BookMember& m : m_members)
        out.insert(m.id);
    return out;
}

QString BookMemberFilter::getKey() const
{
    return QStringLiteral("members");
}

QString BookMemberFilter::getValue() const
{
    QStringList parts;
    for (const BookMember& m : m_members)
        parts << m.id;
    // Ids are joined as they are, without escaping, in the order chosen.
    return parts.join(QLatin1Char(','));
}

} // namespace zv
