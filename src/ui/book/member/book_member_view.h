#pragma once

#include "model/book_member.h"

#include <QList>

namespace zv {

/// The view side of the member list: receives the members of a book.
class BookMemberView
{
public:
    virtual ~BookMemberView() = default;
    virtual void onGetMembers(const QList<BookMember>& members) = 0;
};

} // namespace zv
