#pragma once

// The display controls set text styles with the kit's one `applyTextStyle`.
#include "ui/kit/kit_styles.h"
