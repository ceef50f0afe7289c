#pragma once

#include "core/clipboard.h"

#include <QImage>
#include <QList>
#include <QStringList>

namespace zv::test {

/// A clipboard that keeps every text and picture put on it; installs itself for its lifetime.
class RecordingClipboard final : public Clipboard
{
public:
    RecordingClipboard() { Clipboard::setInstance(this); }
    ~RecordingClipboard() override { Clipboard::setInstance(nullptr); }

    void setText(const QString& text) override { texts.append(text); }
    QString text() const override { return texts.isEmpty() ? QString() : texts.last(); }

    void setImage(const QImage& image) override { images.append(image); }

    QStringList texts;
    QList<QImage> images;
};

} // namespace zv::test
