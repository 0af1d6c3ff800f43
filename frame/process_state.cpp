#include "frame/process_state.h"

#include <new>

#include "frame/trace_log.h"

namespace kestrune::frame {
namespace {

struct ProcessObjects {
    IsWow64ProcessFn wow64Query = nullptr;
    std::vector<std::wstring>* resultList = nullptr;
};

ProcessObjects g_objects;
bool g_attached = false;

}  // namespace

void AttachProcess() noexcept {
    if (g_attached) return;
    // Looked up in the already loaded kernel32; absent on old 32-bit systems.
    if (HMODULE kernel = ::GetModuleHandleA("kernel32")) {
        g_objects.wow64Query = reinterpret_cast<IsWow64ProcessFn>(
            reinterpret_cast<void*>(::GetProcAddress(kernel, "IsWow64Process")));
    }
    g_objects.resultList = new (std::nothrow) std::vector<std::wstring>();
    g_attached = true;
}

void DetachProcess() noexcept {
    if (!g_attached) return;
    ReleaseTraceSwitchWatch();
    delete g_objects.resultList;
    g_objects.resultList = nullptr;
    g_objects.wow64Query = nullptr;
    g_attached = false;
}

IsWow64ProcessFn Wow64Query() noexcept {
    AttachProcess();
    return g_objects.wow64Query;
}

std::vector<std::wstring>& ResultList() {
    AttachProcess();
    if (g_objects.resultList == nullptr) throw std::bad_alloc();
    return *g_objects.resultList;
}

}  // namespace kestrune::frame
