#pragma once

#include <QPointer>

class QWidget;

namespace zv {

class LoadingDialog;

/// The busy dialog over a long local write (a book cleared, synchronised
/// bills removed): it cannot be dismissed, appears with the first report
/// and shows "Updating this device's records n%" until `close()`.
class LocalWorkProgress final
{
public:
    explicit LocalWorkProgress(QWidget* context) : m_context(context) {}
    ~LocalWorkProgress() { close(); }
    LocalWorkProgress(const LocalWorkProgress&) = delete;
    LocalWorkProgress& operator=(const LocalWorkProgress&) = delete;

    void report(int percent);
    void close();
    /// Null before the first report and after `close()`.
    LoadingDialog* dialog() const;

private:
    QPointer<QWidget> m_context;
    QPointer<LoadingDialog> m_dialog;
};

} // namespace zv
