// zelvik-server: the bookkeeping service on this machine, for ./run.sh and
// for anyone who wants their records kept by a service of their own.

#include "core/debug_output.h"
#include "server/local_server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

#include <cstdio>

namespace {

// Flushes after the line because stdout is block-buffered when it goes to a file or pipe: a
// sign-in code would otherwise sit in the buffer while the event loop runs.
void say(const QString& line)
{
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    zv::DebugOutput::quietUnlessAsked();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zelvik-server"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("The Zelvik bookkeeping service: keeps accounts, books and records in a data folder and "
                       "answers the app on 127.0.0.1 only."));
    parser.addHelpOption();
    const QCommandLineOption data(QStringLiteral("data"), QStringLiteral("The service's data folder."),
                                  QStringLiteral("folder"));
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("The port to listen on (default: the last one, else any free one)."),
                                  QStringLiteral("port"));
    const QCommandLineOption deployment(
        QStringLiteral("write-deployment"),
        QStringLiteral("Once listening, write the app's deployment override pointing at this service to the file."),
        QStringLiteral("file"));
    const QCommandLineOption checkFree(QStringLiteral("check-free"),
                                       QStringLiteral("Exit with 0 when no running service holds the data folder."));
    parser.addOptions({data, port, deployment, checkFree});
    // Ends the process itself for --help and for options it does not know, so the code below sees
    // a command line that parsed.
    parser.process(app);

    // Exit code 2 stands for a command line that cannot be used, 1 for a service that could not
    // start or write its file.
    if (!parser.isSet(data)) {
        std::fprintf(stderr, "zelvik-server: --data <folder> is required\n");
        return 2;
    }
    // Answered by the exit code before a LocalServer exists, so asking neither starts a service
    // nor looks at --port.
    if (parser.isSet(checkFree))
        return zv::server::LocalServer::folderIsFree(parser.value(data)) ? 0 : 1;
    bool portOk = true;
    // Without --port the value stays 0, which leaves the choice to the server. "abc" clears
    // portOk; 65537 parses but must be refused here, as the quint16 cast below would turn it into
    // 1.
    const uint wanted = parser.isSet(port) ? parser.value(port).toUInt(&portOk) : 0;
    if (!portOk || wanted > 65535) {
        std::fprintf(stderr, "zelvik-server: --port needs a number from 1 to 65535\n");
        return 2;
    }

    zv::server::LocalServer server;
    // Set before start() so that the callback is in place when the first code is sent.
    server.onCodeSent = [](const QString& account, const QString& code) {
        say(QStringLiteral("Sign-in code for %1: %2").arg(account, code));
    };
    if (!server.start(parser.value(data), quint16(wanted))) {
        std::fprintf(stderr, "zelvik-server: %s\n", server.error().toUtf8().constData());
        return 1;
    }
    // Done after start() because the port may be chosen there.
    if (parser.isSet(deployment)) {
        QSaveFile out(parser.value(deployment));
        out.open(QIODevice::WriteOnly);
        out.write(QJsonDocument(server.deployment()).toJson());
        // The one check for the whole write: commit() also fails when open() or write() did, and
        // the target is replaced only when it succeeds.
        if (!out.commit()) {
            std::fprintf(stderr, "zelvik-server: cannot write %s\n", parser.value(deployment).toUtf8().constData());
            return 1;
        }
        QFile::setPermissions(parser.value(deployment), QFile::ReadOwner | QFile::WriteOwner);
    }
    say(QStringLiteral("zelvik-server listening on %1").arg(server.baseUrl()));
    say(QStringLiteral("No mail is sent: sign-in codes are written here and to %1").arg(server.logPath()));
    return app.exec();
}
