#include "ui/image/permission_helper.h"

#include "core/toast.h"
#include "net/catcher/crash_kit_handler.h"

namespace zv {

void onNoImagePermission(const std::optional<QString>& error)
{
    toast(QStringLiteral("图片选择失败"));
    if (error)
        CrashKitHandler::uploadCrash(*error);
}

} // namespace zv
