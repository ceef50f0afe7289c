#pragma once

#include "core/responsive.h"
#include "ui/kit/base_page.h"
#include "ui/kit/kit_icon.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/zv_app_bar.h"

#include <QLayout>

namespace zv {

/// Opens an asset form over `context`: a dialog from desktop widths (the
/// page's `useCloseButton` is called there), else a pushed page. Returns
/// the page.
template <class Page, class... Args> Page* openAssetForm(QWidget* context, Args&&... args)
{
    QWidget* window = context ? context->window() : nullptr;
    if (!(window && Responsive::isDesktop(QSizeF(window->size())))) {
        auto* page = BasePage::create<Page>(std::forward<Args>(args)...);
        gotoPage(context, page);
        return page;
    }
    Page* made = nullptr;
    SheetOptions sheet;
    sheet.showAsDialog = true;
    openSheet(
        context,
        [&](QWidget*) {
            made = BasePage::create<Page>(std::forward<Args>(args)...);
            made->useCloseButton();
            return made;
        },
        sheet);
    return made;
}

/// Puts a bar with the title and a close button in the place of `bar` in
/// its page's layout and returns it; the old bar goes.
inline ZVAppBar* replaceWithClosingBar(QWidget* page, ZVAppBar* bar, const QString& title)
{
    ZVAppBar::Params params;
    params.title = title;
    params.closeIcon = KitIcon::Kind::Close;
    auto* replacement = new ZVAppBar(params, page);
    // The layout hands back the old bar's item, which is ours to delete.
    delete page->layout()->replaceWidget(bar, replacement);
    bar->deleteLater();
    return replacement;
}

} // namespace zv
