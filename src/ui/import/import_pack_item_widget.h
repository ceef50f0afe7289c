#pragma once

#include "model/import_pack.h"
#include "ui/kit/option/tap_surface.h"

#include <functional>

class QLabel;

namespace zv {

class ZVAlertButton;

/// One import batch in the records: its name, the uploaded file's name (when
/// it has one), its time and bill count, a Delete button and an arrow. A tap
/// opens the batch's bills. Delete asks twice (a warning, then the
/// type-back code) and only then calls `onDelete`.
class ImportPackItemWidget final : public TapSurface
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImportPackItemWidget)

public:
    ImportPackItemWidget(const ImportPack& pack, std::function<void(const ImportPack&)> onDelete,
                         QWidget* parent = nullptr);

    QLabel* nameLabel() const { return m_name; }
    /// None for a batch without file name.
    QLabel* fileLabel() const { return m_file; }
    QLabel* timeLabel() const { return m_time; }
    ZVAlertButton* deleteButton() const { return m_delete; }

    /// The warning dialog, then the code dialog, then `onDelete`.
    void askDelete();

private:
    ImportPack m_pack;
    std::function<void(const ImportPack&)> m_onDelete;
    QLabel* m_name = nullptr;
    QLabel* m_file = nullptr;
    QLabel* m_time = nullptr;
    ZVAlertButton* m_delete = nullptr;
};

} // namespace zv
