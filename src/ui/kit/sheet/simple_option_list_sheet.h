#pragma once

#include "ui/kit/sheet/abs_list_sheet_state.h"

#include <QStringList>
#include <functional>

namespace zv {

/// The list sheet of a fixed list of texts (options, guides, names): one
/// row per option with its description (a shorter list leaves the later
/// rows without one), its image when `icons` is given (one per option) and
/// a check mark on `selectedIndex` (-1 for none). A tap calls `onItemClick`
/// with the row's index and text; the sheet does not close itself.
class SimpleOptionListSheet final : public AbsListSheetState<QString>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SimpleOptionListSheet)

public:
    static constexpr int kDefaultIconSize = 32;

    struct Options
    {
        QStringList options;
        QStringList descriptions;
        /// Image addresses, one per option, or empty.
        QStringList icons;
        int iconSize = kDefaultIconSize;
        /// Builds a whole row from its index instead of the standard row.
        std::function<QWidget*(QWidget* parent, int index)> itemBuilder;
        int selectedIndex = -1;
        std::optional<QString> title;
        std::function<void(int index, const QString& text)> onItemClick;
        bool shrinkWrap = true;
    };

    SimpleOptionListSheet(Key key, Options options, QWidget* parent = nullptr);

protected:
    QCoro::Task<std::optional<Items>> loadFromDB() override;
    QCoro::Task<bool> needRefresh(std::optional<Items> local) override;
    QCoro::Task<std::optional<Items>> loadFromAPI() override;
    QWidget* buildItem(const QString& item, int index) override;

private:
    Options m_options;
};

} // namespace zv
