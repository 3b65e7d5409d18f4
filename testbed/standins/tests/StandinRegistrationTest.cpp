// Registration of the stand-ins in the prefix through regsvr32 (tbstandins.dll), the classes
// the application creates answered by them, Wine's registrations given back by the removal,
// and the preview that VMR-9's absence lets the application show. Each case leaves the
// stand-ins installed or not, as it found them.
#include <gtest/gtest.h>

#include <windows.h>
#include <dshow.h>
#include <qedit.h>
#include <shlwapi.h>

#include <string>
#include <vector>

#include <win/ComInit.h>
#include <win/Variant.h>

#include "CChunkSource.h"
#include "FileUtil.h"
#include "ProcessRun.h"
#include "StandinRegistrar.h"
#include "StandinTestGraph.h"
#include "VideoTypes.h"

using Microsoft::WRL::ComPtr;
using testing_support::RunRegsvr32;
using namespace standinstest;

namespace {

std::wstring Server(REFCLSID clsid) {
    wchar_t text[40] = {}, server[MAX_PATH] = {};
    ::StringFromGUID2(clsid, text, 40);
    DWORD size = sizeof(server) - sizeof(wchar_t);
    if (::RegGetValueW(HKEY_CLASSES_ROOT, (std::wstring(L"CLSID\\") + text + L"\\InprocServer32").c_str(), nullptr,
                       RRF_RT_REG_SZ, nullptr, server, &size) != ERROR_SUCCESS)
        return L"";
    return ::PathFindFileNameW(server);
}

// Whether the filter mapper offers a filter of this class for YUY2 video in.
bool MapperOffers(REFCLSID clsid) {
    ComPtr<IFilterMapper2> mapper;
    if (FAILED(::CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&mapper)))) return false;
    const GUID types[] = {MEDIATYPE_Video, MEDIASUBTYPE_YUY2};
    ComPtr<IEnumMoniker> monikers;
    if (FAILED(mapper->EnumMatchingFilters(&monikers, 0, FALSE, MERIT_UNLIKELY, TRUE, 1, types, nullptr, nullptr, FALSE,
                                           FALSE, 0, nullptr, nullptr, nullptr)))
        return false;
    ComPtr<IMoniker> moniker;
    while (monikers->Next(1, moniker.ReleaseAndGetAddressOf(), nullptr) == S_OK) {
        ComPtr<IPropertyBag> bag;
        win::Variant v;
        VARIANT* pv = v.Receive();
        pv->vt = VT_BSTR;
        CLSID found;
        if (SUCCEEDED(moniker->BindToStorage(nullptr, nullptr, IID_PPV_ARGS(&bag))) && SUCCEEDED(bag->Read(L"CLSID", pv, nullptr)) &&
            SUCCEEDED(::CLSIDFromString(v.Bstr(), &found)) && found == clsid)
            return true;
    }
    return false;
}

class StandinRegistrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_module = testing_support::ExeFolder() + standins::StandinRegistrar::kModuleName;
        m_wasInstalled = standins::StandinRegistrar::Installed();
    }
    void TearDown() override {
        EXPECT_EQ(0u, m_wasInstalled ? Install() : Uninstall());
        EXPECT_EQ(m_wasInstalled, standins::StandinRegistrar::Installed()) << "the prefix is not as it was";
    }
    DWORD Install() { return RunRegsvr32(L"/s \"" + m_module + L"\""); }
    DWORD Uninstall() { return RunRegsvr32(L"/u /s \"" + m_module + L"\""); }

    win::ComInit m_com{COINIT_APARTMENTTHREADED};
    std::wstring m_module;
    bool m_wasInstalled = false;
};

}  // namespace

