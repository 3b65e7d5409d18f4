// INullIPP on the filter: the preferred type (forgotten when no type is given), the upstream
// pin and the state, and the boxes that refuse a type one of the neighbours cannot take.
#include <gtest/gtest.h>

#include <windows.h>
#include <dshow.h>

#include "FilterRig.h"
#include "MessageBoxCloser.h"
#include "VideoTypes.h"

using namespace pexatest;
using dshowtest::MakeVideoType;

TEST(NullIppTest, AnswersStateUpstreamPinAndStoredType) {
    FilterRig rig(MakeVideoType(MEDIASUBTYPE_YUY2, 320, 240));
    ComPtr<INullIPP> ipp;
    ASSERT_HRESULT_SUCCEEDED(rig.filter.As(&ipp));
    CMediaType* pChosen = nullptr;
    ASSERT_EQ(S_OK, ipp->get_MediaType(&pChosen));
    ASSERT_NE(nullptr, pChosen);
    EXPECT_FALSE(pChosen->IsValid()) << "empty at construction";
    ComPtr<IPin> up;
    EXPECT_EQ(S_OK, ipp->get_UpstreamPin(&up));
    EXPECT_EQ(nullptr, up.Get());
    EXPECT_EQ(E_POINTER, ipp->get_UpstreamPin(nullptr));
    EXPECT_EQ(E_POINTER, ipp->get_State(nullptr));
    EXPECT_EQ(E_POINTER, ipp->get_MediaType(nullptr));

    ASSERT_HRESULT_SUCCEEDED(rig.ConnectAll());
    EXPECT_EQ(S_OK, ipp->get_UpstreamPin(&up));
    EXPECT_EQ(rig.pSource->OutputPin(), up.Get());

    // The connection's own type: both neighbours take it; stored, nothing to reconnect.
    CMediaType same = MakeVideoType(MEDIASUBTYPE_YUY2, 320, 240);
    EXPECT_EQ(S_OK, ipp->put_MediaType(&same));
    EXPECT_TRUE(*pChosen == same);

    FILTER_STATE state = State_Running;
    EXPECT_EQ(S_OK, ipp->get_State(&state));
    EXPECT_EQ(State_Stopped, state);
    rig.pSource->SetFrameCount(-1);
    ASSERT_HRESULT_SUCCEEDED(rig.graph.Run());
    EXPECT_EQ(S_OK, ipp->get_State(&state));
    EXPECT_EQ(State_Running, state);
    EXPECT_EQ(E_UNEXPECTED, ipp->put_MediaType(&same));
    EXPECT_TRUE(*pChosen == same) << "a refused type leaves the stored one";
    // No type: the preference is forgotten, also while running (nothing is reconnected).
    EXPECT_EQ(S_OK, ipp->put_MediaType(nullptr));
    EXPECT_FALSE(pChosen->IsValid());
    EXPECT_EQ(S_OK, ipp->get_UpstreamPin(up.ReleaseAndGetAddressOf()));
    EXPECT_EQ(rig.pSource->OutputPin(), up.Get()) << "the input stays connected";
    rig.graph.Stop();
}

TEST(NullIppTest, RefusedTypesShowTheirBoxAndKeepTheStoredType) {
    FilterRig rig(MakeVideoType(MEDIASUBTYPE_YUY2, 320, 240));
    ComPtr<INullIPP> ipp;
    ASSERT_HRESULT_SUCCEEDED(rig.filter.As(&ipp));
    ASSERT_HRESULT_SUCCEEDED(rig.ConnectAll());
    CMediaType* pChosen = nullptr;
    ipp->get_MediaType(&pChosen);

    CMediaType rgb = MakeVideoType(MEDIASUBTYPE_RGB24, 320, 240);
    {
        MessageBoxCloser closer(L"Format Selection");
        EXPECT_EQ(VFW_E_TYPE_NOT_ACCEPTED, ipp->put_MediaType(&rgb));
        EXPECT_EQ(L"Upstream filter cannot provide this type", closer.Text());
    }
    EXPECT_FALSE(pChosen->IsValid());

    rig.pSink->AcceptOnly({MEDIASUBTYPE_RGB24});
    CMediaType yuy2 = MakeVideoType(MEDIASUBTYPE_YUY2, 320, 240);
    {
        MessageBoxCloser closer(L"Format Selection");
        EXPECT_EQ(VFW_E_TYPE_NOT_ACCEPTED, ipp->put_MediaType(&yuy2));
        EXPECT_EQ(L"Downstream filter cannot accept this type", closer.Text());
    }
    EXPECT_FALSE(pChosen->IsValid());
}
