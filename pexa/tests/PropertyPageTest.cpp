// The down scaler's property page as a graph editor shows it: pexa.ax registered with
// regsvr32, the filter and its page created by class id, the page in a real property frame
// (OleCreatePropertyFrame) over a filter in a Wine filter graph with the test source upstream.
// Wine's frame never calls a page's Apply, so Apply is driven through PageHost, which hosts
// the page the way a frame does. The suite puts back whatever registration it found.
#include <gtest/gtest.h>

#include <windows.h>
#include <dshow.h>
#include <ocidl.h>
#include <olectl.h>
#include <wrl/client.h>

#include <string>
#include <vector>

#include <win/ComInit.h>
#include <win/UniqueRegKey.h>

#include "CTestSink.h"
#include "CTestSource.h"
#include "FileUtil.h"
#include "PageHost.h"
#include "GraphUtil.h"
#include "ProcessRun.h"
#include "MessageBoxCloser.h"
#include "PropertyFrame.h"
#include "VideoTypes.h"
#include "pexa/IDownScaler.h"
#include "pexa/INullIPP.h"

using Microsoft::WRL::ComPtr;
using namespace pexatest;
using dshowtest::MakeVideoType;
using testing_support::ClickNow;
using testing_support::ExeFolder;
using testing_support::PropertyFrame;
using testing_support::RunRegsvr32;

