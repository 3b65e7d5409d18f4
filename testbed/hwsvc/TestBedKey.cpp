#include "TestBedKey.h"

namespace testbed {

namespace {

const wchar_t kParentPath[] = L"\\Registry\\Machine\\Software\\GlimmoraTestBed";
const wchar_t kDriverPath[] = L"\\Registry\\Machine\\Software\\GlimmoraTestBed\\hwsvc";

HANDLE OpenPath(const wchar_t* path, KeyAccess access) {
    UNICODE_STRING name;
    RtlInitUnicodeString(&name, path);
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &name, OBJ_CASE_INSENSITIVE | OBJ_KERNEL_HANDLE, nullptr, nullptr);
    HANDLE key = nullptr;
    NTSTATUS status;
    if (access == KeyAccess::Create)
        status = ZwCreateKey(&key, KEY_ALL_ACCESS, &attributes, 0, nullptr, REG_OPTION_NON_VOLATILE, nullptr);
    else
        status = ZwOpenKey(&key, KEY_READ, &attributes);
    return NT_SUCCESS(status) ? key : nullptr;
}

// Value header plus room for a short text; the table's texts are far shorter.
struct ValueBuffer {
    KEY_VALUE_PARTIAL_INFORMATION info;
    UCHAR room[256];
};

ValueState QueryValue(HANDLE key, const wchar_t* name, ValueBuffer* buffer) {
    UNICODE_STRING valueName;
    RtlInitUnicodeString(&valueName, name);
    ULONG got = 0;
    NTSTATUS status = ZwQueryValueKey(key, &valueName, KeyValuePartialInformation, buffer, sizeof(*buffer), &got);
    if (NT_SUCCESS(status)) return ValueState::Present;
    return status == STATUS_OBJECT_NAME_NOT_FOUND ? ValueState::Missing : ValueState::Invalid;
}

}  // namespace

TestBedKey::TestBedKey(const wchar_t* subKey, KeyAccess access) {
    wchar_t path[128];
    UNICODE_STRING full;
    full.Buffer = path;
    full.Length = 0;
    full.MaximumLength = sizeof(path);
    if (!NT_SUCCESS(RtlAppendUnicodeToString(&full, kDriverPath))) return;
    if (subKey && (!NT_SUCCESS(RtlAppendUnicodeToString(&full, L"\\")) ||
                   !NT_SUCCESS(RtlAppendUnicodeToString(&full, subKey))))
        return;
    if (full.Length + sizeof(wchar_t) > full.MaximumLength) return;
    path[full.Length / sizeof(wchar_t)] = 0;

    if (access == KeyAccess::Create) {
        // ZwCreateKey makes one level at a time.
        HANDLE parent = OpenPath(kParentPath, KeyAccess::Create);
        if (parent) ZwClose(parent);
        if (subKey) {
            HANDLE own = OpenPath(kDriverPath, KeyAccess::Create);
            if (own) ZwClose(own);
        }
    }
    m_key = OpenPath(path, access);
}

TestBedKey::~TestBedKey() {
    if (m_key) ZwClose(m_key);
}

bool TestBedKey::ReadDword(const wchar_t* name, ULONG* value) const {
    ValueBuffer buffer;
    if (!m_key || QueryValue(m_key, name, &buffer) != ValueState::Present) return false;
    if (buffer.info.Type != REG_DWORD || buffer.info.DataLength != sizeof(ULONG)) return false;
    RtlCopyMemory(value, buffer.info.Data, sizeof(ULONG));
    return true;
}

ValueState TestBedKey::ReadString(const wchar_t* name, wchar_t* text, ULONG cchText) const {
    ValueBuffer buffer;
    if (!m_key) return ValueState::Missing;
    ValueState state = QueryValue(m_key, name, &buffer);
    if (state != ValueState::Present) return state;
    if (buffer.info.Type != REG_SZ || cchText == 0) return ValueState::Invalid;
    ULONG cch = buffer.info.DataLength / sizeof(wchar_t);
    const wchar_t* data = reinterpret_cast<const wchar_t*>(buffer.info.Data);
    // The stored terminator, when there is one, is not part of the text.
    while (cch > 0 && data[cch - 1] == 0) --cch;
    if (cch >= cchText) return ValueState::Invalid;
    RtlCopyMemory(text, data, cch * sizeof(wchar_t));
    text[cch] = 0;
    return ValueState::Present;
}

void TestBedKey::WriteDword(const wchar_t* name, ULONG value) const {
    if (!m_key) return;
    UNICODE_STRING valueName;
    RtlInitUnicodeString(&valueName, name);
    ZwSetValueKey(m_key, &valueName, 0, REG_DWORD, &value, sizeof(value));
}

void TestBedKey::WriteBinary(const wchar_t* name, const void* data, ULONG size) const {
    if (!m_key) return;
    UNICODE_STRING valueName;
    RtlInitUnicodeString(&valueName, name);
    ZwSetValueKey(m_key, &valueName, 0, REG_BINARY, const_cast<void*>(data), size);
}

}  // namespace testbed
