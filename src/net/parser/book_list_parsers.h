#pragma once

#include "model/book.h"
#include "model/book_member.h"
#include "model/book_type.h"
#include "net/parser/record_list_parser.h"

namespace zv {

/// `list of Book` from "list"; each book with its members and configuration.
using BookListParser = RecordListParser<Book>;
/// `list of BookMember`.
using BookMemberListParser = RecordListParser<BookMember>;
/// `list of BookType`.
using BookTypeListParser = RecordListParser<BookType>;

} // namespace zv
