/*
 * Builds the sheet shown after an import and rebuilds its whole content whenever the shared sync
 * state changes. The constructor sets up one column, subscribes to the state and fills the column
 * from the current value. Each later signal empties that column and creates the header, the tip
 * rows and the button anew.
 */
#include "ui/import/import_success_sheet.h"

#include "core/app_state.h"
#include "core/server_host_config.h"
#include "i18n/s.h"
#include "ui/kit/activity_indicator.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/tips/simple_sheet_confirm_button_widget.h"
#include "ui/kit/tips/simple_sheet_header_widget.h"
#include "ui/kit/tips/tile_tips_item_widget.h"
#include "ui/theme/theme_helper.h"

#include <QVBoxLayout>

namespace zv {

ImportSuccessSheet::ImportSuccessSheet(QWidget* parent) : ImportSuccessSheet(AppState::instance(), parent) {}

ImportSuccessSheet::ImportSuccessSheet(AppState& state, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ImportSuccessSheet"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 16);
    m_column->setSpacing(8);
    connect(&state, &AppState::syncStateChanged, this, &ImportSuccessSheet::rebuild);
    // The signal only reports later changes, so the first content has to come from the current
    // state.
    rebuild(state.syncState());
}

// Replaces the header, sync row and button, so pointers taken from their accessors should not be
// kept across a state change.
void ImportSuccessSheet::rebuild(const SyncState& state)
{
    m_syncing = state.syncing;
    // takeAt() hands over the layout item but not its widget, so each is deleted separately.
    // deleteLater() lets a widget finish any event it is still handling.
    while (QLayoutItem* item = m_column->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    std::optional<ActionItem> action;
    if (m_syncing) {
        ActionItem spinner;
        spinner.noBorder = true;
        spinner.child = [](QWidget* parent) {
            return new ActivityIndicator(16, ThemeHelper::currentTheme().scheme.secondary, parent);
        };
        action = spinner;
    }
    m_header = new SimpleSheetHeaderWidget(S::import_success_title(), std::nullopt, action, this);
    m_column->addWidget(m_header);
    auto* rows = new QVBoxLayout;
    rows->setContentsMargins(16, 0, 16, 8);
    rows->setSpacing(16);
    m_syncRow = new TileTipsItemWidget(
        TileItem{m_syncing ? S::import_success_syncing() : S::import_success_synced(), std::nullopt,
                 ServerHostConfig::getResUrl(QString::fromLatin1(kSuccessIcon))},
        this);
    m_syncRow->setObjectName(QStringLiteral("importSuccessSync"));
    auto* manage =
        new TileTipsItemWidget(TileItem{S::import_success_manage_tip(), std::nullopt,
                                        ServerHostConfig::getResUrl(QString::fromLatin1(kManageIcon))},
                               this);
    rows->addWidget(m_syncRow);
    rows->addWidget(manage);
    // The two tiles sit in a host widget because the clearing loop deletes only items that hold a
    // widget. A bare nested layout would leave its tiles behind on the sheet.
    auto* rowsHost = new QWidget(this);
    rowsHost->setLayout(rows);
    m_column->addWidget(rowsHost);
    m_confirm = new SimpleSheetConfirmButtonWidget(
        S::common_i_see(), [this] { closeSheet(this); }, std::nullopt, this);
    m_confirm->setObjectName(QStringLiteral("importSuccessOk"));
    m_column->addWidget(m_confirm);
}

} // namespace zv
