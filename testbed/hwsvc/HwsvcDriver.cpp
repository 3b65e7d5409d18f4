// hwsvc.sys stand-in: a legacy kernel driver with one device, \Device\hwsvc, linked as
// \\.\hwsvc. It serves the two BIOS service control codes from a simulated BIOS and records
// each request under the test bed key so that tests can see what reached it. Dispatch runs at
// PASSIVE_LEVEL in the caller's thread; one mutex keeps the request record consistent.
#include <ntddk.h>

#include "HwsvcDevice.h"
#include "SimulatedBios.h"
#include "TestBedKey.h"

using testbed::BiosAnswer;
using testbed::KeyAccess;
using testbed::TestBedKey;

namespace {

KMUTEX g_requestLock;

const ULONG kRecordSize = sizeof(BiosRegisterRecord);

// Test bed switch: while the DWORD value FailLoads is above 0 the driver refuses to load, as a
// damaged driver file would, and the value counts down.
bool TakeFailedLoad() {
    TestBedKey key(nullptr, KeyAccess::Read);
    ULONG remaining = 0;
    if (!key.ReadDword(L"FailLoads", &remaining) || remaining == 0) return false;
    TestBedKey(nullptr, KeyAccess::Create).WriteDword(L"FailLoads", remaining - 1);
    return true;
}

// Runs one request: records it, asks the simulated BIOS, and writes the answer record to the
// start of output (which may be the input's own buffer).
NTSTATUS RunBiosCall(ULONG ioControlCode, const void* input, void* output, ULONG_PTR* information) {
    BiosRegisterRecord request;
    RtlCopyMemory(&request, input, kRecordSize);
    KeWaitForSingleObject(&g_requestLock, Executive, KernelMode, FALSE, nullptr);
    {
        TestBedKey key(nullptr, KeyAccess::Create);
        ULONG count = 0;
        key.ReadDword(L"RequestCount", &count);
        key.WriteDword(L"RequestCount", count + 1);
        key.WriteDword(L"LastIoControl", ioControlCode);
        key.WriteBinary(L"LastRequest", &request, kRecordSize);
    }
    BiosAnswer bios;
    testbed::AnswerBiosCall(request.AX, request.BX, &bios);
    KeReleaseMutex(&g_requestLock, FALSE);

    if (bios.failIoControl) return STATUS_IO_DEVICE_ERROR;
    BiosRegisterRecord answer = request;
    answer.AX = bios.AX;
    answer.BX = bios.BX;
    answer.CX = bios.CX;
    answer.DX = bios.DX;
    answer.CallStatus = bios.CallStatus;
    RtlCopyMemory(output, &answer, kRecordSize);
    *information = kRecordSize;
    return STATUS_SUCCESS;
}

NTSTATUS CheckLengths(ULONG inputLength, ULONG outputLength, ULONG maxOutput) {
    if (inputLength < kRecordSize || outputLength < kRecordSize) return STATUS_BUFFER_TOO_SMALL;
    if (inputLength > kRecordSize || outputLength > maxOutput) return STATUS_INVALID_BUFFER_SIZE;
    return STATUS_SUCCESS;
}

// METHOD_BUFFERED: the request and the answer share the system buffer.
NTSTATUS ServeBuffered(PIRP irp, const IO_STACK_LOCATION* stack, ULONG_PTR* information) {
    const auto& params = stack->Parameters.DeviceIoControl;
    NTSTATUS status = CheckLengths(params.InputBufferLength, params.OutputBufferLength, kRecordSize);
    if (!NT_SUCCESS(status)) return status;
    void* buffer = irp->AssociatedIrp.SystemBuffer;
    if (!buffer) return STATUS_INVALID_PARAMETER;
    return RunBiosCall(params.IoControlCode, buffer, buffer, information);
}

// METHOD_OUT_DIRECT: the request is buffered, the answer goes to the start of the caller's
// locked output region (at most 65535 bytes).
NTSTATUS ServeDirect(PIRP irp, const IO_STACK_LOCATION* stack, ULONG_PTR* information) {
    const auto& params = stack->Parameters.DeviceIoControl;
    NTSTATUS status = CheckLengths(params.InputBufferLength, params.OutputBufferLength, HWSVC_DIRECT_REGION_SIZE);
    if (!NT_SUCCESS(status)) return status;
    const void* input = irp->AssociatedIrp.SystemBuffer;
    if (!input || !irp->MdlAddress || MmGetMdlByteCount(irp->MdlAddress) < kRecordSize)
        return STATUS_INVALID_PARAMETER;
    void* output = MmGetSystemAddressForMdlSafe(irp->MdlAddress, NormalPagePriority);
    if (!output) return STATUS_INSUFFICIENT_RESOURCES;
    return RunBiosCall(params.IoControlCode, input, output, information);
}

NTSTATUS Complete(PIRP irp, NTSTATUS status, ULONG_PTR information) {
    irp->IoStatus.Status = status;
    irp->IoStatus.Information = information;
    IoCompleteRequest(irp, IO_NO_INCREMENT);
    return status;
}

NTSTATUS NTAPI DispatchCreateClose(PDEVICE_OBJECT, PIRP irp) {
    return Complete(irp, STATUS_SUCCESS, 0);
}

NTSTATUS NTAPI DispatchDeviceControl(PDEVICE_OBJECT, PIRP irp) {
    const IO_STACK_LOCATION* stack = IoGetCurrentIrpStackLocation(irp);
    ULONG_PTR information = 0;
    NTSTATUS status;
    switch (stack->Parameters.DeviceIoControl.IoControlCode) {
    case IOCTL_BIOS_SERVICE:
        status = ServeBuffered(irp, stack, &information);
        break;
    case IOCTL_BIOS_SERVICE_DIRECT:
        status = ServeDirect(irp, stack, &information);
        break;
    default:
        status = STATUS_INVALID_DEVICE_REQUEST;
        break;
    }
    return Complete(irp, status, information);
}

void NTAPI Unload(PDRIVER_OBJECT driver) {
    UNICODE_STRING link;
    RtlInitUnicodeString(&link, HWSVC_DOS_DEVICE_NAME);
    IoDeleteSymbolicLink(&link);
    if (driver->DeviceObject) IoDeleteDevice(driver->DeviceObject);
}

}  // namespace

extern "C" NTSTATUS NTAPI DriverEntry(PDRIVER_OBJECT driver, PUNICODE_STRING) {
    if (TakeFailedLoad()) return STATUS_UNSUCCESSFUL;
    KeInitializeMutex(&g_requestLock, 0);

    UNICODE_STRING deviceName;
    RtlInitUnicodeString(&deviceName, HWSVC_NT_DEVICE_NAME);
    PDEVICE_OBJECT device = nullptr;
    NTSTATUS status = IoCreateDevice(driver, 0, &deviceName, FILE_DEVICE_UNKNOWN, FILE_DEVICE_SECURE_OPEN, FALSE, &device);
    if (!NT_SUCCESS(status)) return status;
    UNICODE_STRING link;
    RtlInitUnicodeString(&link, HWSVC_DOS_DEVICE_NAME);
    status = IoCreateSymbolicLink(&link, &deviceName);
    if (!NT_SUCCESS(status)) {
        IoDeleteDevice(device);
        return status;
    }

    driver->MajorFunction[IRP_MJ_CREATE] = DispatchCreateClose;
    driver->MajorFunction[IRP_MJ_CLOSE] = DispatchCreateClose;
    driver->MajorFunction[IRP_MJ_DEVICE_CONTROL] = DispatchDeviceControl;
    driver->DriverUnload = Unload;
    return STATUS_SUCCESS;
}
