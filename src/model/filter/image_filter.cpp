/*
 * Turns an image code into its display text; an unknown code reads as no restriction.
 */
#include "model/filter/image_filter.h"

#include "i18n/s.h"

namespace zv {

QString ImageFilter::getTitle(int code)
{
    switch (code) {
    case kWithImages:
        return S::bill_image_has();
    case kWithoutImages:
        return S::bill_image_none();
    default:
        return S::all();
    }
}

} // namespace zv
