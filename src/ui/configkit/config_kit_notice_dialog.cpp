/*
 * Lays out a notice as title, text and buttons, using the base class's column helpers. Closing
 * only emits the signal to the frame, while the link button closes first and then opens.
 */
#include "ui/configkit/config_kit_notice_dialog.h"

#include "i18n/s.h"
#include "ui/theme/theme_helper.h"

#include <QLabel>
#include <QPushButton>

namespace zv {

ConfigKitNoticeDialog::ConfigKitNoticeDialog(const ConfigKitNotice& notice, QWidget* parent)
    : ConfigKitDialogContent(parent)
{
    addTitle(notice.title);
    addGap(12);
    addText(notice.content, ThemeHelper::currentTheme().bodyMedium.size)
        ->setObjectName(QStringLiteral("content"));
    QHBoxLayout* row = addButtonRow();
    connect(addButton(row, S::common_close(), false, "closeButton"), &QPushButton::clicked, this,
            &ConfigKitNoticeDialog::closeRequested);
    if (notice.gotoUrl && !notice.gotoUrl->isEmpty()) {
        // Copied for the lambda, because the notice is a reference that may be gone by the time of
        // the click.
        const QString link = *notice.gotoUrl;
        QPushButton* go = addButton(row, notice.gotoTitle.value_or(S::common_see_more()), true, "gotoButton");
        connect(go, &QPushButton::clicked, this, [this, link] { closeAndOpen(link); });
    }
}

} // namespace zv
