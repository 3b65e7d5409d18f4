// CMemAllocator and CMediaSample: what the pins and filters rely on.
#include <gtest/gtest.h>

#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

#include <thread>

#include <win/ComInit.h>

#include "VideoTypes.h"
#include "dshow/CMemAllocator.h"

using Microsoft::WRL::ComPtr;

namespace {

ComPtr<IMemAllocator> NewAllocator(LONG buffers, LONG size, LONG align = 1, LONG prefix = 0) {
    ComPtr<IMemAllocator> alloc;
    if (FAILED(CMemAllocator::Create(&alloc))) return nullptr;
    ALLOCATOR_PROPERTIES want = {buffers, size, align, prefix}, got = {};
    if (FAILED(alloc->SetProperties(&want, &got))) return nullptr;
    return alloc;
}

}  // namespace

TEST(AllocatorTest, PropertiesAreRefusedWhenTheyCannotApply) {
    ComPtr<IMemAllocator> alloc = NewAllocator(1, 100);
    ASSERT_TRUE(alloc);
    ALLOCATOR_PROPERTIES got = {};
    for (LONG align : {0, 3, -4}) {
        ALLOCATOR_PROPERTIES bad = {1, 100, align, 0};
        EXPECT_EQ(VFW_E_BADALIGN, alloc->SetProperties(&bad, &got)) << align;
    }
    ComPtr<IMemAllocator> unsized = NewAllocator(0, 0);
    EXPECT_EQ(VFW_E_SIZENOTSET, unsized->Commit());
    ComPtr<IMediaSample> sample;
    EXPECT_EQ(VFW_E_NOT_COMMITTED, alloc->GetBuffer(&sample, nullptr, nullptr, 0));

    ASSERT_EQ(S_OK, alloc->Commit());
    ALLOCATOR_PROPERTIES again = {2, 100, 1, 0};
    EXPECT_EQ(VFW_E_ALREADY_COMMITTED, alloc->SetProperties(&again, &got));
    ASSERT_EQ(S_OK, alloc->GetBuffer(&sample, nullptr, nullptr, 0));
    ASSERT_EQ(S_OK, alloc->Decommit());
    EXPECT_EQ(VFW_E_BUFFERS_OUTSTANDING, alloc->SetProperties(&again, &got));
    sample.Reset();
    EXPECT_EQ(S_OK, alloc->SetProperties(&again, &got));
    EXPECT_EQ(2, got.cBuffers);
}

TEST(AllocatorTest, BuffersAreAlignedAndHandedOutWhole) {
    ComPtr<IMemAllocator> alloc = NewAllocator(3, 1000, 64, 16);
    ASSERT_EQ(S_OK, alloc->Commit());
    ComPtr<IMediaSample> s[3];
    for (auto& sample : s) {
        ASSERT_EQ(S_OK, alloc->GetBuffer(&sample, nullptr, nullptr, 0));
        BYTE* p = nullptr;
        ASSERT_EQ(S_OK, sample->GetPointer(&p));
        EXPECT_EQ(0u, reinterpret_cast<UINT_PTR>(p) % 64);
        EXPECT_EQ(1000, sample->GetSize());
        EXPECT_EQ(1000, sample->GetActualDataLength());
        memset(p - 16, 0xAB, 16 + 1000);  // prefix and buffer are ours to write
    }
    ComPtr<IMediaSample> none;
    EXPECT_EQ(VFW_E_TIMEOUT, alloc->GetBuffer(&none, nullptr, nullptr, AM_GBF_NOWAIT));
}

TEST(AllocatorTest, WaitersWakeOnReleaseAndOnDecommit) {
    ComPtr<IMemAllocator> alloc = NewAllocator(1, 16);
    ASSERT_EQ(S_OK, alloc->Commit());
    ComPtr<IMediaSample> held;
    ASSERT_EQ(S_OK, alloc->GetBuffer(&held, nullptr, nullptr, 0));
    IMediaSample* pHeld = held.Get();

    HRESULT waited = E_FAIL;
    IMediaSample* pGot = nullptr;
    std::thread waiter([&] {
        ComPtr<IMediaSample> s;
        waited = alloc->GetBuffer(&s, nullptr, nullptr, 0);
        pGot = s.Get();
    });
    ::Sleep(50);
    held.Reset();
    waiter.join();
    EXPECT_EQ(S_OK, waited);
    EXPECT_EQ(pHeld, pGot) << "the released buffer went to the waiter";

    ASSERT_EQ(S_OK, alloc->GetBuffer(&held, nullptr, nullptr, 0));
    std::thread second([&] {
        ComPtr<IMediaSample> s;
        waited = alloc->GetBuffer(&s, nullptr, nullptr, 0);
    });
    ::Sleep(50);
    alloc->Decommit();
    second.join();
    EXPECT_EQ(VFW_E_NOT_COMMITTED, waited);
}

