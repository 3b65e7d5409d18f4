// Helpers for test graphs in Wine's filter graph manager: finding pins and emptying a graph.
#pragma once
#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

namespace dshowtest {

// The index-th pin of the given direction (0: the first), or NULL.
Microsoft::WRL::ComPtr<IPin> FindPin(IBaseFilter* pFilter, PIN_DIRECTION dir, int index = 0);
// Stops the graph and takes every filter out, which also breaks the pins' references to each
// other. NULL is allowed.
void EmptyGraph(IGraphBuilder* pGraph);

}  // namespace dshowtest
