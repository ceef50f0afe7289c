#pragma once

#include <QMargins>
#include <QStringList>
#include <QWidget>

class QFrame;

namespace zv {

/// A one-time guide card: a title, a close control and the guide's lines
/// (with dots when there are two or more). Whether it still shows is the
/// signed-in user's flag under `flagKey` (absent = shown); closing it hides
/// it at once and stores false, so it stays hidden for that user on this
/// device. Hidden, it is an empty box of `margin`.
class ZVPageGuideWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ZVPageGuideWidget)

public:
    ZVPageGuideWidget(const QString& title, const QString& flagKey, const QStringList& items,
                      const QMargins& margin = {}, QWidget* parent = nullptr);

    bool isShown() const { return m_shown; }
    /// What the close control does.
    void dismiss();

private:
    QString m_flagKey;
    bool m_shown = true;
    QFrame* m_card = nullptr;
};

} // namespace zv
