#pragma once

// Header-only: it uses the ui layer, so only tests of ui and above include it.

#include "ui/kit/page_navigator.h"

#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace zv::test {

/// A shown window whose page stack has `page` at its root, so the page can
/// push pages and open sheets and dialogs as it does in the main window.
struct PageHost
{
    explicit PageHost(QWidget* page, QSize size = {1280, 800})
    {
        auto* layout = new QVBoxLayout(&widget);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new PageNavigator(page, &widget));
        widget.resize(size);
        widget.show();
        [&] { QVERIFY(QTest::qWaitForWindowExposed(&widget)); }();
    }
    QWidget widget;
};

} // namespace zv::test
