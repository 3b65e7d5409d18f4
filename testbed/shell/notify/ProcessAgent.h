// ProcessAgent: looks after one process of the prefix on a thread of its own, so that a
// process that does not answer (frozen by a debugger, hung) holds up only its agent: Wine
// carries out VirtualAllocEx and CreateRemoteThread for another process inside that process.
//
// The agent finds out whether the process is a candidate: its program lies outside the Windows
// folder (Wine's own programs are left alone), it has user32.dll and shell32.dll (no window
// and no registration without them), and it has lived kMinimumAgeMs (short-lived tools are
// never touched). It then loads tbshellhook.dll there with LoadLibraryW on a thread started in
// the process (CreateRemoteThread, once) and from then on copies each delivery block it is
// given into the process and queues TbShellDeliver to the hook's delivery thread. Blocks
// given before the hook is ready wait for it (they are dropped if the process turns out not
// to be a candidate). A process that has not loaded user32 and shell32 after kChecks looks is left
// ("dormant") until a delivery asks again.
//
// Made and given blocks on the service's thread; runs on its own thread, which also frees the
// agent's state, so an agent stuck with its process never holds up the service's stop.
#pragma once
#include <windows.h>

#include <memory>
#include <vector>

#include "HookImage.h"

namespace shellnotify {

typedef std::shared_ptr<const std::vector<unsigned char>> SharedBlock;

class ProcessAgent {
public:
    enum class Outcome { Working, NotCandidate, Dormant, Ended };

    static const ULONGLONG kMinimumAgeMs = 250;

    // Starts the agent of process `pid` (first seen at `firstSeen`); null when no thread could
    // be started. `stop` (the service's stop event) stays open while the service process lives.
    static std::unique_ptr<ProcessAgent> Start(DWORD pid, ULONGLONG firstSeen,
                                               const std::shared_ptr<const HookImage>& image, HANDLE stop);
    ~ProcessAgent();  // lets the thread go; it ends by itself
    ProcessAgent(const ProcessAgent&) = delete;
    ProcessAgent& operator=(const ProcessAgent&) = delete;

    void Deliver(const SharedBlock& block);
    // Working while it looks after the process; otherwise the agent's thread has ended.
    Outcome Result() const;

private:
    struct State;
    explicit ProcessAgent(std::shared_ptr<State> state);
    static DWORD WINAPI ThreadProc(void* parameter);

    std::shared_ptr<State> m_state;
};

}  // namespace shellnotify
