#pragma once

#include "ui/kit/plain_label.h"

namespace zv {

/// The label of one segment of a sliding segmented control: the text inset
/// 12 at each side, or 8 at size 12 when `small`.
class CupertinoSegItem final : public PlainLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CupertinoSegItem)

public:
    explicit CupertinoSegItem(const QString& text, bool small = false, QWidget* parent = nullptr);

    bool isSmall() const { return m_small; }

private:
    bool m_small;
};

} // namespace zv
