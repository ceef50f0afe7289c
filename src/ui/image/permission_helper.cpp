/*
 * The toast appears on each call; an error that is present, even an empty one, is also uploaded.
 */
#include "ui/image/permission_helper.h"

#include "core/toast.h"
#include "net/catcher/crash_kit_handler.h"
#include "i18n/s.h"

namespace zv {

void onNoImagePermission(const std::optional<QString>& error)
{
    toast(S::image_pick_failed());
    if (error)
        CrashKitHandler::uploadCrash(*error);
}

} // namespace zv
