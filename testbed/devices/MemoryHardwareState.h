// MemoryHardwareState: a HardwareState held in the process, for unit tests and for devices
// whose state need not outlive the process. Any thread; calls are serialised by a lock.
#pragma once

#include <map>
#include <mutex>
#include <vector>

#include "HardwareState.h"

namespace testbed {

class MemoryHardwareState : public HardwareState {
public:
    bool Load(const std::wstring& name, void* data, size_t size) override;
    bool Store(const std::wstring& name, const void* data, size_t size) override;
    // Makes the next stores fail, as a full or broken backing store would.
    void FailStores(bool fail);
    size_t ValueCount() const;

private:
    mutable std::mutex m_lock;
    std::map<std::wstring, std::vector<unsigned char>> m_values;
    bool m_failStores = false;
};

}  // namespace testbed
