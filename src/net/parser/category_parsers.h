#pragma once

#include "model/card.h"
#include "model/category.h"
#include "model/category_icon.h"
#include "model/currency.h"
#include "net/parser/record_list_parser.h"
#include "net/parser/record_parser.h"

namespace zv {

/// `list of Category` from "list"; empty entries and entries without "id" are left out.
using CateListParser = RecordListParser<Category>;
/// `list of CategoryIcon` from "list".
using CateIconListParser = RecordListParser<CategoryIcon>;
/// The data object as a `Category`; none when it holds no category.
using CategoryParser = RecordParser<Category>;
/// `list of Card` from "list"; entries without "id" are left out.
using CardListParser = RecordListParser<Card>;
/// The data object as a `Card`; none when it has no "id".
using CardParser = RecordParser<Card>;
/// `list of Currency` from "list", with their prices against the base currency.
using CurrencyListParser = RecordListParser<Currency>;

} // namespace zv
