#pragma once

#include "net/configkit/config_kit_notice.h"
#include "ui/configkit/config_kit_dialog_content.h"

namespace zv {

/// A notice of the remote configuration kit: title, text, a close button
/// and, when the notice carries a link, a button that opens it.
class ConfigKitNoticeDialog final : public ConfigKitDialogContent
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConfigKitNoticeDialog)

public:
    explicit ConfigKitNoticeDialog(const ConfigKitNotice& notice, QWidget* parent = nullptr);
};

} // namespace zv
