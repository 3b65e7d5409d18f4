// The camera's property page in the frame the application opens (OleCreatePropertyFrame for
// the pages the camera names): what is typed reaches the camera at once, and the frame closes
// the way a user closes it.
#include <gtest/gtest.h>

#include <win/ComInit.h>
#include <win/UniqueHandle.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "TestbedTestSupport.h"

using Microsoft::WRL::ComPtr;
using namespace testbed_test;

namespace {

const int kBrightnessEdit = 1001;  // the page's brightness field

ComPtr<IBaseFilter> BindFirstCamera() {
    ComPtr<ICreateDevEnum> enumerator;
    ComPtr<IEnumMoniker> monikers;
    ComPtr<IMoniker> moniker;
    ComPtr<IBaseFilter> camera;
    if (SUCCEEDED(
            ::CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&enumerator))) &&
        enumerator->CreateClassEnumerator(CLSID_VideoInputDeviceCategory, &monikers, 0) == S_OK &&
        monikers->Next(1, &moniker, nullptr) == S_OK)
        moniker->BindToObject(nullptr, nullptr, IID_PPV_ARGS(&camera));
    return camera;
}

long Brightness() {
    long value = -1000, flags = 0;
    ComPtr<IBaseFilter> camera = BindFirstCamera();
    ComPtr<IAMVideoProcAmp> procAmp;
    if (camera && SUCCEEDED(camera.As(&procAmp))) procAmp->Get(VideoProcAmp_Brightness, &value, &flags);
    return value;
}

// Opens the camera's pages as the application does, on a thread of its own, and reports how
// the frame ended.
class FrameThread {
public:
    FrameThread() : m_thread([this] { Run(); }) {}
    ~FrameThread() {
        if (m_thread.joinable()) m_thread.join();
    }
    DWORD ThreadId() {
        while (m_threadId == 0) ::Sleep(10);
        return m_threadId;
    }
    bool Join(DWORD timeoutMs) {
        const ULONGLONG end = ::GetTickCount64() + timeoutMs;
        while (!m_done && ::GetTickCount64() < end) ::Sleep(20);
        if (m_done) m_thread.join();
        return m_done;
    }
    HRESULT Result() const { return m_result; }

private:
    void Run() {
        win::ComInit com(COINIT_APARTMENTTHREADED);
        m_threadId = ::GetCurrentThreadId();
        ComPtr<IBaseFilter> camera = BindFirstCamera();
        ComPtr<ISpecifyPropertyPages> specify;
        CAUUID pages = {};
        if (!camera || FAILED(camera.As(&specify)) || specify->GetPages(&pages) != S_OK) {
            m_result = E_FAIL;
        } else {
            IUnknown* object = camera.Get();
            m_result = ::OleCreatePropertyFrame(nullptr, 30, 30, nullptr, 1, &object, pages.cElems, pages.pElems, 0, 0,
                                                nullptr);
            ::CoTaskMemFree(pages.pElems);
        }
        m_done = true;
    }

    std::atomic<DWORD> m_threadId{0};
    std::atomic<bool> m_done{false};
    HRESULT m_result = E_PENDING;
    std::thread m_thread;
};

struct Search {
    int id = 0;
    std::wstring text;
    HWND found = nullptr;
};

BOOL CALLBACK FindChild(HWND window, LPARAM param) {
    Search* search = reinterpret_cast<Search*>(param);
    if (search->id && ::GetDlgCtrlID(window) == search->id) {
        search->found = window;
        return FALSE;
    }
    if (!search->text.empty()) {
        wchar_t text[64] = {};
        ::GetWindowTextW(window, text, 64);
        std::wstring plain;
        for (const wchar_t* c = text; *c; ++c)
            if (*c != L'&') plain += *c;
        if (_wcsicmp(plain.c_str(), search->text.c_str()) == 0) {
            search->found = window;
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CALLBACK FindFrame(HWND window, LPARAM param) {
    if (!::IsWindowVisible(window)) return TRUE;
    Search* search = reinterpret_cast<Search*>(param);
    Search inner;
    inner.id = search->id;
    ::EnumChildWindows(window, FindChild, reinterpret_cast<LPARAM>(&inner));
    if (inner.found) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// The frame of the thread once our page shows in it.
HWND WaitForFrame(DWORD threadId) {
    for (int i = 0; i < 500; ++i) {
        Search search;
        search.id = kBrightnessEdit;
        ::EnumThreadWindows(threadId, FindFrame, reinterpret_cast<LPARAM>(&search));
        if (search.found) return search.found;
        ::Sleep(20);
    }
    return nullptr;
}

HWND Child(HWND frame, int id, const wchar_t* text) {
    Search search;
    search.id = id;
    if (text) search.text = text;
    ::EnumChildWindows(frame, FindChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void Click(HWND button) {
    ::PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ::PostMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
}

class PropertyPageTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(0, RunRegistrationTool(L"install")); }
    void TearDown() override { EXPECT_EQ(0, RunRegistrationTool(L"reset-hardware")); }
    win::ComInit com{COINIT_MULTITHREADED};
};

}  // namespace

TEST_F(PropertyPageTest, TypedValuesReachTheCameraAtOnce) {
    FrameThread frame;
    HWND window = WaitForFrame(frame.ThreadId());
    ASSERT_TRUE(window) << "the frame with the camera's page";
    HWND edit = Child(window, kBrightnessEdit, nullptr);
    wchar_t shown[16] = {};
    ::GetWindowTextW(edit, shown, 16);
    EXPECT_EQ(std::to_wstring(Brightness()), shown) << "the page shows the camera's value";

    ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"-30"));
    EXPECT_EQ(-30, Brightness()) << "while the frame is open";
    ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"500"));
    EXPECT_EQ(-30, Brightness()) << "a value out of range changes nothing";

    HWND ok = Child(window, 0, L"OK");
    ASSERT_TRUE(ok);
    Click(ok);
    ASSERT_TRUE(frame.Join(10000)) << "OK closes the frame";
    EXPECT_EQ(S_OK, frame.Result());
    EXPECT_EQ(-30, Brightness());
}

TEST_F(PropertyPageTest, CancelClosesTheFrame) {
    FrameThread frame;
    HWND window = WaitForFrame(frame.ThreadId());
    ASSERT_TRUE(window);
    HWND cancel = Child(window, 0, L"Cancel");
    ASSERT_TRUE(cancel);
    Click(cancel);
    ASSERT_TRUE(frame.Join(10000)) << "Cancel closes the frame";
    EXPECT_EQ(S_OK, frame.Result());
}
