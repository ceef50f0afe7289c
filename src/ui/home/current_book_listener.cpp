#include "ui/home/current_book_listener.h"

#include "core/event_bus.h"
#include "model/book.h"
#include "net/book_manager.h"

#include <QVariant>

namespace zv {

void CurrentBookListener::listen(QObject* owner, std::function<void()> onChange)
{
    // Another book became current: its name and cover show at once, not
    // only after the home data of the new book has loaded.
    EventBus::eventBus().addListener(
        QStringLiteral("book.switch"), [onChange](const QVariant&) { onChange(); }, owner);
    EventBus::eventBus().addListener(
        QStringLiteral("book.submit"),
        [onChange = std::move(onChange)](const QVariant& value) {
            if (value.metaType() != QMetaType::fromType<Book>())
                return;
            if (value.value<Book>().bookid == BookManager::instance().getCurrentBookId())
                onChange();
        },
        owner);
}

} // namespace zv
