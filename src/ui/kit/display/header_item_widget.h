#pragma once

#include "ui/theme/theme_data.h"

#include <QWidget>
#include <optional>

class QLabel;

namespace zv {

/// A header figure: a caption in the small body colour over a value (in
/// `valueStyle`, by default the bold money text), centred or aligned to the
/// start.
class HeaderItemWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HeaderItemWidget)

public:
    HeaderItemWidget(const QString& caption, const QString& value,
                     std::optional<TextStyle> valueStyle = std::nullopt, bool alignStart = false,
                     QWidget* parent = nullptr);

    QLabel* captionLabel() const { return m_caption; }
    QLabel* valueLabel() const { return m_value; }

private:
    QLabel* m_caption = nullptr;
    QLabel* m_value = nullptr;
};

} // namespace zv
