/*
 * Lays out a version offer: title, version line, change log and two buttons. Ignoring closes the
 * frame; downloading also opens the link when there is one.
 */
#include "ui/configkit/upgrade_version_dialog.h"

#include "i18n/s.h"
#include "ui/theme/theme_helper.h"

#include <QLabel>
#include <QPushButton>

namespace zv {

UpgradeVersionDialog::UpgradeVersionDialog(const UpgradeVersionInfo& info, QWidget* parent)
    : ConfigKitDialogContent(parent)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    addTitle(info.title.value_or(S::upgrade_title()));
    // Name "2.4.0" with code 57 reads "2.4.0-57".
    addText(info.versionName + QLatin1Char('-') + QString::number(info.versionCode), theme.bodySmall.size)
        ->setObjectName(QStringLiteral("versionLine"));
    addGap(12);
    for (const QString& line : info.changeLogs) {
        // The gaps add up: 8 between neighbouring lines and 16 above the first, counting the 12
        // before the loop.
        addGap(4);
        addText(line, theme.bodyMedium.size)->setObjectName(QStringLiteral("changeLog"));
        addGap(4);
    }
    QHBoxLayout* row = addButtonRow();
    connect(addButton(row, S::upgrade_ignore(), false, "ignoreButton"), &QPushButton::clicked, this,
            &UpgradeVersionDialog::closeRequested);
    // Held by value, since the click comes after the constructor's reference may have ended.
    const std::optional<QString> download = info.downloadUrl;
    connect(addButton(row, S::upgrade_download(), true, "downloadButton"), &QPushButton::clicked, this,
            [this, download] {
                if (download)
                    closeAndOpen(*download);
                else
                    Q_EMIT closeRequested();
            });
}

} // namespace zv
