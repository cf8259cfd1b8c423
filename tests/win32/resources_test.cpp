// The Windows program's resources, carried by this test program exactly as by the program:
// the manifest read back through what it changes, and the icon group "MAINICON".
#include "win32/icongroup.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

// Wine and Windows 10 report the manifest's per-monitor setting as awareness 2
// (DPI_AWARENESS_PER_MONITOR_AWARE). The context handle itself differs between them.
TEST(WindowsResources, ManifestMakesTheProcessPerMonitorDpiAware)
{
    using GetContext = HANDLE(WINAPI*)();
    using GetAwareness = int(WINAPI*)(HANDLE);
    HMODULE user32 = LoadLibraryW(L"user32.dll");
    ASSERT_NE(user32, nullptr);
    auto getContext = reinterpret_cast<GetContext>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetThreadDpiAwarenessContext")));
    auto getAwareness = reinterpret_cast<GetAwareness>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
    ASSERT_TRUE(getContext && getAwareness) << "system without per-monitor DPI awareness";
    EXPECT_EQ(getAwareness(getContext()), 2);
}

// The manifest's dependency on common controls 6 makes the process's activation context redirect
// comctl32.dll to that assembly. (Wine's comctl32 reports version 5 through DllGetVersion
// whichever assembly is active, so the activation context is what is checked.)
TEST(WindowsResources, ManifestSelectsCommonControlsSix)
{
    ACTCTX_SECTION_KEYED_DATA data{};
    data.cbSize = sizeof data;
    ASSERT_TRUE(FindActCtxSectionStringW(FIND_ACTCTX_SECTION_KEY_RETURN_HACTCTX, nullptr,
                                         ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION, L"comctl32.dll",
                                         &data))
        << "comctl32.dll is not redirected to a side-by-side assembly";
    DWORD index = data.ulAssemblyRosterIndex;
    SIZE_T needed = 0;
    QueryActCtxW(0, data.hActCtx, &index, AssemblyDetailedInformationInActivationContext, nullptr, 0,
                 &needed);
    std::vector<char> buffer(needed);
    ASSERT_TRUE(QueryActCtxW(0, data.hActCtx, &index, AssemblyDetailedInformationInActivationContext,
                             buffer.data(), buffer.size(), &needed));
    const auto* info = reinterpret_cast<const ACTIVATION_CONTEXT_ASSEMBLY_DETAILED_INFORMATION*>(buffer.data());
    const std::wstring identity(info->lpAssemblyEncodedAssemblyIdentity,
                                info->ulEncodedAssemblyIdentityLength / sizeof(wchar_t));
    ReleaseActCtx(data.hActCtx);
    EXPECT_NE(identity.find(L"Microsoft.Windows.Common-Controls"), std::wstring::npos);
    EXPECT_NE(identity.find(L"version=\"6."), std::wstring::npos);
}

TEST(WindowsResources, IconGroupMainiconHoldsEverySizeFrom16To256)
{
#ifdef TIDYGLOW_NO_ICON
    GTEST_SKIP() << "assets/tidyglow.ico is not in the tree yet; this build carries no icon";
#else
    HMODULE self = GetModuleHandleW(nullptr);
    HRSRC group = FindResourceW(self, L"MAINICON", MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
    ASSERT_NE(group, nullptr);
    const auto* header = static_cast<const GroupIconHeader*>(LockResource(LoadResource(self, group)));
    ASSERT_NE(header, nullptr);
    ASSERT_GE(SizeofResource(self, group), sizeof(GroupIconHeader) + header->count * sizeof(GroupIconEntry));
    EXPECT_EQ(header->type, 1);
    EXPECT_EQ(header->count, 13);
    const auto* entries = reinterpret_cast<const GroupIconEntry*>(header + 1);
    int smallest = 1000, largest = 0;
    for (WORD i = 0; i < header->count; ++i) {
        const int width = entries[i].width == 0 ? 256 : entries[i].width;
        smallest = std::min(smallest, width);
        largest = std::max(largest, width);
    }
    EXPECT_EQ(smallest, 16);
    EXPECT_EQ(largest, 256);

    // The system loads the group by name, at the sizes it uses for windows and the taskbar.
    for (int size : {16, 32, 48, 256}) {
        HANDLE icon = LoadImageW(self, L"MAINICON", IMAGE_ICON, size, size, LR_DEFAULTCOLOR);
        ASSERT_NE(icon, nullptr) << size;
        ICONINFO iconInfo{};
        ASSERT_TRUE(GetIconInfo(static_cast<HICON>(icon), &iconInfo));
        BITMAP bitmap{};
        GetObjectW(iconInfo.hbmColor ? iconInfo.hbmColor : iconInfo.hbmMask, sizeof bitmap, &bitmap);
        EXPECT_EQ(bitmap.bmWidth, size);
        if (iconInfo.hbmColor)
            DeleteObject(iconInfo.hbmColor);
        DeleteObject(iconInfo.hbmMask);
        DestroyIcon(static_cast<HICON>(icon));
    }
#endif
}
