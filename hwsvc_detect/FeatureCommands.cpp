#include "FeatureCommands.h"

#include "BiosService.h"
#include "HwsvcGlobals.h"

namespace {

struct BiosAnswer {
    unsigned short usAX = 0;
    unsigned short usBX = 0;
    unsigned short usCX = 0;
    unsigned short usDX = 0;

    unsigned AL() const { return usAX & 0xFF; }
    unsigned BL() const { return usBX & 0xFF; }
};

// One question to function 9610h; false when CallBiosService reports any failure.
bool AskBios(HANDLE* phDevice, const wchar_t* pszSubCode, BiosAnswer* pAnswer) {
    return CallBiosService(*phDevice, L"9610", pszSubCode, &pAnswer->usAX, &pAnswer->usBX, &pAnswer->usCX,
                           &pAnswer->usDX, g_bWow64) == kBiosOk;
}

// Index of the lowest set bit among the first nBits bits, -1 when none is set.
int LowestSetBit(unsigned value, int nBits) {
    for (int bit = 0; bit < nBits; ++bit)
        if (value & (1u << bit)) return bit;
    return -1;
}

// Readers of one flag bit of AL: the higher number when it is set.
int BitFeature(HANDLE* phDevice, const wchar_t* pszSubCode, int bit, int nBase) {
    BiosAnswer answer;
    if (!AskBios(phDevice, pszSubCode, &answer)) return kResultRequestFailed;
    return (answer.AL() & (1u << bit)) ? nBase + 2 : nBase + 1;
}

// Readers of "lowest set bit among AL bits 0 to 4": nBase + 1 + bit, nNone when none is set.
int BitIndexFeature(HANDLE* phDevice, const wchar_t* pszSubCode, int nBase, int nNone) {
    BiosAnswer answer;
    if (!AskBios(phDevice, pszSubCode, &answer)) return kResultRequestFailed;
    int bit = LowestSetBit(answer.AL(), 5);
    return bit < 0 ? nNone : nBase + 1 + bit;
}

// Readers of "present in AL bit 0, kind in BL 1 to 9".
int PresenceAndKind(HANDLE* phDevice, const wchar_t* pszSubCode, int nBase) {
    BiosAnswer answer;
    if (!AskBios(phDevice, pszSubCode, &answer)) return kResultRequestFailed;
    if (!(answer.AL() & 1)) return nBase;
    unsigned bl = answer.BL();
    return (bl >= 1 && bl <= 9) ? nBase + static_cast<int>(bl) : nBase + 100;
}

// Switches report only whether the request went through.
int Switch(HANDLE* phDevice, const wchar_t* pszSubCode) {
    BiosAnswer answer;
    return AskBios(phDevice, pszSubCode, &answer) ? 0 : kResultRequestFailed;
}

}  // namespace

int Get8021(HANDLE* phDevice) {
    BiosAnswer present;
    if (!AskBios(phDevice, L"A235", &present)) return kResultRequestFailed;
    if (!(present.AL() & 1)) return 10000;

    BiosAnswer kind;
    if (!AskBios(phDevice, L"0235", &kind)) return kResultRequestFailed;
    int bit = LowestSetBit(kind.AL(), 8);
    if (bit < 0) return kResultRequestFailed;
    if (bit == 7) return 10801;  // not 10811: the number the callers know
    return 10111 + 100 * bit;
}

int GetVGA(HANDLE* phDevice) {
    return BitIndexFeature(phDevice, L"0236", 13000, 0);
}

int GetPANEL(HANDLE* phDevice) {
    BiosAnswer answer;
    if (!AskBios(phDevice, L"0010", &answer)) return kResultRequestFailed;
    int al = static_cast<int>(answer.AL());
    if (al <= 14) return 12000 + al;
    if (al >= 16 && al <= 20) return 11999 + al;
    return 0;  // 15 and 21 and up
}

int GetBT(HANDLE* phDevice) {
    BiosAnswer answer;
    if (!AskBios(phDevice, L"0234", &answer)) return kResultRequestFailed;
    if (!(answer.AL() & 1)) return 11000;
    return (answer.AL() & 2) ? 11011 : 11001;
}

int GetCCD(HANDLE* phDevice) {
    return PresenceAndKind(phDevice, L"0038", 15000);
}

int GetTouchPad(HANDLE* phDevice) {
    return BitIndexFeature(phDevice, L"0239", 16000, 16000);
}

int Get3G(HANDLE* phDevice) {
    BiosAnswer answer;
    if (!AskBios(phDevice, L"023A", &answer)) return kResultRequestFailed;
    return (answer.AL() & 1) ? 17000 : 17001;  // the reverse of the other flag readers
}

int GetCPU(HANDLE* phDevice) {
    return BitIndexFeature(phDevice, L"023B", 18000, 18000);
}

int GetODD(HANDLE* phDevice) {
    BiosAnswer answer;
    if (!AskBios(phDevice, L"023C", &answer)) return kResultRequestFailed;
    unsigned al = answer.AL();
    return al <= 2 ? 19001 + static_cast<int>(al) : 19000;
}

int GetTPM(HANDLE* phDevice) {
    return BitFeature(phDevice, L"023D", 0, 20000);
}

int GetGS(HANDLE* phDevice) {
    return BitFeature(phDevice, L"023D", 1, 21000);
}

int GetFP(HANDLE* phDevice) {
    return BitFeature(phDevice, L"023D", 2, 22000);
}

int GetSC(HANDLE* phDevice) {
    return BitFeature(phDevice, L"023D", 3, 23000);
}

int Get3GBRAND(HANDLE* phDevice) {
    return PresenceAndKind(phDevice, L"003E", 24000);
}

int GetSUBBRAND(HANDLE* phDevice) {
    BiosAnswer answer;
    if (!AskBios(phDevice, L"0012", &answer)) return kResultRequestFailed;
    return answer.usCX <= 5 ? 25000 + answer.usCX : 25100;
}

int GetBTBRAND(HANDLE* phDevice) {
    BiosAnswer answer;
    if (!AskBios(phDevice, L"0234", &answer)) return kResultRequestFailed;
    if (!(answer.AL() & 1)) return 26000;
    unsigned bl = answer.BL();
    return bl <= 5 ? 26001 + static_cast<int>(bl) : 26100;
}

int EnBT(HANDLE* phDevice) {
    return Switch(phDevice, L"0134");
}

int DisBT(HANDLE* phDevice) {
    return Switch(phDevice, L"0034");
}

int En3G(HANDLE* phDevice) {
    return Switch(phDevice, L"013A");
}

int Dis3G(HANDLE* phDevice) {
    return Switch(phDevice, L"003A");
}
