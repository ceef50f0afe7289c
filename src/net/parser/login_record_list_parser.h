#pragma once

#include "model/login_record.h"
#include "net/parser/record_list_parser.h"

namespace zv {

/// `list of LoginRecord`: the devices on which the account is signed in.
using LoginRecordListParser = RecordListParser<LoginRecord>;

} // namespace zv
