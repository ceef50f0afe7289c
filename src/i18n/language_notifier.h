#pragma once

#include <QObject>
#include <QString>

namespace zv {

/// Tells the screens that the text language changed. S::load emits
/// languageChanged after the new language is in place, so a receiver that
/// reads texts in its slot (the main window rebuilding its texts) reads the
/// new ones. Lives on the UI thread for the life of the process.
class LanguageNotifier final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LanguageNotifier)

public:
    static LanguageNotifier& instance();

Q_SIGNALS:
    /// The canonical locale name now in use ("zh_CN", "en").
    void languageChanged(const QString& localeName);

private:
    LanguageNotifier() = default;
};

} // namespace zv
