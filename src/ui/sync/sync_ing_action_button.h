#pragma once

#include <QToolButton>

class QProgressBar;

namespace zv {

class AppState;

/// An app-bar action that shows a spinner while a synchronisation or push
/// runs and takes no space otherwise; pressing it says "syncing".
class SyncIngActionButton final : public QToolButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SyncIngActionButton)

public:
    explicit SyncIngActionButton(QWidget* parent = nullptr);
    /// Watching a given state (tests).
    explicit SyncIngActionButton(AppState& state, QWidget* parent = nullptr);

private:
    void rebuild();

    AppState& m_state;
    QProgressBar* m_spinner = nullptr;
};

} // namespace zv
