#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QIcon>
#include <functional>
#include <optional>

namespace zv {

class ActivityIndicator;

/// The action button of forms. It shows its label (after the icon, 4
/// apart), or, while `loading`, a 20 x 20 spinner in the label colour in
/// its place; it keeps its enabled look either way, and a press while
/// loading does nothing. Full width (36 high) unless `fullWidth` is false,
/// when it shrinks to its label. The caller owns the busy state and sets it.
class ProcessButton final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProcessButton)

public:
    struct Options
    {
        std::optional<QColor> bgColor{};
        bool fullWidth = true;
        QIcon icon{};
        bool loading = false;
        std::optional<QColor> textColor{};
    };

    ProcessButton(const QString& text, std::function<void()> onPressed, const Options& options,
                  QWidget* parent = nullptr);
    ProcessButton(const QString& text, std::function<void()> onPressed, QWidget* parent = nullptr);

    bool isLoading() const { return m_loading; }
    void setLoading(bool loading);
    /// For colours picked per theme (the error red with its text, which is
    /// white in the light theme and black in the dark one): a page's theme
    /// watcher gives the new pair.
    void setColours(const QColor& background, const QColor& text);
    QColor backgroundColor() const { return m_bg; }
    QColor textColor() const { return m_fg; }
    ActivityIndicator* indicator() const { return m_indicator; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void press();

    std::function<void()> m_onPressed{};
    QColor m_bg;
    QColor m_fg;
    bool m_fullWidth;
    bool m_loading = false;
    bool m_coloursGiven = false;
    ActivityIndicator* m_indicator = nullptr;
};

} // namespace zv
