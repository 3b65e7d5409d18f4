// CSourceStream: the output pin of a CSource with its own worker thread (CAMThread). While the
// filter is active the worker loops: a buffer from the allocator, FillBuffer, Deliver. It
// starts when the filter pauses (a live source delivers in paused and running alike) and ends
// when the filter stops.
//
// FillBuffer answers S_OK to deliver the sample, S_FALSE for the end of the stream (the pin
// sends EndOfStream and waits for the next command), or an error (EndOfStream, EC_ERRORABORT).
// A sample the downstream pin refuses ends the loop until the next command.
//
// Threads: Active and Inactive on the graph's thread under the filter lock; FillBuffer,
// OnThreadCreate, OnThreadStartPlay and OnThreadDestroy on the worker, which must never take
// the filter lock (the graph's thread holds it while it waits for the worker).
#pragma once
#include <windows.h>
#include <dshow.h>

#include "dshow/CAMThread.h"
#include "dshow/CBaseOutputPin.h"

class CSource;

class CSourceStream : public CAMThread, public CBaseOutputPin {
public:
    // Registers itself with pParent, which then owns it.
    CSourceStream(const wchar_t* pObjectName, HRESULT* phr, CSource* pParent, const wchar_t* pPinName);
    ~CSourceStream() override;

    HRESULT Active() override;
    HRESULT Inactive() override;

    // A single-type pin gives GetMediaType(CMediaType*); a pin of several types overrides the
    // positional form and CheckMediaType.
    HRESULT GetMediaType(int iPosition, CMediaType* pMediaType) override;
    virtual HRESULT GetMediaType(CMediaType* pMediaType);
    HRESULT CheckMediaType(const CMediaType* pMediaType) override;

    enum Command : DWORD { CMD_INIT, CMD_PAUSE, CMD_RUN, CMD_STOP, CMD_EXIT };

protected:
    virtual HRESULT FillBuffer(IMediaSample* pSample) = 0;
    virtual HRESULT OnThreadCreate() { return S_OK; }
    virtual HRESULT OnThreadDestroy() { return S_OK; }
    virtual HRESULT OnThreadStartPlay() { return S_OK; }
    virtual HRESULT DoBufferProcessingLoop();

    DWORD ThreadProc() override;

    CSource* m_pSource;

private:
    HRESULT SendCommand(Command c) { return static_cast<HRESULT>(CallWorker(c)); }
    void EndThread();
};
