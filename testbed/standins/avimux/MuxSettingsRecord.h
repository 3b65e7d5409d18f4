// MuxSettingsRecord: how the AVI Mux that last began a file in a process was configured through
// IConfigAviMux, kept in the registry (a volatile key under HKCU "Software\Glimmora Testbed\AVI
// Mux", one value per process), so a test sees what an application asked of a mux it cannot
// reach: whether the master stream was set at all, and to what. The mux writes it when a file
// begins. Plain data; any thread.
#pragma once

#include <windows.h>

#include <cstdint>

namespace standins {

struct MuxSettingsRecord {
    static constexpr wchar_t kKey[] = L"Software\\Glimmora Testbed\\AVI Mux";

    int32_t streams;             // inputs connected when the file began
    int32_t masterStreamCalls;   // SetMasterStream calls before that
    int32_t masterStream;        // the master stream as set (-1: none)
    int32_t compatibilityIndex;  // SetOutputCompatibilityIndex as set

    // Stores the record of this process; false when the registry refused it.
    bool Write() const;
    // The record of the process with this id; false when there is none.
    static bool ReadFor(DWORD processId, MuxSettingsRecord* record);
    // Forgets that process's record; true when none is left.
    static bool ForgetFor(DWORD processId);
};
static_assert(sizeof(MuxSettingsRecord) == 16, "MuxSettingsRecord is stored as 16 bytes");

}  // namespace standins
