/*
 * Turns a bill source code into its display text; recurring and installment bills reuse the titles
 * of their lists.
 */
#include "model/filter/source_filter.h"

#include "i18n/s.h"

namespace zv {

QString SourceFilter::getTitle(int code)
{
    switch (code) {
    case kByHand:
        return S::bill_source_by_hand();
    case kImport:
        return S::bill_source_import();
    case kRepeat:
        return S::repeattask_list_title();
    case kInstallment:
        return S::installment_list_title();
    default:
        return S::all();
    }
}

} // namespace zv
