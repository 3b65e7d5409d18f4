// The application's recording graph, built the way it builds it: the camera's capture pin to a
// Smart Tee, the tee's capture output to the down scaler, rendered into the AVI mux of
// SetOutputFileName; the audio capture pin to the pause-audio filter (when there is one), to a
// second Smart Tee, rendered into the mux; audio as master stream, the compatibility index,
// no interleaving; the first tee's preview output to a renderer. The stand-ins come from COM
// (as the application gets them, registered) or straight from our classes; the down scaler
// always straight from the filter's code (its registration is not what is tested here).
#pragma once
#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

#include <string>

#include "pexa/IDownScaler.h"

namespace standinstest {

struct RecordingGraph {
    enum class Objects { Direct, ThroughCom };

    // camera and audio (may be NULL) are capture filters not yet in a graph; pauseAudio may be
    // NULL; renderer takes the preview (may be NULL). The frame format is asked of the camera
    // when it has IAMStreamConfig: YUY2, width x height, 15 frames a second.
    HRESULT Build(Objects objects, IBaseFilter* camera, IBaseFilter* audio, IBaseFilter* pauseAudio, IBaseFilter* renderer,
                  const std::wstring& path, LONG width = 0, LONG height = 0);
    ~RecordingGraph();

    Microsoft::WRL::ComPtr<IGraphBuilder> graph;
    Microsoft::WRL::ComPtr<ICaptureGraphBuilder2> builder;
    Microsoft::WRL::ComPtr<IBaseFilter> mux;
    Microsoft::WRL::ComPtr<IBaseFilter> scaler;
    Microsoft::WRL::ComPtr<IDownScaler> downScaler;
    Microsoft::WRL::ComPtr<IBaseFilter> tee1;
    Microsoft::WRL::ComPtr<IBaseFilter> tee2;
    std::string failedStep;  // which step failed, for the test's message
};

}  // namespace standinstest
