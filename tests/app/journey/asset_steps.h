#pragma once

#include <QJsonObject>

namespace zv::test {

/// The journey's steps around accounts beyond the editor's save: a debt
/// through the debt form's save, and deleting an account from its details
/// page the way its user does (the page's menu, the warning, the typed-back
/// code). Each answers what the screens show; a refusal throws `StepFailed`.
class AssetSteps final
{
public:
    AssetSteps() = delete;

    static QJsonObject newDebt(const QJsonObject& step);
    static QJsonObject deleteAccount(const QJsonObject& step);
};

} // namespace zv::test
