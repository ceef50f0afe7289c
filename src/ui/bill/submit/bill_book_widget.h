#pragma once

#include <QLabel>

namespace zv {

/// The book-name tag of a bill row: the name in small hint-coloured type in
/// an outlined rounded box.
class BillBookWidget final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BillBookWidget)

public:
    explicit BillBookWidget(const QString& bookName, QWidget* parent = nullptr);
};

} // namespace zv
