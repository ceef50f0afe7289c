#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace zv {

/// Base of the two dialog contents of the remote configuration kit: a
/// column with its own buttons, which asks its frame to close.
class ConfigKitDialogContent : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConfigKitDialogContent)

public:
    explicit ConfigKitDialogContent(QWidget* parent = nullptr);

Q_SIGNALS:
    /// A button asks the frame around the content to close.
    void closeRequested();

protected:
    QLabel* addTitle(const QString& text);
    QLabel* addText(const QString& text, int pointSize);
    void addGap(int height);
    /// A text button that takes an equal share of the button row.
    QPushButton* addButton(QHBoxLayout* row, const QString& text, bool bold, const char* name);
    QHBoxLayout* addButtonRow();
    /// Closes the frame, then opens the link from the frame's parent.
    void closeAndOpen(const QString& link);
};

} // namespace zv
