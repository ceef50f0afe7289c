#pragma once

#include "model/book.h"

#include <QJsonObject>

class QWidget;

namespace zv::test {

/// The journey's steps around books, as the device's user takes them: a new
/// book, the lists every book chooser offers, the invitation code, joining,
/// the members, the CSV export and its import, and the budget page beside
/// the home budget card. Each answers what the screens show; a refusal
/// throws `StepFailed`. `context` is a shown widget of the device's window.
class BookSteps final
{
public:
    BookSteps() = delete;

    static QJsonObject newBook(const QJsonObject& step);
    static QJsonObject bookLists(const QJsonObject& step);
    static QJsonObject switchBook(const QJsonObject& step);
    static QJsonObject inviteCode(QWidget* context, const QJsonObject& step);
    static QJsonObject join(const QJsonObject& step);
    static QJsonObject members(const QJsonObject& step);
    static QJsonObject exportBook(QWidget* context, const QJsonObject& step);
    static QJsonObject importFile(QWidget* context, const QJsonObject& step);
    static QJsonObject budget(const QJsonObject& step);

    /// The signed-in user's id; nobody signed in fails the step.
    static QString signedInUser();
    /// The device's copy of book `id` (the local default book for its id); a
    /// book the device does not hold fails the step.
    static Book deviceBook(qint64 id);
};

} // namespace zv::test
