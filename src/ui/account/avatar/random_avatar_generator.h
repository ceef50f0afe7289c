#pragma once

#include <QString>
#include <optional>

namespace zv {

/// The addresses of avatars: one of the application's 748 random pictures
/// on the resource host, or an uploaded photo on the avatar image host.
class RandomAvatarGenerator final
{
public:
    static constexpr int kRandomCount = 748;

    RandomAvatarGenerator() = delete;

    /// The resource host's address of "avatar/randv1_<n>.png", n drawn
    /// uniformly from 1 to 748.
    static QString getRandomImageKey();
    /// The address of the random picture n.
    static QString randomImageUrl(int n);
    /// The avatar image host, the storage key and "!zelvikwebp". None when
    /// the configured host is not an https address: an avatar is never
    /// loaded over an unencrypted connection.
    static std::optional<QString> assembleUploadUserAvatar(const QString& key);
    /// The avatar image host (the deployment's "avatar_image_host").
    static QString avatarHost();
};

} // namespace zv
