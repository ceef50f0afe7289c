#pragma once

#include <QApplication>

namespace zv {

/// The application object. Every event the application dispatches passes
/// through notify, where an exception that a handler let escape is handed
/// to the error catcher instead of tearing the process down.
class ZvApplication final : public QApplication
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ZvApplication)

public:
    ZvApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace zv
