#pragma once

#include <QTimer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QFrame;

namespace zv {

class AppState;
class DataSyncerV2;

/// The card that offers an account's first synchronisation on this device
/// and shows its progress. It takes no space once the account has an
/// overall last-pull time. A tap starts a synchronisation (or, within 2
/// seconds of the last pull, shows "do not operate frequently"); a double
/// tap starts a forced one. Whether one really starts is the synchroniser's
/// decision; a refused start shows nothing.
class SyncEntryWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SyncEntryWidget)

public:
    explicit SyncEntryWidget(QWidget* parent = nullptr);
    /// With a given synchroniser and state (tests).
    SyncEntryWidget(DataSyncerV2& syncer, AppState& state, QWidget* parent = nullptr);

    /// The card's text; empty while the card is gone.
    QString text() const;
    bool isCardShown() const;
    bool isSpinning() const;

    /// The tap and double-tap actions.
    void onTap();
    void onDoubleTap();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void rebuild();

    DataSyncerV2& m_syncer;
    AppState& m_state;
    QFrame* m_card = nullptr;
    QLabel* m_label = nullptr;
    QProgressBar* m_spinner = nullptr;
    QTimer m_tapTimer;
};

} // namespace zv
