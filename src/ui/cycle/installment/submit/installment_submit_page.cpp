/*
 * Hosts the installment editor and swaps its step views in place under one app bar. The state
 * belongs to the page and is lent to each step by reference, so what a step accepted is still
 * there once its view is gone. A step's button callback leads back to `showStep`, which reads the
 * step number from the state; the last step's callback closes the page instead.
 */
#include "ui/cycle/installment/submit/installment_submit_page.h"

#include "i18n/s.h"
#include "ui/cycle/installment/submit/installment_submit_page0.h"
#include "ui/cycle/installment/submit/installment_submit_page1.h"
#include "ui/cycle/installment/submit/installment_submit_page2.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/namedpages/named_pages.h"

#include <QPointer>
#include <QVBoxLayout>

namespace zv {

InstallmentSubmitPage::InstallmentSubmitPage(Key key, QWidget* parent) : BasePage(key, parent)
{
    setObjectName(QStringLiteral("InstallmentSubmitPage"));
    m_body = new QVBoxLayout(this);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);
    ZVAppBar::Params bar;
    bar.title = S::installment_submit_title();
    bar.withDivider = false;
    m_body->addWidget(new ZVAppBar(std::move(bar), this));
    showStep();
}

void InstallmentSubmitPage::registerPages()
{
    NamedPages::setBuilder(PageNames::kInstallmentSubmit,
                           [](const QVariantMap&) { return BasePage::create<InstallmentSubmitPage>(); });
}

void InstallmentSubmitPage::showStep()
{
    // The swap is started by a button inside the old step, whose handler is still running. So the
    // step is hidden at once but deleted later, from the event loop.
    if (m_stepHost) {
        m_body->removeWidget(m_stepHost);
        m_stepHost->hide();
        m_stepHost->deleteLater();
    }
    // The steps keep these callbacks, so they hold a guarded pointer and do nothing once the page
    // is gone.
    QPointer<InstallmentSubmitPage> self(this);
    const auto next = [self] {
        if (self)
            self->showStep();
    };
    switch (m_state.step()) {
    case 0:
        m_step = new InstallmentSubmitPage0(m_state, next, this);
        break;
    case 1:
        m_step = new InstallmentSubmitPage1(m_state, next, this);
        break;
    default:
        m_step = new InstallmentSubmitPage2(
            m_state,
            [self] {
                if (self)
                    PageNavigator::maybePop(self);
            },
            this);
        break;
    }
    // The last step keeps its own readable column inside its scrolling
    // form; the first two take the same column here, so on a wide window
    // their values stay beside their labels as the last step's do.
    m_stepHost = m_state.step() < 2 ? static_cast<QWidget*>(new ReadableColumn(m_step, ReadableColumn::kWidth, this))
                                    : static_cast<QWidget*>(m_step);
    m_body->addWidget(m_stepHost, 1);
}

} // namespace zv
