#include "privatedisk/plainrun/shell_start.h"

#include <exdisp.h>
#include <oleauto.h>
#include <servprov.h>
#include <shldisp.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <string>
#include <utility>

#include "frame/win_handle.h"

namespace kestrune::privatedisk {
namespace {

constexpr CLSID kShellWindowsClass = {0x9ba05972, 0xf6a8, 0x11cf, {0xa4, 0x42, 0x00, 0xa0, 0xc9, 0x0a, 0x8f, 0x39}};
constexpr GUID kTopLevelBrowserService = {0x4c96be40, 0x915c, 0x11cf, {0x99, 0xd3, 0x00, 0xaa, 0x00, 0x4a, 0xe8, 0x37}};

// Owns one reference to a COM object.
template <typename T>
class ComRef {
public:
    ComRef() = default;
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    ~ComRef() { reset(); }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    T** put() {
        reset();
        return &p_;
    }
    void** putVoid() { return reinterpret_cast<void**>(put()); }
    void reset() {
        if (p_ != nullptr) std::exchange(p_, nullptr)->Release();
    }

private:
    T* p_ = nullptr;
};

class ComApartment {
public:
    ComApartment() : ok_(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComApartment() {
        if (ok_) ::CoUninitialize();
    }
    explicit operator bool() const { return ok_; }

private:
    bool ok_;
};

// An owned BSTR of an ANSI or a wide text.
class WideText {
public:
    explicit WideText(const std::string& text) {
        const int n = ::MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
        if (n <= 0) return;
        text_ = ::SysAllocStringLen(nullptr, static_cast<UINT>(n - 1));
        if (text_ != nullptr) ::MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, text_, n);
    }
    explicit WideText(const wchar_t* text) : text_(::SysAllocString(text)) {}
    ~WideText() { ::SysFreeString(text_); }
    WideText(const WideText&) = delete;
    WideText& operator=(const WideText&) = delete;
    BSTR get() const { return text_; }

private:
    BSTR text_ = nullptr;
};

// The desktop folder view's shell object: it runs in the shell's process,
// so what it starts gets the shell's token.
bool DesktopShell(ComRef<IShellDispatch2>* shell) {
    ComRef<IShellWindows> windows;
    if (FAILED(::CoCreateInstance(kShellWindowsClass, nullptr, CLSCTX_LOCAL_SERVER, __uuidof(IShellWindows),
                                  windows.putVoid()))) {
        return false;
    }
    VARIANT location;
    VARIANT root;
    ::VariantInit(&location);
    ::VariantInit(&root);
    long window = 0;
    ComRef<IDispatch> desktop;
    if (windows->FindWindowSW(&location, &root, SWC_DESKTOP, &window, SWFO_NEEDDISPATCH, desktop.put()) != S_OK ||
        !desktop) {
        return false;
    }
    ComRef<IServiceProvider> provider;
    ComRef<IShellBrowser> browser;
    ComRef<IShellView> view;
    ComRef<IDispatch> background;
    ComRef<IShellFolderViewDual> folderView;
    ComRef<IDispatch> application;
    return SUCCEEDED(desktop->QueryInterface(__uuidof(IServiceProvider), provider.putVoid())) &&
           SUCCEEDED(provider->QueryService(kTopLevelBrowserService, __uuidof(IShellBrowser), browser.putVoid())) &&
           SUCCEEDED(browser->QueryActiveShellView(view.put())) &&
           SUCCEEDED(view->GetItemObject(SVGIO_BACKGROUND, __uuidof(IDispatch), background.putVoid())) &&
           SUCCEEDED(background->QueryInterface(__uuidof(IShellFolderViewDual), folderView.putVoid())) &&
           SUCCEEDED(folderView->get_Application(application.put())) &&
           SUCCEEDED(application->QueryInterface(__uuidof(IShellDispatch2), shell->putVoid()));
}

}  // namespace

namespace {

UniqueKernelHandle OwnToken() noexcept {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return UniqueKernelHandle();
    return UniqueKernelHandle(token);
}

}  // namespace

bool RunsElevated() noexcept {
    const UniqueKernelHandle token = OwnToken();
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    if (!token || !::GetTokenInformation(token.get(), TokenElevation, &elevation, sizeof elevation, &size)) {
        return false;
    }
    return elevation.TokenIsElevated != 0;
}

bool HasLimitedTwin() noexcept {
    const UniqueKernelHandle token = OwnToken();
    TOKEN_ELEVATION_TYPE type = TokenElevationTypeDefault;
    DWORD size = 0;
    if (!token || !::GetTokenInformation(token.get(), TokenElevationType, &type, sizeof type, &size)) {
        // Unknown: assume there is a lesser form, so that nothing starts elevated.
        return true;
    }
    return type == TokenElevationTypeFull;
}

UniqueKernelHandle LimitedTwinToken() noexcept {
    const UniqueKernelHandle token = OwnToken();
    TOKEN_LINKED_TOKEN linked{};
    DWORD size = 0;
    if (!token || !::GetTokenInformation(token.get(), TokenLinkedToken, &linked, sizeof linked, &size)) {
        return UniqueKernelHandle();
    }
    const UniqueKernelHandle twin(linked.LinkedToken);
    HANDLE primary = nullptr;
    if (!::DuplicateTokenEx(twin.get(), MAXIMUM_ALLOWED, nullptr, SecurityImpersonation, TokenPrimary, &primary)) {
        return UniqueKernelHandle();
    }
    return UniqueKernelHandle(primary);
}

ShellStart StartThroughDesktopShell(const LaunchRequest& request, int show) noexcept {
    try {
        if (::GetShellWindow() == nullptr) return ShellStart::kNoShell;
        const ComApartment apartment;
        if (!apartment) return ShellStart::kRefused;
        ComRef<IShellDispatch2> shell;
        if (!DesktopShell(&shell)) return ShellStart::kRefused;

        const WideText file(request.program);
        const WideText arguments(request.arguments);
        if (file.get() == nullptr || arguments.get() == nullptr) return ShellStart::kRefused;
        VARIANT args;
        VARIANT directory;
        VARIANT operation;
        VARIANT showCommand;
        ::VariantInit(&args);
        ::VariantInit(&directory);
        ::VariantInit(&operation);
        ::VariantInit(&showCommand);
        args.vt = VT_BSTR;
        args.bstrVal = arguments.get();
        // The launcher's own working folder, so the program does not get the
        // shell's.
        wchar_t folder[MAX_PATH] = {};
        const DWORD length = ::GetCurrentDirectoryW(MAX_PATH, folder);
        const WideText ownFolder(length > 0 && length < MAX_PATH ? folder : L"");
        if (ownFolder.get() != nullptr && length > 0 && length < MAX_PATH) {
            directory.vt = VT_BSTR;
            directory.bstrVal = ownFolder.get();
        }
        showCommand.vt = VT_I4;
        showCommand.lVal = show;
        const HRESULT started = shell->ShellExecute(file.get(), args, directory, operation, showCommand);
        return SUCCEEDED(started) ? ShellStart::kStarted : ShellStart::kRefused;
    } catch (...) {
        return ShellStart::kRefused;
    }
}

}  // namespace kestrune::privatedisk
