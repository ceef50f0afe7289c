// A device of the journey test: the application without its window, over
// the data folder of the home it is given, taking steps as JSON lines on
// its input and answering each with one JSON line on its output.
//
//   zv_journey_device --home <folder> --deployment <file written by zelvik-server>

#include "device_steps.h"

#include "core/debug_output.h"
#include "support/test_environment.h"
#include "ui/kit/kit_style.h"

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QTimer>

#include <iostream>
#include <string>

namespace {

QString argument(int argc, char* argv[], const char* name)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], name) == 0)
            return QString::fromLocal8Bit(argv[i + 1]);
    }
    return QString();
}

} // namespace

int main(int argc, char* argv[])
{
    const QString home = argument(argc, argv, "--home");
    const QString deployment = argument(argc, argv, "--deployment");
    if (home.isEmpty() || deployment.isEmpty()) {
        std::cerr << "usage: zv_journey_device --home <folder> --deployment <file>\n";
        return 2;
    }
    // Every standard path inside the device's home, as on a machine of its own.
    zv::test::TestEnvironment::useHome(home);
    // The service's own deployment file points the app at it, as ./run.sh does.
    qputenv("ZELVIK_DEPLOYMENT", QFile::encodeName(deployment));
    zv::DebugOutput::quietUnlessAsked();
    QCoreApplication::setOrganizationName(QStringLiteral("Zelvik"));
    QCoreApplication::setApplicationName(QStringLiteral("Zelvik"));
    QApplication app(argc, argv);
    QApplication::setStyle(new zv::KitStyle);
    int code = 0;
    QTimer::singleShot(0, &app, [&] {
        {
            zv::test::DeviceSteps device;
            zv::test::DeviceSteps::tell({{"ready", true}});
            std::string line;
            while (std::getline(std::cin, line)) {
                const QJsonObject step = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
                if (step.value(QStringLiteral("do")).toString() == QStringLiteral("quit"))
                    break;
                zv::test::DeviceSteps::tell(device.take(step));
            }
        }
        QCoreApplication::exit(code);
    });
    code = app.exec();
    return code;
}
