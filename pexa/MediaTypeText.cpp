#include "MediaTypeText.h"

#include <mmreg.h>
#include <uuids.h>

#include <cstdarg>
#include <cstdio>
#include <cwchar>

#include "PexaResource.h"
#include "dshow/CFactoryTemplate.h"
#include "dshow/GuidNames.h"

namespace {

// _vsnwprintf writes at most the count it is given and no terminator when the text is cut.
void FormatCut(LPWSTR pszText, int cchText, const wchar_t* pszFormat, ...) {
    if (!pszText || cchText <= 0) return;
    va_list args;
    va_start(args, pszFormat);
    _vsnwprintf(pszText, static_cast<size_t>(cchText - 1), pszFormat, args);
    va_end(args);
    pszText[cchText - 1] = 0;
}

void LoadText(UINT id, LPWSTR pszText, int cchText) {
    if (::LoadStringW(g_hInst, id, pszText, cchText) <= 0) pszText[0] = 0;
}

// The compression as at most four 8-bit characters.
void CompressionText(DWORD biCompression, char (&text)[5]) {
    if (biCompression == BI_RGB) {
        lstrcpynA(text, "RGB", 5);
    } else if (biCompression == BI_BITFIELDS) {
        lstrcpynA(text, "BITF", 5);
    } else {
        for (int i = 0; i < 4; ++i) text[i] = static_cast<char>((biCompression >> (8 * i)) & 0xFF);
        text[4] = 0;
    }
}

}  // namespace

void GuidToName(LPWSTR pszName, int cchName, REFGUID guid) {
    if (!pszName || cchName <= 0) return;
    wchar_t wide[128];
    const int n = ::MultiByteToWideChar(CP_THREAD_ACP, 0, GuidNames[guid], -1, wide, 128);
    if (n <= 0) wide[0] = 0;
    lstrcpynW(pszName, wide, cchName);
}

void FormatAsText(LPWSTR pszText, int cchText, REFGUID formatType, const BYTE* pFormat, ULONG cbFormat) {
    if (!pszText || cchText <= 0) return;
    wchar_t szName[50];
    GuidToName(szName, 50, formatType);

    // An MPEG1VIDEOINFO begins with a VIDEOINFOHEADER.
    if ((formatType == FORMAT_VideoInfo || formatType == FORMAT_MPEGVideo) && pFormat &&
        cbFormat >= sizeof(VIDEOINFOHEADER)) {
        const BITMAPINFOHEADER& bih = reinterpret_cast<const VIDEOINFOHEADER*>(pFormat)->bmiHeader;
        char compression[5];
        CompressionText(bih.biCompression, compression);
        FormatCut(pszText, cchText, L"%4.4hs %dx%d, %d bits", compression, static_cast<int>(bih.biWidth),
                  static_cast<int>(bih.biHeight), static_cast<int>(bih.biBitCount));
        return;
    }
    // Rate, channels and bits: the 16 bytes of a PCMWAVEFORMAT are enough.
    if (formatType == FORMAT_WaveFormatEx && pFormat && cbFormat >= sizeof(PCMWAVEFORMAT)) {
        const WAVEFORMATEX* pwfx = reinterpret_cast<const WAVEFORMATEX*>(pFormat);
        FormatCut(pszText, cchText, L"%s: %.3f KHz %d bit %s ", szName,
                  static_cast<double>(static_cast<unsigned long>(pwfx->nSamplesPerSec)) / 1000.0,
                  static_cast<int>(pwfx->wBitsPerSample), pwfx->nChannels == 1 ? L"mono" : L"stereo");
        return;
    }
    FormatCut(pszText, cchText, L"%s", szName);
}

void MediaTypeAsText(const AM_MEDIA_TYPE* pmt, LPWSTR pszText, int cchText, LPCWSTR pszAfterMajor,
                     LPCWSTR pszAfterSub, LPCWSTR pszEnd) {
    if (!pszText || cchText <= 0) return;
    if (!pmt) {
        pszText[0] = 0;
        return;
    }
    wchar_t szMajor[100], szSub[100], szFormat[300];
    wchar_t szMajorLabel[50], szSubLabel[50], szFormatLabel[50];
    GuidToName(szMajor, 100, pmt->majortype);
    GuidToName(szSub, 100, pmt->subtype);
    FormatAsText(szFormat, 300, pmt->formattype, pmt->pbFormat, pmt->cbFormat);
    LoadText(IDS_MAJOR_TYPE, szMajorLabel, 50);
    LoadText(IDS_SUB_TYPE, szSubLabel, 50);
    LoadText(IDS_FORMAT, szFormatLabel, 50);
    FormatCut(pszText, cchText, L"%s%s%s%s%s%s%s%s%s", szMajorLabel, szMajor, pszAfterMajor ? pszAfterMajor : L"",
              szSubLabel, szSub, pszAfterSub ? pszAfterSub : L"", szFormatLabel, szFormat, pszEnd ? pszEnd : L"");
}
