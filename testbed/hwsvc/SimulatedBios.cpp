#include "SimulatedBios.h"

#include "TestBedKey.h"

namespace testbed {

namespace {

struct DefaultEntry {
    USHORT ax, bx;
    USHORT outAX, outBX, outCX, outDX;
};

// A notebook with 802.11n, discrete graphics, a 14" panel, Bluetooth (on), a 1.3 MP camera,
// a touch pad, no 3G modem, a DVD writer and a TPM with fingerprint reader.
const DefaultEntry kDefaultTable[] = {
    {0x9610, 0xA235, 0x0001, 0, 0, 0},       // 802.11 module present
    {0x9610, 0x0235, 0x0004, 0, 0, 0},       // its kind: bit 2
    {0x9610, 0x0236, 0x0002, 0, 0, 0},       // graphics: bit 1
    {0x9610, 0x0010, 0x0005, 0, 0, 0},       // panel type 5
    {0x9610, 0x0234, 0x0003, 0x0002, 0, 0},  // Bluetooth present and on, brand 2
    {0x9610, 0x0038, 0x0001, 0x0001, 0, 0},  // camera present, module 1
    {0x9610, 0x0239, 0x0001, 0, 0, 0},       // touch pad: bit 0
    {0x9610, 0x023A, 0x0000, 0, 0, 0},       // no 3G modem
    {0x9610, 0x023B, 0x0004, 0, 0, 0},       // processor family: bit 2
    {0x9610, 0x023C, 0x0001, 0, 0, 0},       // optical drive 1
    {0x9610, 0x023D, 0x0005, 0, 0, 0},       // TPM and fingerprint reader; no G-sensor, no card reader
    {0x9610, 0x003E, 0x0000, 0, 0, 0},       // no 3G brand
    {0x9610, 0x0012, 0x0000, 0, 0x0002, 0},  // sub-brand 2
    {0x9610, 0x0134, 0x0000, 0, 0, 0},       // switches: done
    {0x9610, 0x0034, 0x0000, 0, 0, 0},
    {0x9610, 0x013A, 0x0000, 0, 0, 0},
    {0x9610, 0x003A, 0x0000, 0, 0, 0},
};

bool SameName(const wchar_t* a, ULONG cch, const wchar_t* name) {
    for (ULONG i = 0; i < cch; ++i) {
        wchar_t c = a[i];
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
        wchar_t n = name[i];
        if (n >= L'a' && n <= L'z') n = static_cast<wchar_t>(n - L'a' + L'A');
        if (n == 0 || c != n) return false;
    }
    return name[cch] == 0;
}

bool ParseHex(const wchar_t* text, ULONG cch, USHORT* value) {
    if (cch == 0 || cch > 4) return false;
    USHORT v = 0;
    for (ULONG i = 0; i < cch; ++i) {
        wchar_t c = text[i];
        USHORT digit;
        if (c >= L'0' && c <= L'9') digit = static_cast<USHORT>(c - L'0');
        else if (c >= L'a' && c <= L'f') digit = static_cast<USHORT>(c - L'a' + 10);
        else if (c >= L'A' && c <= L'F') digit = static_cast<USHORT>(c - L'A' + 10);
        else return false;
        v = static_cast<USHORT>((v << 4) | digit);
    }
    *value = v;
    return true;
}

void ToHex4(USHORT value, wchar_t* out) {
    const wchar_t digits[] = L"0123456789ABCDEF";
    for (int i = 3; i >= 0; --i) {
        out[i] = digits[value & 0xF];
        value = static_cast<USHORT>(value >> 4);
    }
}

}  // namespace

bool ParseAnswerText(const wchar_t* text, BiosAnswer* answer) {
    BiosAnswer parsed = {};
    const wchar_t* p = text;
    for (;;) {
        while (*p == L' ' || *p == L'\t') ++p;
        if (*p == 0) break;
        const wchar_t* name = p;
        while (*p && *p != L'=' && *p != L' ' && *p != L'\t') ++p;
        if (*p != L'=') return false;
        ULONG cchName = static_cast<ULONG>(p - name);
        const wchar_t* value = ++p;
        while (*p && *p != L' ' && *p != L'\t') ++p;
        ULONG cchValue = static_cast<ULONG>(p - value);

        USHORT number = 0;
        if (!ParseHex(value, cchValue, &number)) return false;
        if (SameName(name, cchName, L"AX")) parsed.AX = number;
        else if (SameName(name, cchName, L"BX")) parsed.BX = number;
        else if (SameName(name, cchName, L"CX")) parsed.CX = number;
        else if (SameName(name, cchName, L"DX")) parsed.DX = number;
        else if (SameName(name, cchName, L"CallStatus")) parsed.CallStatus = number;
        else if (SameName(name, cchName, L"Fail")) parsed.failIoControl = number != 0;
        else return false;
    }
    *answer = parsed;
    return true;
}

void AnswerBiosCall(USHORT ax, USHORT bx, BiosAnswer* answer) {
    wchar_t name[10];
    ToHex4(ax, name);
    name[4] = L'-';
    ToHex4(bx, name + 5);
    name[9] = 0;

    wchar_t text[128];
    TestBedKey table(L"Bios", KeyAccess::Read);
    ValueState entry = table.ReadString(name, text, ARRAYSIZE(text));
    if (entry != ValueState::Missing) {
        if (entry == ValueState::Invalid || !ParseAnswerText(text, answer)) {
            *answer = BiosAnswer{};
            answer->CallStatus = kMalformedEntryStatus;
        }
        return;
    }
    for (const DefaultEntry& e : kDefaultTable) {
        if (e.ax == ax && e.bx == bx) {
            *answer = BiosAnswer{e.outAX, e.outBX, e.outCX, e.outDX, 0, false};
            return;
        }
    }
    // Unknown function: AH = 86h; AL and BX as they came in.
    *answer = BiosAnswer{static_cast<USHORT>(0x8600 | (ax & 0xFF)), bx, 0, 0, 0, false};
}

}  // namespace testbed
