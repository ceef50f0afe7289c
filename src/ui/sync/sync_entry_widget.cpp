/*
 * Shows a card for starting the first synchronisation and keeps it in step with the application's
 * sync state. Each syncStateChanged signal runs rebuild(), which reads the last sync time and the
 * state afresh and either hides the card or updates its text and spinner. A left release arms a
 * one-shot timer whose timeout runs onTap(), while a left double click runs onDoubleTap()
 * directly. The synchroniser and the state are held by reference and must outlive the widget.
 */
#include "ui/sync/sync_entry_widget.h"

#include "core/app_state.h"
#include "core/clock.h"
#include "core/toast.h"
#include "i18n/s.h"
#include "net/catcher/start_task.h"
#include "net/sync/data_syncer_v2.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QVBoxLayout>

namespace zv {

SyncEntryWidget::SyncEntryWidget(QWidget* parent)
    : SyncEntryWidget(DataSyncerV2::instance(), AppState::instance(), parent)
{
}

SyncEntryWidget::SyncEntryWidget(DataSyncerV2& syncer, AppState& state, QWidget* parent)
    : QWidget(parent), m_syncer(syncer), m_state(state)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 12, 0, 0);
    m_card = new QFrame(this);
    m_card->setObjectName(QStringLiteral("syncEntryCard"));
    m_card->setStyleSheet(QStringLiteral("#syncEntryCard { background: palette(base); border-radius: 12px; }"));
    auto* row = new QHBoxLayout(m_card);
    row->setContentsMargins(12, 12, 12, 12);
    m_label = new QLabel(m_card);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_spinner = new QProgressBar(m_card);
    // An empty range makes Qt show a busy indicator instead of a percentage.
    m_spinner->setRange(0, 0);
    m_spinner->setTextVisible(false);
    m_spinner->setFixedSize(24, 8);
    row->addWidget(m_label, 1);
    row->addWidget(m_spinner, 0, Qt::AlignRight | Qt::AlignVCenter);
    outer->addWidget(m_card);

    m_tapTimer.setSingleShot(true);
    // A tap therefore acts only after the system's double-click interval has passed.
    m_tapTimer.setInterval(QApplication::doubleClickInterval());
    connect(&m_tapTimer, &QTimer::timeout, this, &SyncEntryWidget::onTap);
    connect(&m_state, &AppState::syncStateChanged, this, [this] { rebuild(); });
    // Has to come after the card, label and spinner are created, as it uses them all.
    rebuild();
}

void SyncEntryWidget::rebuild()
{
    if (m_syncer.getLastSyncTimeInSec() > 0) {
        m_card->hide();
        // The top margin goes too, or a gap of 12 would remain where the card was.
        layout()->setContentsMargins(0, 0, 0, 0);
        return;
    }
    layout()->setContentsMargins(0, 12, 0, 0);
    m_card->show();
    const SyncState state = m_state.syncState();
    // Idle shows the start text; a running sync with count 0 ends in "...", and with count 3 in
    // "(3)...".
    if (!state.syncing)
        m_label->setText(S::sync_entry_start());
    else if (state.count < 1)
        m_label->setText(S::sync_ing() + QStringLiteral("..."));
    else
        m_label->setText(S::sync_ing() + QStringLiteral("(") + QString::number(state.count) + QStringLiteral(")..."));
    m_spinner->setVisible(state.syncing);
}

QString SyncEntryWidget::text() const
{
    // isHidden() and not isVisible(), which would also be false while a parent is not shown yet.
    return m_card->isHidden() ? QString() : m_label->text();
}

bool SyncEntryWidget::isCardShown() const
{
    return !m_card->isHidden();
}

bool SyncEntryWidget::isSpinning() const
{
    // The card is checked first because rebuild() leaves the spinner's own flag untouched when it
    // hides the card.
    return isCardShown() && !m_spinner->isHidden();
}

void SyncEntryWidget::onTap()
{
    // With a last sync at second 100, a tap at 102 gets the toast and one at 103 starts. A time of
    // 0, never synchronised, passes.
    if (Clock::instance().nowSec() - m_syncer.getLastSyncTimeInSec() > 2)
        startTask(m_syncer.startSync());
    else
        toast(S::common_refresh_too_quick());
}

void SyncEntryWidget::onDoubleTap()
{
    // The forced start does not go through the 2-second check.
    startTask(m_syncer.startSync(true));
}

void SyncEntryWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && isCardShown() && !m_tapTimer.isActive())
        m_tapTimer.start();
}

void SyncEntryWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    QWidget::mouseDoubleClickEvent(event);
    if (event->button() != Qt::LeftButton || !isCardShown())
        return;
    m_tapTimer.stop();
    onDoubleTap();
}

} // namespace zv
