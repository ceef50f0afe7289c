#include "app/main_window.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Zelvik"));
    QCoreApplication::setApplicationName(QStringLiteral("Zelvik"));
    zv::MainWindow window;
    window.show();
    return app.exec();
}
