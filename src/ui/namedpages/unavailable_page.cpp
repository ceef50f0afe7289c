/*
 * Stacks an app bar and a hint in a column with no margins, both with translated texts taken at
 * construction. The name also becomes the object name, and title() reads its text back from the
 * bar.
 */
#include "ui/namedpages/unavailable_page.h"

#include "i18n/s.h"
#include "ui/kit/display/empty_list_hint_widget.h"
#include "ui/kit/zv_app_bar.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zv {

UnavailablePage::UnavailablePage(Key key, const QString& name, const QVariantMap& args, QWidget* parent)
    : BasePage(key, parent), m_name(name), m_args(args)
{
    // Tests and the window's tools find the page by the name it was opened with.
    setObjectName(name);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = new ZVAppBar({.title = S::page_unavailable_title()}, this);
    layout->addWidget(m_bar);
    // The free height is split 1:2 around the hint: of 300 spare pixels, 100 lie above it and 200
    // below.
    layout->addStretch(1);
    EmptyListHintWidget::Options options;
    options.hint = S::page_unavailable_hint();
    m_hint = new EmptyListHintWidget(options, this);
    layout->addWidget(m_hint);
    layout->addStretch(2);
}

QString UnavailablePage::title() const
{
    return m_bar->titleLabel() ? m_bar->titleLabel()->text() : QString();
}

} // namespace zv
