#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace zv {

class TapSurface;

/// Lets Tab reach a settings row and Space or Enter act on it, as a click
/// would. Owned by the row.
class SettingsRowKeys final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsRowKeys)

public:
    explicit SettingsRowKeys(TapSurface* row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TapSurface* m_row;
};

/// A row's value in the hint style ("trailingText"), then `extra` (a
/// chevron) when given.
QWidget* settingsValueTrailing(const QString& text, QWidget* extra);
/// The security row's end: the fingerprint for lock types 1 and 3, the
/// password for 2 and 3, then the chevron.
QWidget* settingsLockIcons(int lockType);

} // namespace zv
