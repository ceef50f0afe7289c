#pragma once

#include <QString>
#include <QVariantMap>
#include <QWidget>

namespace zv {

/// The right pane of the rail layouts, chosen by the selected navigation
/// key: the month view (`MainRightSide`) for "bills", else the key's page,
/// built by name; an unknown key shows the month view. A pane with unsaved
/// changes is left only once the user agrees.
class MainRightContentDelegate final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainRightContentDelegate)

public:
    explicit MainRightContentDelegate(QWidget* parent = nullptr);

    /// The page name and arguments of a key's pane; an empty name for the month view.
    static QString pageNameOf(const QString& key, QVariantMap* args = nullptr);
    QString key() const { return m_key; }
    QWidget* pane() const { return m_pane; }

private:
    void showKey(const QString& key);

    QString m_key;
    /// The key the user agreed to leave the pane for.
    QString m_leaving;
    QWidget* m_pane = nullptr;
};

} // namespace zv