TEST_F(StandinRegistrationTest, RegsvrPutsThePlatformClassesOnTheStandIns) {
    ASSERT_EQ(0u, Install());
    ASSERT_EQ(0u, Install()) << "installing twice";
    EXPECT_TRUE(standins::StandinRegistrar::Installed());
    const struct {
        const char* name;
        const CLSID* clsid;
    } classes[] = {{"Smart Tee", &CLSID_SmartTee},       {"Capture Graph Builder", &CLSID_CaptureGraphBuilder2},
                   {"AVI Mux", &CLSID_AviDest},          {"File Writer", &CLSID_FileWriter},
                   {"Media Detector", &CLSID_MediaDet},  {"MJPEG Decompressor", &CLSID_MjpegDec},
                   {"Color Space Converter", &CLSID_Colour}, {"Video Renderer Default", &CLSID_VideoRendererDefault}};
    for (const auto& c : classes) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(0, _wcsicmp(L"tbstandins.dll", Server(*c.clsid).c_str()));
        ComPtr<IUnknown> object;
        EXPECT_HRESULT_SUCCEEDED(::CoCreateInstance(*c.clsid, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&object)));
    }
    EXPECT_NE(nullptr, ::GetModuleHandleW(m_module.c_str())) << "the stand-ins run in this process";
    EXPECT_TRUE(MapperOffers(CLSID_Colour));

    // VMR-9 cannot be created; the default renderer is Wine's classic video renderer.
    ComPtr<IBaseFilter> renderer;
    EXPECT_HRESULT_FAILED(::CoCreateInstance(CLSID_VideoMixingRenderer9, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&renderer)));
    ASSERT_HRESULT_SUCCEEDED(::CoCreateInstance(CLSID_VideoRendererDefault, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&renderer)));
    CLSID clsid = {};
    renderer->GetClassID(&clsid);
    EXPECT_TRUE(clsid == CLSID_VideoRenderer);
    ComPtr<IVideoWindow> window;
    EXPECT_HRESULT_SUCCEEDED(renderer->QueryInterface(IID_IVideoWindow, reinterpret_cast<void**>(window.GetAddressOf())));
}

TEST_F(StandinRegistrationTest, RemovalGivesWineItsOwnClassesBack) {
    ASSERT_EQ(0u, Install());
    ASSERT_EQ(0u, Uninstall());
    EXPECT_FALSE(standins::StandinRegistrar::Installed());
    for (const CLSID* clsid : {&CLSID_SmartTee, &CLSID_CaptureGraphBuilder2, &CLSID_AviDest, &CLSID_FileWriter})
        EXPECT_EQ(0, _wcsicmp(L"qcap.dll", Server(*clsid).c_str()));
    EXPECT_EQ(0, _wcsicmp(L"qedit.dll", Server(CLSID_MediaDet).c_str()));
    for (const CLSID* clsid : {&CLSID_VideoRendererDefault, &CLSID_VideoMixingRenderer9})
        EXPECT_EQ(0, _wcsicmp(L"quartz.dll", Server(*clsid).c_str()));
    ComPtr<IBaseFilter> filter;
    EXPECT_HRESULT_SUCCEEDED(::CoCreateInstance(CLSID_VideoMixingRenderer9, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&filter)));
    filter.Reset();
    for (const CLSID* clsid : {&CLSID_MjpegDec, &CLSID_Colour})
        EXPECT_EQ(REGDB_E_CLASSNOTREG, ::CoCreateInstance(*clsid, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&filter)));
    EXPECT_FALSE(MapperOffers(CLSID_Colour));
    EXPECT_EQ(0u, Uninstall()) << "removing what is not there";
}

