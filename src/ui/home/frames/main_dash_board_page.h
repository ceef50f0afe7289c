#pragma once

#include <QStringList>
#include <QWidget>

namespace zv {

/// The dashboard column of the desktop home: the period summary, the daily
/// spending chart, the category pie chart, the budget card and the budget
/// comparisons, one below the other. Each card is a named slot: a card page
/// registered under the slot's name (`NamedPages`) fills it when the page is
/// made, `setCard` replaces it later; an unfilled slot takes no room.
class MainDashBoardPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainDashBoardPage)

public:
    /// The slots from top to bottom.
    static QStringList slotNames();

    explicit MainDashBoardPage(QWidget* parent = nullptr);

    /// The slot's placeholder or card; null for an unknown name.
    QWidget* card(const QString& slot) const;
    /// Puts a card in the slot in place of what was there; false for an unknown name.
    bool setCard(const QString& slot, QWidget* card);
};

} // namespace zv
