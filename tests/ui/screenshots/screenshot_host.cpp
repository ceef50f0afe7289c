#include "screenshots/screenshot_host.h"

#include <QVBoxLayout>

namespace zv::test {

std::unique_ptr<QWidget> hostPage(QWidget* page)
{
    auto window = std::make_unique<QWidget>();
    window->setObjectName(QStringLiteral("ScreenshotHost"));
    window->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PageNavigator(page, window.get()));
    return window;
}

PageNavigator* hostNavigator(QWidget* window)
{
    return window ? window->findChild<PageNavigator*>() : nullptr;
}

QWidget* hostTop(QWidget* window)
{
    PageNavigator* nav = hostNavigator(window);
    return nav ? nav->top() : window;
}

} // namespace zv::test
