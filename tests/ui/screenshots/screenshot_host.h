#pragma once

#include "screenshots/screenshot_registry.h"
#include "ui/kit/page_navigator.h"

#include <QWidget>
#include <memory>

namespace zv::test {

/// A plain window holding a page stack with `page` at its root, as the
/// main window holds the home page: pages pushed, sheets and dialogs opened
/// from it show inside this window.
std::unique_ptr<QWidget> hostPage(QWidget* page);
/// The page stack of a window made by hostPage.
PageNavigator* hostNavigator(QWidget* window);
/// The top page of a window made by hostPage: the context to open sheets from.
QWidget* hostTop(QWidget* window);
/// A case's builder: a window with a plain page (one centred line) for
/// sheets and dialogs to cover.
std::unique_ptr<QWidget> hostBackdrop(const ScreenshotContext& context);

} // namespace zv::test
