/*
 * Builds a page that is empty but for an app bar, which exists only when a title is given. The
 * page takes over the `leading` widget in either case, so the caller must not delete it.
 */
#include "ui/kit/display/lazy_load_empty_page.h"

#include "ui/kit/zv_app_bar.h"
#include "ui/theme/app_theme.h"

#include <QVBoxLayout>

namespace zv {

LazyLoadEmptyPage::LazyLoadEmptyPage(QWidget* parent) : LazyLoadEmptyPage(Options(), parent) {}

LazyLoadEmptyPage::LazyLoadEmptyPage(Options options, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("LazyLoadEmptyPage"));
    // A child widget paints no background by default, and whatever lies behind would show through.
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (options.title) {
        ZVAppBar::Params params;
        params.centerTitle = options.centerTitle;
        params.backgroundColor = options.backgroundColor;
        params.leading = options.leading;
        m_appBar = AppTheme::buildAppBar(*options.title, std::move(params), this);
        column->addWidget(m_appBar);
    } else if (options.leading) {
        // Without an app bar there is nowhere to show it.
        options.leading->deleteLater();
    }
    // Takes all the height left over, which keeps the bar at the top.
    column->addStretch(1);
}

} // namespace zv
