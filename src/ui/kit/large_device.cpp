#include "ui/kit/large_device.h"

namespace zv {

bool isLargeDevice = false;

} // namespace zv
