// The customer calculations library: the access rule of its folder and the
// calling contract, with the test customer library built beside the tests.
#include "tests/win32/window_fixture.h"

#include "app/calculations_library_win32.h"
#include "app/messages.h"
#include "plugin/plugin_api.h"

#include <aclapi.h>
#include <sddl.h>

#include <string>

namespace lvt {
namespace {

constexpr wchar_t kCustomFile[] = L"Lurventiko_Tools_Calculations_NV_64.dll";

class CustomCalculations : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"lvt-custom-" + std::to_wstring(GetCurrentProcessId());
        file_ = folder_ + L"\\" + kCustomFile;
    }
    void TearDown() override {
        if (dialog_ && IsWindow(dialog_)) {
            DestroyWindow(dialog_);
        }
        if (library_) {
            FreeLibrary(library_);
        }
        // The test's own access list lets administrators delete.
        SetAccess(folder_, L"D:(A;OICI;FA;;;WD)");
        SetAccess(file_, L"D:(A;;FA;;;WD)");
        DeleteFileW(file_.c_str());
        RemoveDirectoryW(folder_.c_str());
        WindowFixture::TearDown();
    }
    static bool SetAccess(const std::wstring& path, const wchar_t* sddl) {
        PSECURITY_DESCRIPTOR sd = nullptr;
        if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &sd,
                                                                  nullptr)) {
            return false;
        }
        BOOL present = FALSE, defaulted = FALSE;
        PACL dacl = nullptr;
        GetSecurityDescriptorDacl(sd, &present, &dacl, &defaulted);
        const DWORD done =
            SetNamedSecurityInfoW(const_cast<wchar_t*>(path.c_str()), SE_FILE_OBJECT,
                                  DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                  nullptr, nullptr, dacl, nullptr);
        LocalFree(sd);
        return done == ERROR_SUCCESS;
    }
    void Install() {
        ASSERT_TRUE(CreateCustomCalculationsFolder(folder_));
        ASSERT_TRUE(CopyFileW(BesideTest(kCustomFile).c_str(), file_.c_str(), FALSE));
        // A copied file keeps no inherited list under every system: give it
        // the folder's rule explicitly, as an installer does.
        ASSERT_TRUE(SetAccess(file_, L"D:P(A;;FA;;;BA)(A;;FA;;;SY)(A;;GRGX;;;BU)"));
    }
    std::wstring folder_, file_;
    HMODULE library_ = nullptr;
};

TEST_F(CustomCalculations, LibraryInAnAdministratorsOnlyFolderIsLoadedAndReadsAppState) {
    EXPECT_EQ(CustomLibraryAccess(file_), LibraryAccess::Missing);
    Install();
    ASSERT_EQ(CustomLibraryAccess(file_), LibraryAccess::Safe);

    library_ = LoadLibraryW(file_.c_str());
    ASSERT_TRUE(library_);
    auto show = reinterpret_cast<CalculationsEntry>(
        reinterpret_cast<void*>(GetProcAddress(library_, kCustomEntry)));
    ASSERT_TRUE(show);
    state_->RequestingWindowCode = kWindowFla;
    state_->MainWindowRect.left = 77;
    dialog_ = show(main_, state_);
    ASSERT_TRUE(dialog_);
    EXPECT_EQ(Text(1000), L"RequestingWindowCode=126 MainWindowRect.left=77");
    EXPECT_TRUE(MainGot(UM_REGISTER_PLUGIN_WINDOW));
}

TEST_F(CustomCalculations, LibraryThatUsersCanChangeIsRefused) {
    Install();
    // The folder open to everyone: anyone could swap the library. (Wine keeps
    // a file's access list as its Unix mode, so only Everyone can be shown.)
    ASSERT_TRUE(SetAccess(folder_, L"D:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;FA;;;WD)"));
    EXPECT_EQ(CustomLibraryAccess(file_), LibraryAccess::Writable);
    // The folder closed again, the file itself open to everyone.
    ASSERT_TRUE(SetAccess(folder_, kCustomFolderSddl));
    EXPECT_EQ(CustomLibraryAccess(file_), LibraryAccess::Safe);
    ASSERT_TRUE(SetAccess(file_, L"D:P(A;;FA;;;BA)(A;;FRFW;;;WD)"));
    EXPECT_EQ(CustomLibraryAccess(file_), LibraryAccess::Writable);
}

} // namespace
} // namespace lvt
