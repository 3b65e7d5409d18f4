// tbshellhook.dll: the in-process part of the test bed's shell notifications. The service
// (tbshellnotify.exe) has Windows load it into the programs of the prefix that could register
// a window for them, through a WH_GETMESSAGE hook on their threads, so it is loaded by a thread
// of the program itself, while that thread takes a message. Loading installs the hooks that
// tell which files the process changes itself, and starts the delivery thread, which only
// sleeps, ready for the service's APCs: TbShellDeliver turns the changes other programs made in
// the watched folders into the process's own SHChangeNotify calls, so that Wine's shell32 sends
// the registered windows of this process their messages as Windows would. The thread ends with
// the process; nothing needs stopping. The service reads the process's own changes from the
// table TbShellOwnChangeTable points at and leaves them out of what it hands over, so a burst
// of the process's own changes runs nothing here.
#include <windows.h>
#include <shlobj.h>

#include <vector>

#include <win/UniqueHandle.h>

#include "ChangeSummary.h"
#include "DeliveryBlock.h"
#include "KernelbaseHooks.h"
#include "OwnChangeLog.h"

using namespace shellnotify;

namespace {

OwnChangeLog g_ownChanges;

}  // namespace

// Read by the service (ReadProcessMemory) once the module is loaded.
extern "C" {
DWORD TbShellDeliveryThread = 0;
const OwnChangeTable* TbShellOwnChangeTable = g_ownChanges.Table();
}

namespace {

typedef void(WINAPI* SHChangeNotifyFn)(LONG, UINT, LPCVOID, LPCVOID);

void Deliver(const void* block, size_t size) {
    std::vector<FolderChanges> folders;
    if (!DeliveryBlock::Parse(block, size, &folders)) return;
    // Without shell32 the process cannot have registered a window.
    HMODULE shell32 = ::GetModuleHandleW(L"shell32.dll");
    auto notify = shell32 ? reinterpret_cast<SHChangeNotifyFn>(::GetProcAddress(shell32, "SHChangeNotify")) : nullptr;
    if (!notify) return;
    for (const ShellNotification& notification : SummarizeChanges(folders))
        notify(notification.event, SHCNF_PATHW, notification.path.c_str(), nullptr);
}

DWORD WINAPI DeliveryThread(void*) {
    for (;;) ::SleepEx(INFINITE, TRUE);
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        ::DisableThreadLibraryCalls(instance);
        // The hooks and the thread point into this module: it must never go.
        HMODULE self = nullptr;
        ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                             reinterpret_cast<LPCWSTR>(&g_ownChanges), &self);
        KernelbaseHooks::Install(&g_ownChanges);
        // It starts running once the loader lets go; APCs queued before wait for it. The thread
        // that loads the module is taking a message, so the process is not ending meanwhile.
        win::UniqueHandle thread(::CreateThread(nullptr, 0, DeliveryThread, nullptr, 0, &TbShellDeliveryThread));
    }
    return TRUE;
}

// Only the way in: the service removes the hook once the module is loaded.
extern "C" LRESULT CALLBACK TbShellGetMessageHook(int code, WPARAM wParam, LPARAM lParam) {
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// The APC the service queues to the delivery thread with a delivery block it allocated in this
// process (VirtualAllocEx); the block is freed here.
extern "C" void CALLBACK TbShellDeliver(ULONG_PTR address) {
    void* block = reinterpret_cast<void*>(address);
    if (!block) return;
    MEMORY_BASIC_INFORMATION region = {};
    if (::VirtualQuery(block, &region, sizeof(region)) == sizeof(region) && region.State == MEM_COMMIT) {
        const size_t size = region.RegionSize - (static_cast<BYTE*>(block) - static_cast<BYTE*>(region.BaseAddress));
        try {
            Deliver(block, size);
        } catch (...) {
        }
    }
    ::VirtualFree(block, 0, MEM_RELEASE);
}
