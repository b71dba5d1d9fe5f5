// Native builds run one build per process and share no folder with another
// program: the lock is always there to take.
#include "project/output_lock.h"

bool AcquireOutputLock(const std::string&, uint32_t) { return true; }

void ReleaseOutputLock() {}
