// CCritSec and CAutoLock: the base classes' names for the project's critical section and its
// scoped lock (win::CriticalSection). Recursive like every Win32 critical section; any thread
// may take it.
#pragma once
#include <win/CriticalSection.h>

class CCritSec : public win::CriticalSection {};

class CAutoLock : public win::CriticalSectionLock {
public:
    explicit CAutoLock(CCritSec* pLock) : win::CriticalSectionLock(*pLock) {}
};
