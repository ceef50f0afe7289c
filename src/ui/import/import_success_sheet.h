#pragma once

#include <QWidget>

class QVBoxLayout;

namespace zv {

class AppState;
class SimpleSheetConfirmButtonWidget;
class SimpleSheetHeaderWidget;
class TileTipsItemWidget;
struct SyncState;

/// The sheet after a confirmed import: the title (with a spinner while a
/// synchronisation runs), whether the imported bills are still syncing or
/// synced, where the imports are managed, and "Got it", which closes the
/// sheet. It follows the shared synchronisation state. Whoever opens it
/// acts when the sheet has closed, however it was closed.
class ImportSuccessSheet final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImportSuccessSheet)

public:
    static constexpr const char* kSuccessIcon = "ic_import_success.svg";
    static constexpr const char* kManageIcon = "ic_import_mana.svg";

    explicit ImportSuccessSheet(QWidget* parent = nullptr);
    /// Follows the given state instead of the process-wide one (tests).
    explicit ImportSuccessSheet(AppState& state, QWidget* parent = nullptr);

    bool showsSyncing() const { return m_syncing; }
    SimpleSheetHeaderWidget* header() const { return m_header; }
    TileTipsItemWidget* syncRow() const { return m_syncRow; }
    SimpleSheetConfirmButtonWidget* confirmButton() const { return m_confirm; }

private:
    void rebuild(const SyncState& state);

    QVBoxLayout* m_column = nullptr;
    bool m_syncing = false;
    SimpleSheetHeaderWidget* m_header = nullptr;
    TileTipsItemWidget* m_syncRow = nullptr;
    SimpleSheetConfirmButtonWidget* m_confirm = nullptr;
};

} // namespace zv
