// ProcessAgent: looks after one process of the prefix on a thread of its own, so that a
// process that does not answer (frozen by a debugger, hung) holds up only its agent: Wine
// carries out VirtualAllocEx for another process inside that process.
//
// The agent finds out whether the process is a candidate: its program lies outside the Windows
// folder (Wine's own programs are left alone) and it has user32.dll and shell32.dll (no window
// and no registration without them). It then has Windows load tbshellhook.dll into it: a
// WH_GETMESSAGE hook on each of its threads (SetWindowsHookEx with the thread's id; a WM_NULL
// posted to each makes a thread that takes messages call it), removed again once the module is
// there. So the module is loaded by a thread of the process itself, while it takes a message,
// never by a thread started from outside (Wine starts such a thread inside the process, which
// can break a process that is just ending), and only in programs that take messages, as a
// window that hears of changes must. From then on, for each burst of changes it is given, the
// agent reads the process's OwnChangeTable (ReadProcessMemory: nothing runs in the process),
// leaves out the process's own changes, and, when anything is left, copies a delivery block
// into the process and queues TbShellDeliver to the hook's delivery thread. Changes given
// before the hook is ready wait for it (they are dropped if the process turns out not to be a
// candidate). A process that has no hook after some six seconds is left ("dormant") until a
// delivery asks again.
//
// Made and given blocks on the service's thread; runs on its own thread, which also frees the
// agent's state, so an agent stuck with its process never holds up the service's stop.
#pragma once
#include <windows.h>

#include <memory>
#include <vector>

#include "DeliveryBlock.h"
#include "HookImage.h"

namespace shellnotify {

typedef std::shared_ptr<const std::vector<FolderChanges>> SharedChanges;

class ProcessAgent {
public:
    enum class Outcome { Working, NotCandidate, Dormant, Ended };

    // Starts the agent of process `pid`; null when no thread could be started. `stop` (the
    // service's stop event) stays open while the service process lives.
    static std::unique_ptr<ProcessAgent> Start(DWORD pid, const std::shared_ptr<const HookImage>& image,
                                               HANDLE stop);
    ~ProcessAgent();  // lets the thread go; it ends by itself
    ProcessAgent(const ProcessAgent&) = delete;
    ProcessAgent& operator=(const ProcessAgent&) = delete;

    void Deliver(const SharedChanges& changes);
    // Working while it looks after the process; otherwise the agent's thread has ended.
    Outcome Result() const;

private:
    struct State;
    explicit ProcessAgent(std::shared_ptr<State> state);
    static DWORD WINAPI ThreadProc(void* parameter);

    std::shared_ptr<State> m_state;
};

}  // namespace shellnotify