// The application's preview with VMR-9 unavailable: the default renderer, joined to a YUY2
// Smart Tee preview by Connect through the colour converter, draws into a child window.
TEST_F(StandinRegistrationTest, TheFallbackRendererShowsAYuy2PreviewInAChildWindow) {
    ASSERT_EQ(0u, Install());
    HWND top = ::CreateWindowExW(0, L"STATIC", L"preview test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 320, nullptr,
                                 nullptr, nullptr, nullptr);
    HWND area = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 10, 10, 320, 240, top, nullptr, nullptr, nullptr);
    ASSERT_TRUE(top && area);

    ComPtr<IGraphBuilder> graph;
    ASSERT_HRESULT_SUCCEEDED(::CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&graph)));
    CChunkSource* pSource = nullptr;
    ComPtr<IBaseFilter> source = CChunkSource::Create(dshowtest::MakeVideoType(MEDIASUBTYPE_YUY2, 320, 240), 320 * 240 * 2,
                                                      333333, &pSource);
    pSource->SetCount(100000);
    pSource->SetRealTime(true);
    // Y 81, U 90, V 240: pure red in BT.601 limited range.
    pSource->SetFill([](int, BYTE* p, LONG size) {
        for (LONG i = 0; i + 3 < size; i += 4) {
            p[i] = 81;
            p[i + 1] = 90;
            p[i + 2] = 81;
            p[i + 3] = 240;
        }
        return size;
    });
    ComPtr<IBaseFilter> tee, renderer;
    ASSERT_HRESULT_SUCCEEDED(::CoCreateInstance(CLSID_SmartTee, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&tee)));
    ASSERT_HRESULT_FAILED(::CoCreateInstance(CLSID_VideoMixingRenderer9, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&renderer)));
    ASSERT_HRESULT_SUCCEEDED(::CoCreateInstance(CLSID_VideoRendererDefault, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&renderer)));
    ASSERT_HRESULT_SUCCEEDED(graph->AddFilter(source.Get(), L"Cap"));
    ASSERT_HRESULT_SUCCEEDED(graph->AddFilter(tee.Get(), L"SmartTee Filter"));
    ASSERT_HRESULT_SUCCEEDED(graph->AddFilter(renderer.Get(), L"VMR"));
    ASSERT_HRESULT_SUCCEEDED(graph->ConnectDirect(pSource->OutputPin(), NamedPin(tee.Get(), L"Input").Get(), nullptr));
    ComPtr<IEnumPins> pins;
    ComPtr<IPin> rendererInput;
    ASSERT_HRESULT_SUCCEEDED(renderer->EnumPins(&pins));
    ASSERT_EQ(S_OK, pins->Next(1, &rendererInput, nullptr));
    ASSERT_HRESULT_SUCCEEDED(graph->Connect(NamedPin(tee.Get(), L"Preview").Get(), rendererInput.Get()));
    EXPECT_EQ(4, FilterCount(graph.Get())) << "Connect put the colour converter in between";

    ComPtr<IVideoWindow> window;
    ASSERT_HRESULT_SUCCEEDED(graph->QueryInterface(IID_IVideoWindow, reinterpret_cast<void**>(window.GetAddressOf())));
    window->put_Owner(reinterpret_cast<OAHWND>(area));
    window->put_MessageDrain(reinterpret_cast<OAHWND>(area));
    window->put_WindowStyle(WS_CHILD | WS_CLIPSIBLINGS);
    window->SetWindowPosition(0, 0, 320, 240);
    ComPtr<IMediaControl> control;
    ASSERT_HRESULT_SUCCEEDED(graph.As(&control));
    ASSERT_HRESULT_SUCCEEDED(control->Run());
    window->put_Visible(OATRUE);
    COLORREF colour = 0;
    for (int i = 0; i < 100; ++i) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
        POINT pt = {160, 120};
        ::ClientToScreen(area, &pt);
        HDC screen = ::GetDC(nullptr);
        colour = ::GetPixel(screen, pt.x, pt.y);
        ::ReleaseDC(nullptr, screen);
        if (GetRValue(colour) > 200 && GetGValue(colour) < 40 && GetBValue(colour) < 40) break;
        ::Sleep(50);
    }
    EXPECT_GT(GetRValue(colour), 200);
    EXPECT_LT(GetGValue(colour), 40);
    EXPECT_LT(GetBValue(colour), 40);
    control->Stop();
    window->put_Visible(OAFALSE);
    window->put_Owner(0);
    EmptyGraph(graph.Get());
    ::DestroyWindow(top);
}
