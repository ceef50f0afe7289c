// A device of the journey test: the application without its window, over
// the data folder of the home it is given, taking steps as JSON lines on
// its input and answering each with one JSON line on its output.
//
//   zv_journey_device --home <folder> --deployment <file written by zelvik-server>

#include "device_steps.h"

#include "core/debug_output.h"
#include "ui/kit/kit_style.h"

#include <QApplication>
#include <QDir>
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

/// Every standard path of the device inside its home, as on a machine of its own.
void useHome(const QString& home)
{
    const QByteArray path = QDir(home).absolutePath().toUtf8();
    qputenv("HOME", path);
    qputenv("XDG_DATA_HOME", path + "/.local/share");
    qputenv("XDG_CONFIG_HOME", path + "/.config");
    qputenv("XDG_CACHE_HOME", path + "/.cache");
    qputenv("XDG_RUNTIME_DIR", path + "/.runtime");
    QDir().mkpath(QString::fromUtf8(path + "/.runtime"));
    QFile::setPermissions(QString::fromUtf8(path + "/.runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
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
    useHome(home);
    zv::DebugOutput::quietUnlessAsked();
    QCoreApplication::setOrganizationName(QStringLiteral("Zelvik"));
    QCoreApplication::setApplicationName(QStringLiteral("Zelvik"));
    QApplication app(argc, argv);
    QApplication::setStyle(new zv::KitStyle);
    int code = 0;
    QTimer::singleShot(0, &app, [&] {
        {
            zv::test::DeviceSteps device(deployment);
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
