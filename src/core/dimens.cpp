#include "core/dimens.h"

namespace zv {

namespace {
int g_contentPaddingH = -1; // decided on first use
} // namespace

int Dimens::getContentPaddingH()
{
    if (g_contentPaddingH < 0)
        g_contentPaddingH = 16;
    return g_contentPaddingH;
}

} // namespace zv
