#include "dshow/CSourceStream.h"

#include <wrl/client.h>

#include "dshow/CSource.h"

using Microsoft::WRL::ComPtr;

CSourceStream::CSourceStream(const wchar_t* pObjectName, HRESULT* phr, CSource* pParent, const wchar_t* pPinName)
    : CBaseOutputPin(pObjectName, pParent, pParent->pStateLock(), phr, pPinName), m_pSource(pParent) {
    HRESULT hr = pParent->AddPin(this);
    if (FAILED(hr) && phr) *phr = hr;
}

CSourceStream::~CSourceStream() {
    EndThread();
}

void CSourceStream::EndThread() {
    if (!ThreadExists()) return;
    SendCommand(CMD_STOP);
    SendCommand(CMD_EXIT);
    Close();
}

HRESULT CSourceStream::Active() {
    CAutoLock lock(m_pSource->pStateLock());
    if (m_pFilter->IsActive()) return S_FALSE;
    if (!IsConnected()) return S_OK;
    HRESULT hr = CBaseOutputPin::Active();
    if (FAILED(hr)) return hr;
    if (ThreadExists()) return E_UNEXPECTED;
    if (!Create()) return E_FAIL;
    hr = SendCommand(CMD_INIT);
    if (FAILED(hr)) {
        EndThread();
        return hr;
    }
    return SendCommand(CMD_PAUSE);
}

HRESULT CSourceStream::Inactive() {
    CAutoLock lock(m_pSource->pStateLock());
    if (!IsConnected()) return S_OK;
    // Decommit first: a worker waiting for a buffer wakes up and sees the stop command.
    HRESULT hr = CBaseOutputPin::Inactive();
    EndThread();
    return hr;
}

HRESULT CSourceStream::GetMediaType(int iPosition, CMediaType* pMediaType) {
    if (iPosition < 0) return E_INVALIDARG;
    if (iPosition > 0) return VFW_S_NO_MORE_ITEMS;
    return GetMediaType(pMediaType);
}

HRESULT CSourceStream::GetMediaType(CMediaType*) {
    return E_UNEXPECTED;
}

HRESULT CSourceStream::CheckMediaType(const CMediaType* pMediaType) {
    CAutoLock lock(m_pSource->pStateLock());
    CMediaType mine;
    HRESULT hr = GetMediaType(&mine);
    if (FAILED(hr)) return hr;
    return mine == *pMediaType ? S_OK : E_FAIL;
}

DWORD CSourceStream::ThreadProc() {
    for (;;) {
        DWORD com = GetRequest();
        if (com == CMD_INIT) break;
        Reply(static_cast<DWORD>(E_UNEXPECTED));
    }
    HRESULT hr = OnThreadCreate();
    if (FAILED(hr)) {
        OnThreadDestroy();
        Reply(static_cast<DWORD>(hr));
        return 1;
    }
    Reply(S_OK);

    for (;;) {
        DWORD com = GetRequest();
        switch (com) {
        case CMD_EXIT:
            Reply(S_OK);
            OnThreadDestroy();
            return 0;
        case CMD_RUN:
        case CMD_PAUSE:
            Reply(S_OK);
            DoBufferProcessingLoop();
            break;
        case CMD_STOP:
            Reply(S_OK);
            break;
        default:
            Reply(static_cast<DWORD>(E_NOTIMPL));
            break;
        }
    }
}

HRESULT CSourceStream::DoBufferProcessingLoop() {
    OnThreadStartPlay();
    for (;;) {
        DWORD com = 0;
        while (!CheckRequest(&com)) {
            ComPtr<IMediaSample> sample;
            HRESULT hr = GetDeliveryBuffer(&sample, nullptr, nullptr, 0);
            if (FAILED(hr)) {
                // Decommitted: the stop command is on its way.
                ::Sleep(1);
                continue;
            }
            hr = FillBuffer(sample.Get());
            if (hr == S_OK) {
                hr = Deliver(sample.Get());
                if (hr != S_OK) return S_OK;  // refused downstream: wait for a command
            } else if (hr == S_FALSE) {
                sample.Reset();
                DeliverEndOfStream();
                return S_OK;
            } else {
                sample.Reset();
                DeliverEndOfStream();
                m_pFilter->NotifyEvent(EC_ERRORABORT, hr, 0);
                return hr;
            }
        }
        // Stop and exit are answered by ThreadProc; run and pause change nothing here.
        if (com == CMD_STOP || com == CMD_EXIT) return S_FALSE;
        Reply(com == CMD_RUN || com == CMD_PAUSE ? S_OK : static_cast<DWORD>(E_UNEXPECTED));
    }
}
