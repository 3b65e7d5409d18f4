// ShellTrace: the "[IN]" line of an operation of the shell tree when it starts and its "[OUT]"
// line on every way out. Any thread.
#pragma once
#include "TraceLog.h"

class ShellTrace {
public:
    explicit ShellTrace(const char* pszName) : m_pszName(pszName) { TraceLog("%s[IN]", m_pszName); }
    ~ShellTrace() { TraceLog("%s[OUT]", m_pszName); }
    ShellTrace(const ShellTrace&) = delete;
    ShellTrace& operator=(const ShellTrace&) = delete;

private:
    const char* m_pszName;
};
