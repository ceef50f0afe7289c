#pragma once

#include <QString>

namespace zv {

/// The compact amount text of chart value labels: "0.00" for zero; from a
/// million on the amount in millions with 2 decimals and "M" ("2.50M"); from
/// a thousand on in thousands with "K" ("-1.50K", "1K"); below that the money
/// text. Whole numbers drop their decimals; the user's thousands switch applies.
QString beautyValue(double amount);

} // namespace zv
