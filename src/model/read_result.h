#pragma once

#include <QString>
#include <optional>
#include <utility>

namespace zv {

/// The outcome of reading a record (or one value) from JSON or from a table
/// row. Reading functions never throw; they answer one of three states:
///
/// - a value: the record was read (`ok()` and `hasValue()`);
/// - none: the input stands for "no record" (a JSON null, or an object that a
///   record's rules treat as absent, such as a category without "id");
///   `ok()` but not `hasValue()`;
/// - a failure: a value of the wrong kind, a missing required key or an
///   unreadable nested part; `!ok()` and `error()` says which key and why.
///   No partial record is handed out.
///
/// Callers that accept no "none" treat it like a failure of their own.
template <typename T>
class [[nodiscard]] ReadResult final
{
public:
    /// A successful read.
    ReadResult(T value) : m_value(std::move(value)) {}

    /// A successful read of "no record".
    static ReadResult none() { return ReadResult(); }
    /// A failed read; `error` must not be empty.
    static ReadResult failure(QString error)
    {
        ReadResult r;
        r.m_error = error.isEmpty() ? QStringLiteral("unreadable value") : std::move(error);
        return r;
    }
    /// Carries another read's failure over, for nested reads.
    template <typename U>
    static ReadResult failure(const ReadResult<U>& other)
    {
        return failure(other.error());
    }

    bool ok() const { return m_error.isEmpty(); }
    bool hasValue() const { return m_value.has_value(); }
    const QString& error() const { return m_error; }

    /// The value, or nothing for "none" and for failures.
    const std::optional<T>& optional() const& { return m_value; }
    std::optional<T> optional() && { return std::move(m_value); }

    /// The value; only valid when hasValue().
    const T& operator*() const& { return *m_value; }
    T& operator*() & { return *m_value; }
    T&& operator*() && { return std::move(*m_value); }
    const T* operator->() const { return &*m_value; }
    T* operator->() { return &*m_value; }

private:
    ReadResult() = default;

    std::optional<T> m_value;
    QString m_error;
};

} // namespace zv
