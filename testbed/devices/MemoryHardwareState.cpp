#include "MemoryHardwareState.h"

#include <cstring>

namespace testbed {

bool MemoryHardwareState::Load(const std::wstring& name, void* data, size_t size) {
    std::lock_guard<std::mutex> lock(m_lock);
    auto it = m_values.find(name);
    if (it == m_values.end() || it->second.size() != size) return false;
    if (size) std::memcpy(data, it->second.data(), size);
    return true;
}

bool MemoryHardwareState::Store(const std::wstring& name, const void* data, size_t size) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_failStores) return false;
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    m_values[name].assign(bytes, bytes + size);
    return true;
}

void MemoryHardwareState::FailStores(bool fail) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_failStores = fail;
}

size_t MemoryHardwareState::ValueCount() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_values.size();
}

}  // namespace testbed
