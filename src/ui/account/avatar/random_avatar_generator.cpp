/*
 * Builds avatar addresses from configured hosts: numbered pictures on the resource host, uploaded
 * photos on the avatar host.
 */
#include "ui/account/avatar/random_avatar_generator.h"

#include "core/deployment_config.h"
#include "core/server_host_config.h"

#include <QDebug>
#include <QRandomGenerator>
#include <QUrl>

namespace zv {

QString RandomAvatarGenerator::getRandomImageKey()
{
    // The upper bound of bounded is exclusive, hence the + 1: the draw gives 1 to 748, never 0 or
    // 749.
    return randomImageUrl(QRandomGenerator::global()->bounded(1, kRandomCount + 1));
}

QString RandomAvatarGenerator::randomImageUrl(int n)
{
    return ServerHostConfig::getResUrl(QStringLiteral("avatar/randv1_") + QString::number(n) +
                                       QStringLiteral(".png"));
}

QString RandomAvatarGenerator::avatarHost()
{
    QString host = DeploymentConfig::value(QStringLiteral("avatar_image_host"),
                                           QStringLiteral("https://avatar.zelvik.com/"));
    // Keys are appended directly, so the host must end in a slash.
    if (!host.endsWith(QLatin1Char('/')))
        host += QLatin1Char('/');
    return host;
}

std::optional<QString> RandomAvatarGenerator::assembleUploadUserAvatar(const QString& key)
{
    const QString host = avatarHost();
    const QUrl url(host);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        qWarning().noquote() << "RandomAvatarGenerator: the avatar host is not an https address:" << host;
        return std::nullopt;
    }
    // The key "abc" gives the host followed by "abc!zelvikwebp".
    return host + key + QStringLiteral("!zelvikwebp");
}

} // namespace zv
