#pragma once

#include <QJsonObject>

class QWidget;

namespace zv::test {

/// The journey's steps around what a book adds up to and who holds it: the
/// totals the statistics count for a book, deleting a bill from its preview,
/// and a member leaving a shared book from the book's page. Each answers
/// what the screens show; a refusal throws `StepFailed`.
class LedgerSteps final
{
public:
    LedgerSteps() = delete;

    static QJsonObject totals(const QJsonObject& step);
    static QJsonObject deleteBill(QWidget* context, const QJsonObject& step);
    static QJsonObject leaveBook(const QJsonObject& step);
};

} // namespace zv::test
