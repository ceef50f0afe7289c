#include "app/zv_application.h"

#include "net/catcher/error_catcher.h"

namespace zv {

ZvApplication::ZvApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool ZvApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ErrorCatcher::instance().reportException(std::current_exception());
        return false;
    }
}

} // namespace zv
