#pragma once

#include "ui/kit/base_page.h"

#include <QString>
#include <QVariantMap>

namespace zv {

class ZVAppBar;

/// The stand-in of a page whose screen is not made yet: an app bar with the
/// page's title (and a back control) over an empty body. It keeps the name
/// and the arguments it was opened with.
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

    /// The title shown for a page name; the name itself when none is known.
    static QString titleOf(const QString& name);

private:
    QString m_name;
    QVariantMap m_args;
    ZVAppBar* m_bar = nullptr;
};

} // namespace zv
