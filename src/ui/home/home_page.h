#pragma once

#include "ui/kit/base_page.h"

class QLabel;

namespace zv {

/// The home page, the root of the window's page stack. Until the home
/// screens exist it is a plain page with the application's name; the root
/// view makes it once and keeps it beneath the lock page. Its creation
/// schedules the start-up work (`HomeStartupWork`).
class HomePage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomePage)

public:
    explicit HomePage(Key key, QWidget* parent = nullptr);

    void retranslate();

private:
    QLabel* m_title = nullptr;
};

} // namespace zv
