// The output folder's lock as a named mutex of the session. A process that
// ends while it holds one (killed, crashed) leaves it abandoned, which the
// next build takes like a free one.
#include <windows.h>

#include "project/output_lock.h"

namespace {

HANDLE lockMutex = nullptr;
std::string lockName;
bool lockHeld = false;

void DropMutex() {
    if (lockHeld) ReleaseMutex(lockMutex);
    if (lockMutex) CloseHandle(lockMutex);
    lockMutex = nullptr;
    lockName.clear();
    lockHeld = false;
}

}  // namespace

bool AcquireOutputLock(const std::string& name, uint32_t waitMs) {
    if (lockMutex && lockName != name) DropMutex();
    if (lockHeld) return true;
    if (!lockMutex) {
        lockMutex = CreateMutexA(nullptr, FALSE, name.c_str());
        if (!lockMutex) return true;
        lockName = name;
    }
    const DWORD result = WaitForSingleObject(lockMutex, waitMs);
    lockHeld = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
    return lockHeld;
}

void ReleaseOutputLock() { DropMutex(); }
