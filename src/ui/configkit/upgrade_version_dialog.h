#pragma once

#include "net/configkit/upgrade_version_info.h"
#include "ui/configkit/config_kit_dialog_content.h"

namespace zv {

/// A new-version offer: title, version line, change log, and the buttons
/// "not now" and "update now" (which opens the download address).
class UpgradeVersionDialog final : public ConfigKitDialogContent
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UpgradeVersionDialog)

public:
    explicit UpgradeVersionDialog(const UpgradeVersionInfo& info, QWidget* parent = nullptr);
};

} // namespace zv
