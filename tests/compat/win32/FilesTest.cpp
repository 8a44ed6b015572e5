/*
 * Checks the file side of the Windows layer against a real folder on Linux: calls go in with
 * Windows paths, and both their results and what then stands on disk are compared. The fixture
 * gives a test its scratch folder and a converter to Windows paths, so files can be set up with
 * plain POSIX calls and then reached by their Windows names. Error codes are read straight after
 * the failing call, because a later call may replace them. One test changes the working directory,
 * which the whole process shares, and the fixture puts it back.
 */
#include <windows.h>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ScratchFolder.h"

namespace {

class Files : public testing::Test {
 protected:
  void SetUp() override {
    // The data folder is named here but not made, so a test can see whether the layer makes it.
    setenv("XDG_DATA_HOME", (root_.Path().string() + "/data").c_str(), 1);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    cwd_ = cwd;
  }
  // Runs before root_ is destroyed, so the process no longer stands inside the scratch folder by
  // then.
  void TearDown() override { ASSERT_EQ(chdir(cwd_.c_str()), 0); }

  // The folder's path as the program sees it: code page 932 with '\' separators.
  std::string Windows(const std::string& linuxPath) const {
    // The conversion comes first, and the byte loop is still correct after it: '/' is 0x2F, below
    // the range of second bytes in code page 932, so no half of a character is changed. "/tmp/a"
    // becomes "\tmp\a".
    std::string s = win32::Utf8ToCp932(linuxPath);
    for (char& c : s)
      if (c == '/') c = '\\';
    return s;
  }
  static void WriteFile(const std::string& path, std::size_t size) {
    // The temporary stream is closed at the end of the statement, so the size on disk is final on
    // return.
    std::ofstream(path, std::ios::binary) << std::string(size, 'x');
  }
  static bool IsDir(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  }

  support::ScratchFolder root_;
  std::string cwd_;
};

std::vector<WIN32_FIND_DATAA> FindAll(const std::string& pattern) {
  std::vector<WIN32_FIND_DATAA> all;
  WIN32_FIND_DATAA d;
  HANDLE h = FindFirstFileA(pattern.c_str(), &d);
  if (h == INVALID_HANDLE_VALUE) return all;
  // FindFirstFileA has already filled d with the first match, so it is stored before FindNextFileA
  // overwrites it.
  do all.push_back(d);
  while (FindNextFileA(h, &d));
  // Read before FindClose, which could set an error of its own.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  EXPECT_TRUE(FindClose(h));
  return all;
}

}  // namespace

TEST_F(Files, AppDataIsTheXdgDataHomeAndIsCreated) {
  LPITEMIDLIST list = nullptr;
  ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_APPDATA, &list), S_OK);
  char path[MAX_PATH];
  ASSERT_TRUE(SHGetPathFromIDListA(list, path));
  CoTaskMemFree(list);
  EXPECT_EQ(std::string(path), Windows(root_.Path().string() + "/data"));
  EXPECT_TRUE(IsDir(root_.Path().string() + "/data"));
  EXPECT_EQ(SHGetSpecialFolderLocation(nullptr, 0x0005, &list), E_INVALIDARG);
}

