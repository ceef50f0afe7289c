#pragma once

#include <QWidget>

class QLabel;

namespace zv {

/// The home page. Until the home screens exist it is a plain page with the
/// application's name; the root view makes it once and keeps it beneath the
/// lock page.
class HomePage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomePage)

public:
    explicit HomePage(QWidget* parent = nullptr);

    void retranslate();

private:
    QLabel* m_title = nullptr;
};

} // namespace zv
