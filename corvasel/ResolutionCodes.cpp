#include "ResolutionCodes.h"

#include "resource.h"

namespace {

const ResolutionCode kCodes[] = {
    {0, 640, 480, L"640x480", IDB_RES_640X480, IDB_RES_640X480_PRESSED, IDB_RES_640X480_HOVER, true, false},
    {1, 320, 240, L"320x240", IDB_RES_320X240, IDB_RES_320X240_PRESSED, IDB_RES_320X240_HOVER, true, false},
    {2, 1280, 800, L"1280x800", IDB_RES_1280X800, IDB_RES_1280X800, IDB_RES_1280X800_HOVER, false, true},
    {3, 1280, 1024, L"1280x1024", IDB_RES_1280X1024, IDB_RES_1280X1024, IDB_RES_1280X1024_HOVER, false, true},
    {4, 160, 120, L"160x120", IDB_RES_160X120, IDB_RES_160X120_PRESSED, IDB_RES_160X120_HOVER, true, false},
    {5, 176, 144, L"176x144", IDB_RES_176X144, IDB_RES_176X144_PRESSED, IDB_RES_176X144_HOVER, true, false},
    {7, 1280, 720, L"1280x720", IDB_RES_1280X720, IDB_RES_1280X720_PRESSED, IDB_RES_1280X720_HOVER, true, true},
};

}  // namespace

const ResolutionCode* FindResolutionCode(int nCode) {
    for (const ResolutionCode& code : kCodes)
        if (code.nCode == nCode) return &code;
    return nullptr;
}
