/*
 * Keeps an app-bar button visible exactly while the sync state says syncing, re-reading that state
 * on each change signal. The state is held by reference and must outlive the button.
 */
#include "ui/sync/sync_ing_action_button.h"

#include "core/app_state.h"
#include "core/toast.h"
#include "i18n/s.h"

#include <QHBoxLayout>
#include <QProgressBar>

namespace zv {

SyncIngActionButton::SyncIngActionButton(QWidget* parent) : SyncIngActionButton(AppState::instance(), parent) {}

SyncIngActionButton::SyncIngActionButton(AppState& state, QWidget* parent) : QToolButton(parent), m_state(state)
{
    setAutoRaise(true);
    setFixedSize(36, 36);
    auto* layout = new QHBoxLayout(this);
    // Leaves the spinner 20 by 8 inside the 36 by 36 button.
    layout->setContentsMargins(8, 14, 8, 14);
    m_spinner = new QProgressBar(this);
    m_spinner->setRange(0, 0);
    m_spinner->setTextVisible(false);
    // Lets presses on the spinner reach the button, which would otherwise miss them.
    m_spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(m_spinner);
    connect(this, &QToolButton::clicked, this, [] { toast(S::sync_ing()); });
    connect(&m_state, &AppState::syncStateChanged, this, [this] { rebuild(); });
    rebuild();
}

void SyncIngActionButton::rebuild()
{
    setVisible(m_state.syncState().syncing);
}

} // namespace zv
