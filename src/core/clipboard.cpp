/*
 * Routes clipboard access through a replaceable pointer that starts at a wrapper around Qt's
 * clipboard. When Qt gives no clipboard object, that wrapper drops writes and reads as the empty
 * text.
 */
#include "core/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace zv {

namespace {

class SystemClipboard final : public Clipboard
{
public:
    void setText(const QString& text) override
    {
        if (auto* cb = QGuiApplication::clipboard())
            cb->setText(text);
    }
    void setImage(const QImage& image) override
    {
        if (auto* cb = QGuiApplication::clipboard())
            cb->setImage(image);
    }
    QString text() const override
    {
        const auto* cb = QGuiApplication::clipboard();
        return cb ? cb->text() : QString();
    }
};

SystemClipboard g_systemClipboard;
// Never null: setInstance maps nullptr to the system object, and instance dereferences without a
// check.
Clipboard* g_clipboard = &g_systemClipboard;

} // namespace

Clipboard& Clipboard::instance()
{
    return *g_clipboard;
}

void Clipboard::setInstance(Clipboard* clipboard)
{
    g_clipboard = clipboard ? clipboard : &g_systemClipboard;
}

} // namespace zv
