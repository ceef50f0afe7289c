#pragma once

#include "core/clipboard.h"

#include <QStringList>

namespace zv::test {

/// A clipboard that keeps every text put on it; installs itself for its lifetime.
class RecordingClipboard final : public Clipboard
{
public:
    RecordingClipboard() { Clipboard::setInstance(this); }
    ~RecordingClipboard() override { Clipboard::setInstance(nullptr); }

    void setText(const QString& text) override { texts.append(text); }
    QString text() const override { return texts.isEmpty() ? QString() : texts.last(); }

    QStringList texts;
};

} // namespace zv::test
