#pragma once

#include <QWidget>

namespace zv {

/// The head of the period table: its title, then the column captions (the
/// first column's label, income, expense, balance) between two hairlines.
class DailyStatDetailHeaderLayout final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DailyStatDetailHeaderLayout)

public:
    DailyStatDetailHeaderLayout(const QString& title, const QString& firstColumn, QWidget* parent = nullptr);
};

} // namespace zv