namespace {

const int kList = 1001;
const int kCrop = 1003;
const int kStill = 1004;
const int kDrop = 1005;
const wchar_t kStillPath[] = L"C:\\a.bmp";

const wchar_t kAnyType[] = L"Any Media Type/Sub Type";
const wchar_t kYuy2Text[] =
    L"Major Type:  MEDIATYPE_Video - Sub Type:  MEDIASUBTYPE_YUY2 - Format:  YUY2 640x480, 16 bits";
// "%4.4hs" right-aligns the three letters in four places.
const wchar_t kRgbText[] =
    L"Major Type:  MEDIATYPE_Video - Sub Type:  MEDIASUBTYPE_RGB24 - Format:   RGB 320x240, 24 bits";
const wchar_t kRefusedText[] =
    L"Major Type:  MEDIATYPE_Video - Sub Type:  MEDIASUBTYPE_YUY2 - Format:  YUY2 320x240, 16 bits";

std::wstring ServerPath() {
    std::vector<wchar_t> data(MAX_PATH * 2);
    DWORD cb = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    if (::RegGetValueW(HKEY_CLASSES_ROOT, L"CLSID\\{B7732A38-B64B-483D-9A57-7518AE5B7D87}\\InprocServer32", nullptr,
                       RRF_RT_REG_SZ, nullptr, data.data(), &cb) != ERROR_SUCCESS)
        return L"";
    return data.data();
}

std::vector<std::wstring> ListEntries(HWND list) {
    std::vector<std::wstring> entries;
    const int count = static_cast<int>(::SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        const int length = static_cast<int>(::SendMessageW(list, LB_GETTEXTLEN, i, 0));
        std::wstring text(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
        ::SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(&text[0]));
        text.resize(wcslen(text.c_str()));
        entries.push_back(text);
    }
    return entries;
}

int Selected(HWND list) {
    return static_cast<int>(::SendMessageW(list, LB_GETCURSEL, 0, 0));
}

// What a user's click on an entry does: the selection moves and the list tells the page.
void ChooseEntry(HWND list, int index) {
    ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    ::SendMessageW(::GetParent(list), WM_COMMAND, MAKEWPARAM(kList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

bool Ticked(HWND box) {
    return ::SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void RemoveStillPath() {
    const DWORD attributes = ::GetFileAttributesW(kStillPath);
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        ::RemoveDirectoryW(kStillPath);
    else
        ::DeleteFileW(kStillPath);
}

struct DialogCount {
    HWND frame;
    int n;
};

BOOL CALLBACK CountDialog(HWND window, LPARAM param) {
    DialogCount* c = reinterpret_cast<DialogCount*>(param);
    wchar_t cls[16] = {};
    ::GetClassNameW(window, cls, 16);
    if (window != c->frame && ::IsWindowVisible(window) && wcscmp(cls, L"#32770") == 0) ++c->n;
    return TRUE;
}

// Visible dialog boxes of the thread besides the frame.
int OtherDialogs(DWORD threadId, HWND frame) {
    DialogCount count = {frame, 0};
    ::EnumThreadWindows(threadId, CountDialog, reinterpret_cast<LPARAM>(&count));
    return count.n;
}

INT_PTR CALLBACK NoDialogProc(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

// Dialog units of an 8-point "MS Shell Dlg" dialog in pixels, measured on a dialog made from
// a template of our own.
SIZE DialogUnitsInPixels(int cx, int cy) {
    struct Template {
        DLGTEMPLATE dlg;
        WORD menu, cls, title, points;
        wchar_t face[13];
    };
    alignas(4) Template t = {};
    t.dlg.style = DS_SETFONT | WS_POPUP;
    t.dlg.cx = 10;
    t.dlg.cy = 10;
    t.points = 8;
    wcscpy(t.face, L"MS Shell Dlg");
    HWND dlg = ::CreateDialogIndirectParamW(nullptr, &t.dlg, nullptr, NoDialogProc, 0);
    RECT r = {0, 0, cx, cy};
    if (dlg) ::MapDialogRect(dlg, &r);
    if (dlg) ::DestroyWindow(dlg);
    return SIZE{r.right, r.bottom};
}

// The filter and its neighbours in a Wine filter graph; the filter comes from the registered
// pexa.ax. The source lists YUY2 640x480, RGB24 320x240 and a YUY2 320x240 it refuses.
class PageGraph {
public:
    PageGraph() {
        source = dshowtest::CTestSource::Create(MakeVideoType(MEDIASUBTYPE_YUY2, 640, 480), &pSource);
        pSource->AddOfferedType(MakeVideoType(MEDIASUBTYPE_RGB24, 320, 240));
        const CMediaType refused = MakeVideoType(MEDIASUBTYPE_YUY2, 320, 240);
        pSource->AddOfferedType(refused);
        pSource->RefuseType(refused);
        sink = dshowtest::CTestSink::Create(&pSink);
        created = ::CoCreateInstance(CLSID_DownScaler, nullptr, CLSCTX_ALL, IID_PPV_ARGS(&filter));
        if (SUCCEEDED(created)) {
            filter.As(&scaler);
            filter.As(&ipp);
        }
        if (SUCCEEDED(::CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&graph)))) {
            graph.As(&control);
            graph->AddFilter(source.Get(), L"Source");
            if (filter) graph->AddFilter(filter.Get(), L"Down Scaler");
            graph->AddFilter(sink.Get(), L"Sink");
        }
    }
    ~PageGraph() {
        if (control) control->Stop();
        dshowtest::EmptyGraph(graph.Get());
    }
    HRESULT ConnectInput() {
        return graph->ConnectDirect(pSource->OutputPin(), dshowtest::FindPin(filter.Get(), PINDIR_INPUT).Get(), nullptr);
    }
    HRESULT ConnectOutput() {
        return graph->ConnectDirect(dshowtest::FindPin(filter.Get(), PINDIR_OUTPUT).Get(), pSink->InputPin(), nullptr);
    }
    // The input's connection type, or an empty type.
    CMediaType InputType() {
        CMediaType mt;
        AM_MEDIA_TYPE connected = {};
        ComPtr<IPin> in = dshowtest::FindPin(filter.Get(), PINDIR_INPUT);
        if (in && SUCCEEDED(in->ConnectionMediaType(&connected))) {
            mt.Set(connected);
            FreeMediaType(connected);
        }
        return mt;
    }
    bool Preferred(const CMediaType& mt) {
        CMediaType* pChosen = nullptr;
        return ipp && SUCCEEDED(ipp->get_MediaType(&pChosen)) && pChosen && MediaTypesEqual(*pChosen, mt);
    }
    bool NothingPreferred() {
        CMediaType* pChosen = nullptr;
        return ipp && SUCCEEDED(ipp->get_MediaType(&pChosen)) && pChosen && pChosen->majortype == GUID_NULL;
    }

    HRESULT created = E_FAIL;
    dshowtest::CTestSource* pSource = nullptr;
    ComPtr<IBaseFilter> source;
    dshowtest::CTestSink* pSink = nullptr;
    ComPtr<IBaseFilter> sink;
    ComPtr<IBaseFilter> filter;
    ComPtr<IDownScaler> scaler;
    ComPtr<INullIPP> ipp;
    ComPtr<IGraphBuilder> graph;
    ComPtr<IMediaControl> control;
};

class PropertyPageTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        s_previous = ServerPath();
        s_registered = RunRegsvr32(L"/s \"" + ExeFolder() + L"pexa.ax\"");
    }
    static void TearDownTestSuite() {
        if (!s_previous.empty())
            RunRegsvr32(L"/s \"" + s_previous + L"\"");
        else
            RunRegsvr32(L"/u /s \"" + ExeFolder() + L"pexa.ax\"");
        RemoveStillPath();
    }
    void SetUp() override {
        // An unregistered page class would give a frame that cannot be closed.
        ASSERT_EQ(0u, s_registered);
        ASSERT_HRESULT_SUCCEEDED(g.created);
        RemoveStillPath();
    }

    static std::wstring s_previous;
    static DWORD s_registered;
    win::ComInit com{COINIT_APARTMENTTHREADED};  // PageHost's windows live on this thread
    PageGraph g;
};

std::wstring PropertyPageTest::s_previous;
DWORD PropertyPageTest::s_registered = 1;

}  // namespace

TEST_F(PropertyPageTest, ListsTheUpstreamTypesAndActsOnTheFilter) {
    ASSERT_HRESULT_SUCCEEDED(g.ConnectInput());
    {
        PropertyFrame frame(g.filter.Get(), L"Down Scaler");
        ASSERT_TRUE(frame.WaitForControl(kList)) << "the frame with the down scaler's page";
        HWND list = frame.Control(kList);
        EXPECT_EQ((std::vector<std::wstring>{kAnyType, kYuy2Text, kRgbText, kRefusedText}), ListEntries(list));
        EXPECT_EQ(0, Selected(list)) << "no preferred type yet";
        EXPECT_TRUE(::IsWindowEnabled(list));
        EXPECT_FALSE(Ticked(frame.Control(kCrop)));
        EXPECT_FALSE(Ticked(frame.Control(kDrop)));

        // The boxes act at once, before any Apply.
        ClickNow(frame.Control(kCrop));
        boolean crop = 0;
        EXPECT_EQ(S_OK, g.scaler->get_CropImage(&crop));
        EXPECT_EQ(1, crop);
        ClickNow(frame.Control(kDrop));
        EXPECT_TRUE(Ticked(frame.Control(kDrop)));
        ASSERT_TRUE(frame.Cancel());
        EXPECT_EQ(S_OK, frame.Result());
    }
    CMediaType rgb = MakeVideoType(MEDIASUBTYPE_RGB24, 320, 240);
    ASSERT_EQ(S_OK, g.ipp->put_MediaType(&rgb));
    {
        PropertyFrame frame(g.filter.Get(), L"Down Scaler");
        ASSERT_TRUE(frame.WaitForControl(kList));
        EXPECT_EQ(2, Selected(frame.Control(kList))) << "the preferred type opens selected";
        EXPECT_TRUE(Ticked(frame.Control(kCrop))) << "the crop box opens as the filter is";
        EXPECT_FALSE(Ticked(frame.Control(kDrop))) << "Drop Frames always opens unticked";
        ASSERT_TRUE(frame.Cancel());
    }
}

TEST_F(PropertyPageTest, ApplySendsTheChosenTypeAndTheInputReconnectsWithIt) {
    ASSERT_HRESULT_SUCCEEDED(g.ConnectInput());
    const CMediaType rgb = MakeVideoType(MEDIASUBTYPE_RGB24, 320, 240);
    PageHost host(CLSID_DownScalerPropertyPage, g.filter.Get());
    ASSERT_HRESULT_SUCCEEDED(host.Created());
    HWND list = host.Control(kList);
    ASSERT_TRUE(list);
    EXPECT_EQ(S_FALSE, host.Page()->IsPageDirty());

    ChooseEntry(list, 2);
    EXPECT_EQ(1, host.DirtyReports()) << "the frame is told, so that it can offer Apply";
    EXPECT_EQ(S_OK, host.Page()->IsPageDirty());
    EXPECT_TRUE(g.InputType() == MakeVideoType(MEDIASUBTYPE_YUY2, 640, 480)) << "nothing changes before Apply";
    EXPECT_EQ(S_OK, host.Page()->Apply());
    EXPECT_EQ(S_FALSE, host.Page()->IsPageDirty());
    EXPECT_TRUE(g.Preferred(rgb));
    EXPECT_TRUE(g.InputType() == rgb) << "the input reconnects with the chosen type";

    // A type the upstream pin refuses: the box, and the preference and connection stay.
    ChooseEntry(list, 3);
    {
        MessageBoxCloser closer(L"Format Selection");
        EXPECT_EQ(S_OK, host.Page()->Apply());
        EXPECT_EQ(L"Upstream filter cannot provide this type", closer.Text());
    }
    EXPECT_TRUE(g.Preferred(rgb));
    EXPECT_TRUE(g.InputType() == rgb);

    // The first entry: no preference any more; the connection stays.
    ChooseEntry(list, 0);
    EXPECT_EQ(S_OK, host.Page()->Apply());
    EXPECT_TRUE(g.NothingPreferred());
    EXPECT_TRUE(g.InputType() == rgb);
}

TEST_F(PropertyPageTest, StillButtonWritesTheFixedFileOrNothing) {
    ASSERT_HRESULT_SUCCEEDED(g.ConnectInput());
    ASSERT_HRESULT_SUCCEEDED(g.ConnectOutput());
    g.pSource->SetFrameCount(1);
    ASSERT_HRESULT_SUCCEEDED(g.control->Run());
    ASSERT_TRUE(g.pSink->WaitForEndOfStream(20000));
    ASSERT_HRESULT_SUCCEEDED(g.control->Stop());

    PropertyFrame frame(g.filter.Get(), L"Down Scaler");
    ASSERT_TRUE(frame.WaitForControl(kList));
    ClickNow(frame.Control(kStill));
    const std::string file = testing_support::ReadFileBytes(kStillPath);
    EXPECT_EQ(54u + 640u * 480u * 3u, file.size()) << "a 640x480 picture in C:\\a.bmp";
    EXPECT_EQ("BM", file.substr(0, 2));

    // Where the file cannot be made (a folder of that name), nothing is written and nothing shown.
    RemoveStillPath();
    ASSERT_TRUE(::CreateDirectoryW(kStillPath, nullptr));
    ClickNow(frame.Control(kStill));
    EXPECT_EQ(FILE_ATTRIBUTE_DIRECTORY, ::GetFileAttributesW(kStillPath) & FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(0, OtherDialogs(frame.ThreadId(), frame.Window()));
    ASSERT_TRUE(frame.Cancel());
}

TEST_F(PropertyPageTest, RunningGraphDisablesTheListAndALoneFilterShowsOneEntry) {
    {
        PropertyFrame frame(g.filter.Get(), L"Down Scaler");
        ASSERT_TRUE(frame.WaitForControl(kList));
        HWND list = frame.Control(kList);
        EXPECT_EQ(std::vector<std::wstring>{kAnyType}, ListEntries(list));
        EXPECT_TRUE(::IsWindowEnabled(list));
        ASSERT_TRUE(frame.Cancel());
    }
    {
        PageHost host(CLSID_DownScalerPropertyPage, g.filter.Get());
        ASSERT_HRESULT_SUCCEEDED(host.Created());
        ChooseEntry(host.Control(kList), 0);
        EXPECT_EQ(S_OK, host.Page()->Apply()) << "no type to send";
        EXPECT_TRUE(g.NothingPreferred());
    }
    ASSERT_HRESULT_SUCCEEDED(g.ConnectInput());
    ASSERT_HRESULT_SUCCEEDED(g.ConnectOutput());
    g.pSource->SetFrameCount(-1);
    ASSERT_HRESULT_SUCCEEDED(g.control->Run());
    {
        PropertyFrame frame(g.filter.Get(), L"Down Scaler");
        ASSERT_TRUE(frame.WaitForControl(kList));
        HWND list = frame.Control(kList);
        EXPECT_EQ(4u, ListEntries(list).size());
        EXPECT_FALSE(::IsWindowEnabled(list)) << "no type changes while the graph runs";
        ASSERT_TRUE(frame.Cancel());
    }
    g.control->Stop();
}

TEST_F(PropertyPageTest, PageObjectReportsItsTitleAndSizeAndRefusesOtherObjects) {
    ComPtr<IPropertyPage> page;
    ASSERT_HRESULT_SUCCEEDED(
        ::CoCreateInstance(CLSID_DownScalerPropertyPage, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&page)));
    PROPPAGEINFO info = {};
    ASSERT_EQ(S_OK, page->GetPageInfo(&info));
    EXPECT_STREQ(L"DownScaler", info.pszTitle);
    ::CoTaskMemFree(info.pszTitle);
    const SIZE expected = DialogUnitsInPixels(186, 132);
    EXPECT_EQ(expected.cx, info.size.cx) << "186 dialog units of 8-point MS Shell Dlg";
    EXPECT_EQ(expected.cy, info.size.cy);

    // An object without the filter's interfaces: refused, and the page stays unconnected.
    ComPtr<IUnknown> other = g.source;
    IUnknown* objects[] = {other.Get()};
    EXPECT_EQ(E_NOINTERFACE, page->SetObjects(1, objects));
    EXPECT_EQ(E_UNEXPECTED, page->Apply());
    IUnknown* filter[] = {g.filter.Get()};
    EXPECT_EQ(S_OK, page->SetObjects(1, filter));
    EXPECT_EQ(S_FALSE, page->IsPageDirty());
    EXPECT_EQ(E_UNEXPECTED, page->Apply()) << "no page site";
    EXPECT_EQ(E_UNEXPECTED, page->SetPageSite(nullptr));
    EXPECT_EQ(S_OK, page->SetObjects(0, nullptr));
    EXPECT_EQ(E_UNEXPECTED, page->SetObjects(0, nullptr)) << "nothing left to let go";
}