TEST_F(Files, FoldersAreCreatedOnceAndRemovedWhenEmpty) {
  std::string base = Windows(root_.Path().string());
  std::string folder = base + "\\QUELLMARK";
  EXPECT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
  EXPECT_FALSE(CreateDirectoryA(folder.c_str(), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  // The parent is absent too, and a call makes one level, so this fails instead of building both.
  EXPECT_FALSE(CreateDirectoryA((base + "\\missing\\child").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

  WriteFile(root_.Path().string() + "/QUELLMARK/save", 10);
  EXPECT_FALSE(RemoveDirectoryA(folder.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
  EXPECT_FALSE(DeleteFileA(folder.c_str()));  // a folder is not a file
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(DeleteFileA((folder + "\\save").c_str()));
  EXPECT_TRUE(RemoveDirectoryA(folder.c_str()));
  EXPECT_FALSE(IsDir(root_.Path().string() + "/QUELLMARK"));
}

TEST_F(Files, MissingFileAndMissingFolderAreTwoErrors) {
  std::string base = Windows(root_.Path().string());
  struct Row {
    std::string path;
    DWORD error;
  };
  const Row rows[] = {
      {base + "\\nofile", ERROR_FILE_NOT_FOUND},
      {base + "\\nofolder\\nofile", ERROR_PATH_NOT_FOUND},
  };
  // A missing last part and a missing folder above it give different codes, and deleting a file
  // and removing a folder must agree on them.
  for (const Row& r : rows) {
    EXPECT_FALSE(DeleteFileA(r.path.c_str()));
    EXPECT_EQ(GetLastError(), r.error) << r.path;
    EXPECT_FALSE(RemoveDirectoryA(r.path.c_str()));
    EXPECT_EQ(GetLastError(), r.error) << r.path;
  }
}

TEST_F(Files, SearchListsDotsAndEntriesInNameOrder) {
  std::string folder = root_.Path().string() + "/DOZIDI-61094";
  mkdir(folder.c_str(), 0700);
  WriteFile(folder + "/b.dat", 70000);
  WriteFile(folder + "/A.dat", 3);
  WriteFile(folder + "/noext", 0);
  mkdir((folder + "/sub").c_str(), 0700);

  std::vector<WIN32_FIND_DATAA> all = FindAll(Windows(folder) + "\\*.*");
  // Two dot entries, three files and one folder.
  ASSERT_EQ(all.size(), 6u);
  EXPECT_STREQ(all[0].cFileName, ".");
  EXPECT_STREQ(all[1].cFileName, "..");
  EXPECT_STREQ(all[2].cFileName, "A.dat");
  EXPECT_STREQ(all[3].cFileName, "b.dat");
  // The size is above 65535, so one cut to 16 bits would show up as 4464.
  EXPECT_EQ(all[3].nFileSizeLow, 70000u);
  EXPECT_EQ(all[3].dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_STREQ(all[4].cFileName, "noext");  // "*.*" matches a name without a dot
  EXPECT_STREQ(all[5].cFileName, "sub");
  EXPECT_EQ(all[5].dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
  FILETIME local;
  SYSTEMTIME when;
  ASSERT_TRUE(FileTimeToLocalFileTime(&all[3].ftLastWriteTime, &local));
  ASSERT_TRUE(FileTimeToSystemTime(&local, &when));
  // FILETIME counts from 1601, so a zero time would give that year and fail here.
  EXPECT_GE(when.wYear, 2024);

  EXPECT_EQ(FindAll(Windows(folder) + "\\*.DAT").size(), 2u);  // case is ignored
  EXPECT_EQ(FindAll(Windows(folder) + "\\?.dat").size(), 2u);

  WIN32_FIND_DATAA d;
  EXPECT_EQ(FindFirstFileA((Windows(folder) + "\\*.none").c_str(), &d), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(FindFirstFileA((Windows(folder) + "\\gone\\*.*").c_str(), &d), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(Files, NamesAreCp932InsideAndUtf8OnDisk) {
  std::string base = Windows(root_.Path().string());
  const char name[] = "セーブ\x83\x5C";  // ends in "ソ", whose second byte is that of '\'
  // Splitting the path at each 0x5C byte would cut the last character in half and look for a
  // parent folder that does not exist.
  ASSERT_TRUE(CreateDirectoryA((base + "\\" + name).c_str(), nullptr));
  EXPECT_TRUE(IsDir(root_.Path().string() + "/" + reinterpret_cast<const char*>(u8"セーブソ")));
  std::vector<WIN32_FIND_DATAA> all = FindAll(base + "\\*");
  ASSERT_EQ(all.size(), 3u);
  EXPECT_STREQ(all[2].cFileName, name);
  EXPECT_TRUE(RemoveDirectoryA((base + "\\" + name).c_str()));
}

TEST_F(Files, PathsAreFoundWithoutRegardToCase) {
  mkdir((root_.Path().string() + "/DATAT").c_str(), 0700);
  WriteFile(root_.Path().string() + "/DATAT/Foo.BIN", 1);
  ASSERT_EQ(chdir(root_.Path().string().c_str()), 0);
  EXPECT_TRUE(SetCurrentDirectoryA("datat"));
  // The name is relative, so this also proves that the call before it really entered DATAT.
  EXPECT_TRUE(DeleteFileA("foo.bin"));
  EXPECT_FALSE(SetCurrentDirectoryA("nothing"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(win32::HostPath("a\\B\\c").value_or(""), "a/B/c");  // missing parts stay as written
}

TEST_F(Files, ModuleFileNameIsTheProgramWithBackslashes) {
  char path[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
  ASSERT_GT(n, 0u);
  std::string s(path, n);
  EXPECT_EQ(s.find('/'), std::string::npos);
  EXPECT_EQ(s.substr(s.rfind('\\') + 1), "win32_test");
  // Four characters and a terminator fit. A cut name is reported by returning the buffer size, 5,
  // together with the error.
  char small[5];
  EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof small), 5u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(small[4], '\0');
}
