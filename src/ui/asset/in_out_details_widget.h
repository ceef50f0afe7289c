#pragma once

#include "model/stat/stat_set.h"

#include <QString>
#include <QWidget>

class QMenu;

namespace zv {

/// A button whose face is a given control; a tap opens, under it, the
/// period's summary: display-only entries of what flowed in and out, each
/// "label: amount" with the group's currency sign.
class InOutDetailsWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InOutDetailsWidget)

public:
    InOutDetailsWidget(const StatSet& stat, const QString& currency, QWidget* face, QWidget* parent = nullptr);

    QWidget* face() const { return m_face; }
    /// The pop-up's entries, built afresh (the caller owns the menu).
    QMenu* buildMenu(QWidget* parent = nullptr) const;
    /// Opens the pop-up under the face; the menu last opened (tests).
    QMenu* openMenu();
    QMenu* lastMenu() const { return m_menu; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    StatSet m_stat;
    QString m_currency;
    QWidget* m_face;
    QMenu* m_menu = nullptr;
};

} // namespace zv
