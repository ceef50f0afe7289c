#pragma once

#include "core/url_opener.h"

#include <QList>
#include <QUrl>

namespace zv::test {

/// Records every address handed to the system instead of opening it;
/// installs itself for its lifetime. canOpenAnswer and openAnswer choose
/// what the "system" reports.
class RecordingUrlOpener final : public UrlOpener
{
public:
    RecordingUrlOpener() { UrlOpener::setInstance(this); }
    ~RecordingUrlOpener() override { UrlOpener::setInstance(nullptr); }

    bool canOpen(const QUrl& url) override
    {
        asked.append(url);
        return canOpenAnswer;
    }
    bool open(const QUrl& url) override
    {
        opened.append(url);
        return openAnswer;
    }

    bool canOpenAnswer = true;
    bool openAnswer = true;
    QList<QUrl> asked;
    QList<QUrl> opened;
};

} // namespace zv::test
