#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace zv {

/// The error side of a database operation: a text for the debug log and the caller.
struct DbError
{
    QString message;
};

/// The outcome of a database operation: a value, or the error that stopped it.
/// Database work reports failures as values; nothing throws across the layer.
template <typename T> class [[nodiscard]] DbResult
{
public:
    DbResult(T value) : m_value(std::move(value)) {}
    DbResult(DbError error) : m_error(std::move(error.message)) {}

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }

    const T& value() const& { return *m_value; }
    T& value() & { return *m_value; }
    /// By value, so a range-for over the value of a temporary result is safe.
    T value() && { return std::move(*m_value); }
    T valueOr(T fallback) const { return m_value ? *m_value : std::move(fallback); }
    const QString& error() const { return m_error; }

private:
    std::optional<T> m_value;
    QString m_error;
};

template <> class [[nodiscard]] DbResult<void>
{
public:
    DbResult() = default;
    DbResult(DbError error) : m_failed(true), m_error(std::move(error.message)) {}

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const QString& error() const { return m_error; }

private:
    bool m_failed = false;
    QString m_error;
};

} // namespace zv
