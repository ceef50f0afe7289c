/*
 * Builds the small windows that screenshot cases draw in: a bare widget filled by a PageNavigator
 * with the given page at its root. The lookups find that navigator again by type, so a case needs
 * to keep just the window.
 */
#include "screenshots/screenshot_host.h"

#include "i18n/s.h"
#include "ui/kit/base_page.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zv::test {

namespace {

class BackdropPage final : public BasePage
{
public:
    explicit BackdropPage(Key key) : BasePage(key)
    {
        setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(S::bill_list_title(), this), 0, Qt::AlignCenter);
    }
};

} // namespace

std::unique_ptr<QWidget> hostPage(QWidget* page)
{
    auto window = std::make_unique<QWidget>();
    window->setObjectName(QStringLiteral("ScreenshotHost"));
    window->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    // The navigator is a child of the window, so it is destroyed with it and hostNavigator can
    // find it.
    layout->addWidget(new PageNavigator(page, window.get()));
    return window;
}

PageNavigator* hostNavigator(QWidget* window)
{
    return window ? window->findChild<PageNavigator*>() : nullptr;
}

// Without a navigator the window itself is returned, so a null window gives null.
QWidget* hostTop(QWidget* window)
{
    PageNavigator* nav = hostNavigator(window);
    return nav ? nav->top() : window;
}

} // namespace zv::test

namespace zv::test {

std::unique_ptr<QWidget> hostBackdrop(const ScreenshotContext&)
{
    return hostPage(BasePage::create<BackdropPage>());
}

} // namespace zv::test
