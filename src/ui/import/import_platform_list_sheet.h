#pragma once

#include "model/import_platform.h"
#include "ui/kit/sheet/abs_list_sheet_state.h"

#include <functional>

namespace zv {

/// The list of platforms whose bill files the server imports. It keeps no
/// copy: every time it opens it asks the server (`ImportAPI::platforms`),
/// and a failed call leaves it empty. A row shows the platform's icon (24
/// by 24) and name; a tap hands the platform to `onChoose`.
class ImportPlatformListSheet final : public AbsListSheetState<ImportPlatform>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImportPlatformListSheet)

public:
    static constexpr int kIconSize = 24;

    /// With `data` the sheet shows those platforms and asks nobody.
    ImportPlatformListSheet(Key key, const QString& title,
                            std::function<void(const ImportPlatform&)> onChoose,
                            std::optional<QList<ImportPlatform>> data = std::nullopt,
                            QWidget* parent = nullptr);

protected:
    QCoro::Task<std::optional<Items>> loadFromDB() override;
    QCoro::Task<bool> needRefresh(std::optional<Items> local) override;
    QCoro::Task<std::optional<Items>> loadFromAPI() override;
    QWidget* buildItem(const ImportPlatform& item, int index) override;

private:
    std::function<void(const ImportPlatform&)> m_onChoose;
};

} // namespace zv
