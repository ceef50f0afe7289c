#include "ui/home/home_page.h"

#include "i18n/s.h"
#include "ui/home/home_startup_work.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zv {

HomePage::HomePage(Key key, QWidget* parent) : BasePage(key, parent)
{
    setObjectName(QStringLiteral("HomePage"));
    setAutoFillBackground(true);
    m_title = new QLabel(this);
    m_title->setAlignment(Qt::AlignCenter);
    QFont f = m_title->font();
    f.setPointSize(16);
    m_title->setFont(f);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    retranslate();
    HomeStartupWork::start(this);
}

void HomePage::retranslate()
{
    m_title->setText(S::app_name());
}

} // namespace zv
