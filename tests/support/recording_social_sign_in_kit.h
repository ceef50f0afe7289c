#pragma once

#include "net/api/social_sign_in_kit.h"

#include <QList>

namespace zv::test {

/// A social sign-in kit whose authorisations end as the test scripts them;
/// installs itself for its lifetime and records every platform asked.
class RecordingSocialSignInKit final : public SocialSignInKit
{
public:
    RecordingSocialSignInKit() { setInstance(this); }
    ~RecordingSocialSignInKit() override { setInstance(nullptr); }
    Q_DISABLE_COPY_MOVE(RecordingSocialSignInKit)

    bool isAvailable(int) const override { return available; }
    QCoro::Task<Authorization> authorize(int platform) override
    {
        asked.append(platform);
        co_return answer;
    }
    QCoro::Task<AppleAuthorization> authorizeAppleId() override
    {
        asked.append(kPlatformAppleId);
        co_return AppleAuthorization{};
    }

    bool available = true;
    Authorization answer{Status::Authorized, QStringLiteral("wb-1"), QStringLiteral("access-1"), {}};
    QList<int> asked;
};

} // namespace zv::test
