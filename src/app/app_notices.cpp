#include "app/app_notices.h"

#include "i18n/s.h"

#include <QMessageBox>
#include <QPointer>
#include <QStringList>

namespace zv {

namespace {

QPointer<QWidget> g_window;
QStringList g_waiting;

void show(const QString& text)
{
    auto* box = new QMessageBox(QMessageBox::Warning, S::app_name(), text, QMessageBox::Ok, g_window);
    box->setObjectName(QStringLiteral("AppNotice"));
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace

void AppNotices::post(const QString& text)
{
    if (g_window)
        show(text);
    else
        g_waiting << text;
}

void AppNotices::setWindow(QWidget* window)
{
    g_window = window;
    if (!window)
        return;
    const QStringList waiting = std::exchange(g_waiting, {});
    for (const QString& text : waiting)
        show(text);
}

QStringList AppNotices::waiting()
{
    return g_waiting;
}

} // namespace zv
