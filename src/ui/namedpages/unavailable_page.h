#pragma once

#include "ui/kit/base_page.h"

#include <QString>
#include <QVariantMap>

namespace zv {

class EmptyListHintWidget;
class ZVAppBar;

/// What a page name that nothing registered opens (a link from outside, a
/// page of a later version): an app bar with a back control over a hint, in
/// the user's language, that the page is not available. It keeps the name
/// and the arguments it was opened with, which are never shown.
class UnavailablePage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UnavailablePage)

public:
    UnavailablePage(Key key, const QString& name, const QVariantMap& args = {}, QWidget* parent = nullptr);

    QString pageName() const { return m_name; }
    QVariantMap args() const { return m_args; }
    QString title() const;
    ZVAppBar* appBar() const { return m_bar; }
    EmptyListHintWidget* hint() const { return m_hint; }

private:
    QString m_name;
    QVariantMap m_args;
    ZVAppBar* m_bar = nullptr;
    EmptyListHintWidget* m_hint = nullptr;
};

} // namespace zv
