#pragma once

#include "model/ibean.h"
#include "model/read_result.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace zv {

/// One question of the help page, shipped with the application and kept in
/// the local table "common_question": its title, answer, steps (one text per
/// line in the table and the shipped file), the address or in-app link a
/// tap opens, and keywords searched with the title.
class CommonQuestion final : public IBean
{
public:
    QString title;
    std::optional<QString> answer;
    QStringList steps;
    std::optional<QString> url;
    std::optional<QString> keywords;

    /// None for an object without a text "title"; "steps" is one text split
    /// at line breaks; other members are texts or absent (other kinds are
    /// read as absent).
    static ReadResult<CommonQuestion> fromJson(const QJsonObject& json);
    /// "title", "answer", "steps" (joined with "\n"), "url", "keywords".
    QJsonObject toJson() const override;
};

} // namespace zv