TEST(AllocatorTest, OutstandingSampleKeepsTheAllocatorAndReturnsClean) {
    ComPtr<IMediaSample> sample;
    {
        ComPtr<IMemAllocator> alloc = NewAllocator(1, 64);
        ASSERT_EQ(S_OK, alloc->Commit());
        ASSERT_EQ(S_OK, alloc->GetBuffer(&sample, nullptr, nullptr, 0));
        CMediaType mt = dshowtest::MakeVideoType(MEDIASUBTYPE_YUY2, 4, 2);
        sample->SetMediaType(&mt);
        sample->SetDiscontinuity(TRUE);
        sample->SetActualDataLength(3);
        ComPtr<IMediaSample> foreign;
        ComPtr<IMemAllocator> other = NewAllocator(1, 64);
        other->Commit();
        other->GetBuffer(&foreign, nullptr, nullptr, 0);
        EXPECT_EQ(E_INVALIDARG, alloc->ReleaseBuffer(foreign.Get()));
        sample.Reset();  // back to the allocator, which is still ours

        ASSERT_EQ(S_OK, alloc->GetBuffer(&sample, nullptr, nullptr, 0));
        AM_MEDIA_TYPE* pmt = reinterpret_cast<AM_MEDIA_TYPE*>(1);
        EXPECT_EQ(S_FALSE, sample->GetMediaType(&pmt));
        EXPECT_EQ(nullptr, pmt);
        EXPECT_EQ(S_FALSE, sample->IsDiscontinuity());
        EXPECT_EQ(64, sample->GetActualDataLength());
    }
    // Our reference alone keeps the allocator (and the buffer) alive.
    BYTE* p = nullptr;
    ASSERT_EQ(S_OK, sample->GetPointer(&p));
    memset(p, 0, 64);
    sample.Reset();
}

TEST(MediaSampleTest, TimesFollowTheDocumentedRules) {
    ComPtr<IMemAllocator> alloc = NewAllocator(1, 64);
    alloc->Commit();
    ComPtr<IMediaSample> s;
    REFERENCE_TIME start = 10, stop = 20;
    ASSERT_EQ(S_OK, alloc->GetBuffer(&s, &start, &stop, 0));
    REFERENCE_TIME a = 0, b = 0;
    EXPECT_EQ(S_OK, s->GetTime(&a, &b));
    EXPECT_EQ(10, a);
    EXPECT_EQ(20, b);
    EXPECT_EQ(S_OK, s->SetTime(&start, nullptr));
    EXPECT_EQ(VFW_S_NO_STOP_TIME, s->GetTime(&a, &b));
    EXPECT_EQ(11, b);
    EXPECT_EQ(S_OK, s->SetTime(nullptr, nullptr));
    EXPECT_EQ(VFW_E_SAMPLE_TIME_NOT_SET, s->GetTime(&a, &b));
    LONGLONG m1 = 0, m2 = 0;
    EXPECT_EQ(VFW_E_MEDIA_TIME_NOT_SET, s->GetMediaTime(&m1, &m2));
    EXPECT_EQ(VFW_E_BUFFER_OVERFLOW, s->SetActualDataLength(65));
    EXPECT_EQ(VFW_E_BUFFER_OVERFLOW, s->SetActualDataLength(-1));
}

TEST(MediaSampleTest, Sample2PropertiesRoundTripAndRefuseWholesale) {
    ComPtr<IMemAllocator> alloc = NewAllocator(1, 64);
    alloc->Commit();
    ComPtr<IMediaSample> s;
    ASSERT_EQ(S_OK, alloc->GetBuffer(&s, nullptr, nullptr, 0));
    ComPtr<IMediaSample2> s2;
    ASSERT_HRESULT_SUCCEEDED(s.As(&s2));
    AM_SAMPLE2_PROPERTIES p = {};
    ASSERT_EQ(S_OK, s2->GetProperties(sizeof(p), reinterpret_cast<BYTE*>(&p)));
    EXPECT_EQ(static_cast<DWORD>(AM_STREAM_MEDIA), p.dwStreamId);

    // The first 32 bytes, as a transform filter writes them: flags, length and times only.
    AM_SAMPLE2_PROPERTIES head = p;
    head.cbData = 32;
    head.dwSampleFlags = AM_SAMPLE_TIMEVALID | AM_SAMPLE_STOPVALID | AM_SAMPLE_SPLICEPOINT;
    head.lActual = 10;
    head.tStart = 5;
    head.tStop = 6;
    head.dwStreamId = AM_STREAM_CONTROL;  // beyond the 32 bytes: not applied
    ASSERT_EQ(S_OK, s2->SetProperties(32, reinterpret_cast<const BYTE*>(&head)));
    REFERENCE_TIME a = 0, b = 0;
    EXPECT_EQ(S_OK, s->GetTime(&a, &b));
    EXPECT_EQ(5, a);
    EXPECT_EQ(S_OK, s->IsSyncPoint());
    EXPECT_EQ(10, s->GetActualDataLength());
    ASSERT_EQ(S_OK, s2->GetProperties(sizeof(p), reinterpret_cast<BYTE*>(&p)));
    EXPECT_EQ(static_cast<DWORD>(AM_STREAM_MEDIA), p.dwStreamId);

    // A record that cannot apply changes nothing.
    AM_SAMPLE2_PROPERTIES bad = p;
    bad.cbData = sizeof(bad);
    bad.tStart = 99;
    bad.lActual = 65;
    EXPECT_EQ(VFW_E_BUFFER_OVERFLOW, s2->SetProperties(sizeof(bad), reinterpret_cast<const BYTE*>(&bad)));
    bad.lActual = 1;
    bad.pbBuffer = nullptr;
    EXPECT_EQ(E_INVALIDARG, s2->SetProperties(sizeof(bad), reinterpret_cast<const BYTE*>(&bad)));
    bad.cbData = 8;
    EXPECT_EQ(E_INVALIDARG, s2->SetProperties(32, reinterpret_cast<const BYTE*>(&bad)));
    EXPECT_EQ(S_OK, s->GetTime(&a, &b));
    EXPECT_EQ(5, a);
    EXPECT_EQ(10, s->GetActualDataLength());
}
