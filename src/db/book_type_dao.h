#pragma once

#include "db/base_dao.h"
#include "model/book_type.h"

namespace zv {

/// The kinds of book offered when a book is created, in "book_type".
class BookTypeDao final : public BaseDao<BookType>
{
public:
    BookTypeDao() : BaseDao(QStringLiteral("book_type")) {}
};

} // namespace zv
