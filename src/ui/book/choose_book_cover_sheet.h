#pragma once

#include "ui/kit/sheet/abs_list_sheet_state.h"

#include <QStringList>
#include <functional>

namespace zv {

/// The cover chooser: a grid of two columns, 8 apart, of cells shaped like
/// a book card (2.4785714285714286 wide to 1 high): the upload cell (the
/// image rules first; confirming them closes this sheet and calls
/// `onCustom`), the blank cover ("-") and the catalogue's covers. The
/// catalogue comes from the key-value row "book_covers" and, when that is
/// empty or its stamp ("book_cover_refreshv2") is a day old, from the server
/// (`settings/headimages`), which replaces the row and is stamped. No
/// covers: no cells, only the empty hint. A tap on a cover hands its
/// address to `onChoose`.
class ChooseBookCoverSheet final : public AbsListSheetState<QString>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChooseBookCoverSheet)

public:
    static constexpr qint64 kRefreshIntervalMs = 86'400'000;
    static constexpr const char* kRefreshKey = "book_cover_refreshv2";
    static constexpr const char* kCoversKey = "book_covers";
    static constexpr double kCellRatio = 2.4785714285714286;
    static constexpr int kSpacing = 8;

    ChooseBookCoverSheet(Key key, std::function<void(const QString&)> onChoose,
                         std::function<void()> onCustom, QWidget* parent = nullptr);

    /// Cells of n covers: none for none, else the upload cell, the blank one and the n covers.
    static int cellCount(int covers) { return covers > 0 ? covers + 2 : 0; }
    int itemCount() const override;
    /// The cell at an index (0 upload, 1 blank, then covers); null while its row is not built.
    QWidget* cellAt(int index) const;
    /// What a tap on the cell at that index does.
    void tapCell(int index);

protected:
    QCoro::Task<std::optional<Items>> loadFromDB() override;
    QCoro::Task<bool> needRefresh(std::optional<Items> local) override;
    QCoro::Task<std::optional<Items>> loadFromAPI() override;
    QWidget* buildItem(const QString& item, int index) override;
    QWidget* buildItemAt(int row) override;

private:
    QWidget* buildCell(int index, QWidget* parent);
    QWidget* buildCustomItem(QWidget* parent);
    QWidget* buildEmptyCover(QWidget* parent);
    void onUpload();

    std::function<void(const QString&)> m_onChoose;
    std::function<void()> m_onCustom;
};

} // namespace zv
