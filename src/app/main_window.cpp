#include "app/main_window.h"

namespace zv {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Zelvik"));
    resize(1200, 700);
}

} // namespace zv
