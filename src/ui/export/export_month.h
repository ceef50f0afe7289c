#pragma once

#include "model/bill.h"

#include <QByteArray>
#include <QList>

namespace zv {

/// One month of an export as its reading hands it over: its bills, or the
/// rows' text made from them where it was read (`hasText`), which then
/// keeps no bill.
struct ExportMonth
{
    QList<Bill> bills;
    QByteArray text;
    bool hasText = false;
    /// The month's kept bills, whether held or made into text.
    qsizetype count = 0;
};

} // namespace zv
