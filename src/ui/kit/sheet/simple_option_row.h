#pragma once

#include "ui/kit/sheet/tap_card.h"

#include <optional>

class QLabel;

namespace zv {

/// A row of `SimpleOptionListSheet`: a line of 0.5 along its top edge, the
/// option's image when it has one, the option text (medium body style) over
/// its description (hint style), and the check mark in the secondary colour
/// when selected.
class SimpleOptionRow final : public TapCard
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SimpleOptionRow)

public:
    struct Row
    {
        QString text;
        std::optional<QString> description;
        /// The image address; none for a row without image.
        std::optional<QString> icon;
        int iconSize = 32;
        bool selected = false;
    };

    explicit SimpleOptionRow(const Row& row, QWidget* parent = nullptr);

    QLabel* textLabel() const { return m_text; }
    /// None without a description.
    QLabel* descriptionLabel() const { return m_description; }
    /// None without an image.
    QWidget* image() const { return m_image; }
    /// None unless selected.
    QLabel* checkMark() const { return m_check; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_text = nullptr;
    QLabel* m_description = nullptr;
    QWidget* m_image = nullptr;
    QLabel* m_check = nullptr;
};

} // namespace zv
