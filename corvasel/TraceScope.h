// TraceScope: a function's entry and exit trace lines. Made first thing in the function (or
// right after the roads that must write nothing), it writes the entry line; it writes the exit
// line however the function is left, returning or with an exception passing through, unless the
// road that ends was told to leave without one (Dismiss).
//
// At levels 0 and 1 it costs one comparison each way. The exit line is written only when the
// entry line was, so the two always come in pairs. Texts are not copied: pass literals.
//
// Threads: any thread; the object stays on the thread that made it.
#pragma once
#include "TraceLog.h"

class TraceScope {
public:
    // "<name>[IN]" now, "<name>[OUT]" on the way out.
    explicit TraceScope(const char* pszName) : m_pszExit(pszName), m_pszExitSuffix("[OUT]"), m_bOpen(IsTracing()) {
        if (m_bOpen) WriteLine(pszName, "[IN]");
    }
    // Lines of their own: pszEntry now, pszExit on the way out. A null pszEntry writes no entry
    // line: the function has just written one itself, with its values.
    TraceScope(const char* pszEntry, const char* pszExit) : m_pszExit(pszExit), m_pszExitSuffix(""), m_bOpen(IsTracing()) {
        if (m_bOpen && pszEntry) WriteLine(pszEntry, "");
    }
    ~TraceScope() {
        if (m_bOpen) WriteLine(m_pszExit, m_pszExitSuffix);
    }
    TraceScope(const TraceScope&) = delete;
    TraceScope& operator=(const TraceScope&) = delete;

    // The road that ends now writes no exit line.
    void Dismiss() { m_bOpen = false; }

private:
    static bool IsTracing() { return g_nLogLevel >= 2; }
    static void WriteLine(const char* pszText, const char* pszSuffix);

    const char* m_pszExit;
    const char* m_pszExitSuffix;
    bool m_bOpen;
};
