#include "app/instance_lock_ahead.h"

#include "app/single_instance.h"

#include <QLockFile>

#include <thread>

namespace zv {

namespace {

struct Ahead
{
    std::thread thread;
    QString folder;
    std::unique_ptr<QLockFile> lock;
    bool started = false;
};

// Never destroyed: a process that ends without taking the lock must not end
// in the destructor of a thread that was not joined.
Ahead& ahead()
{
    static auto* state = new Ahead;
    return *state;
}

} // namespace

void InstanceLockAhead::start(const QString& dataFolder, std::function<void(const QString&)> prepare)
{
    Ahead& a = ahead();
    if (a.started)
        return;
    a.started = true;
    a.folder = dataFolder;
    a.lock = SingleInstance::makeLock(dataFolder);
    // Only the thread touches the lock until take() has joined it.
    a.thread = std::thread([folder = dataFolder, prepare = std::move(prepare), lock = a.lock.get()] {
        if (prepare)
            prepare(folder);
        lock->tryLock(0);
    });
}

std::unique_ptr<QLockFile> InstanceLockAhead::take(const QString& dataFolder)
{
    Ahead& a = ahead();
    if (a.thread.joinable())
        a.thread.join();
    if (a.folder != dataFolder) {
        // Releases a lock taken on another folder.
        a.lock.reset();
        return nullptr;
    }
    a.folder.clear();
    return std::move(a.lock);
}

} // namespace zv
