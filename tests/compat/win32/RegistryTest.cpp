/*
 * Checks the registry calls and the text files that hold their data. A test writes through a key
 * handle and then looks at the result through a second handle, a reloaded store, another process
 * or the file itself. The fixture points XDG_CONFIG_HOME at its own scratch folder and reloads, so
 * a test starts without the keys of the one before. Plain string literals hold key names in code
 * page 932, while the files are compared with u8 literals. The later tests put damaged text, a
 * pipe or a folder where the store belongs and check both what is still readable and what is left
 * on disk.
 */
#include <windows.h>

#include <dirent.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "Watchdog.h"
#include "fixtures/RegistryStore.h"

namespace {

const char kSettingsKey[] = "Software\\QUELLMARK\\ポルメラ 岬のロングショット！ 体験版";
const char kToolSubKey[] = "Software\\QUELLMARK\\ポルメラ 岬のロングショット！ 体験版\\環境設定";

class Registry : public testing::Test {
 protected:
  void SetUp() override {
    // The variable is set before the reload, so that the store is looked up under this test's
    // folder and not the previous one.
    setenv("XDG_CONFIG_HOME", home_.Path().string().c_str(), 1);
    win32::ReloadRegistryForTest();
  }
  // The default names the file of HKEY_CURRENT_USER; HKEY_LOCAL_MACHINE has local_machine.reg
  // beside it.
  std::string StoreFile(const char* name = "current_user.reg") const {
    return home_.Path().string() + "/pelmo21t/" + name;
  }
  // Reads the raw bytes, without going through the registry calls. A file that is missing gives an
  // empty string, so a search in it simply finds nothing.
  std::string ReadStore(const char* name = "current_user.reg") const {
    std::ifstream in(StoreFile(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  HKEY Create(HKEY root, const char* path, DWORD* disposition = nullptr) {
    HKEY key = nullptr;
    // EXPECT and not ASSERT, because ASSERT needs a function that returns void. After a failure
    // the caller gets a null key.
    EXPECT_EQ(RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                              disposition),
              ERROR_SUCCESS);
    return key;
  }
  static LONG SetDword(HKEY key, const char* name, DWORD value) {
    return RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  }

  support::ScratchFolder home_;
};

}  // namespace

TEST_F(Registry, WrittenValueIsReadBackByAFreshStore) {
  HKEY key = Create(HKEY_CURRENT_USER, kSettingsKey);
  ASSERT_EQ(SetDword(key, "framereset", 11), ERROR_SUCCESS);
  GUID guid{0x12345678, 0x9abc, 0xdef0, {1, 2, 3, 4, 5, 6, 7, 8}};
  ASSERT_EQ(DXUtil_WriteGuidRegKey(key, "guidProduct", guid), S_OK);
  EXPECT_EQ(RegFlushKey(key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

  // Without the reload the values could come from memory, and the test would say nothing about the
  // file.
  win32::ReloadRegistryForTest();
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  DWORD value = 0;
  // The fallback 6 differs from the stored 11, so a failed read cannot pass for a good one.
  DXUtil_ReadIntRegKey(key, "framereset", &value, 6);
  EXPECT_EQ(value, 11u);
  GUID read{};
  DXUtil_ReadGuidRegKey(key, "guidProduct", &read, GUID{});
  EXPECT_TRUE(read == guid);
  RegCloseKey(key);
  // The file is UTF-8 text naming the key.
  EXPECT_NE(ReadStore().find(reinterpret_cast<const char*>(
                u8"[Software\\QUELLMARK\\ポルメラ 岬のロングショット！ 体験版]")),
            std::string::npos);
  // 11 is 0x0b, written as eight hex digits.
  EXPECT_NE(ReadStore().find("\"framereset\"=dword:0000000b"), std::string::npos);
}

TEST_F(Registry, ValueWrittenByAnotherProcessIsSeen) {
  GTEST_FLAG_SET(death_test_style, "fast");  // the child shares this test's folders
  // The child writes the value and leaves through _Exit, which runs no destructors or exit
  // handlers, so its copy of the fixture does not clean up the folder the parent still uses. The
  // parent has not reloaded since SetUp and must still find the key.
  EXPECT_EXIT(
      {
        HKEY key = Create(HKEY_CURRENT_USER, kToolSubKey);
        SetDword(key, "CheckNotOpen", 1);
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "");
  HKEY key;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kToolSubKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  DWORD value = 0;
  DXUtil_ReadIntRegKey(key, "CheckNotOpen", &value, 0);
  EXPECT_EQ(value, 1u);
  RegCloseKey(key);
}

TEST_F(Registry, StoreChangedOnDiskIsReloaded) {
  HKEY key = Create(HKEY_CURRENT_USER, "Software\\Test");
  ASSERT_EQ(SetDword(key, "a", 1), ERROR_SUCCESS);
  // Replaces the whole file behind the back of the open key. The handle stays valid and the next
  // read through it must give 2, not the 1 it wrote itself.
  ASSERT_TRUE(fixtures::RegistryStore().Key("Software\\Test").Dword("a", 2).WriteTo(StoreFile()));
  DWORD value = 0;
  DXUtil_ReadIntRegKey(key, "a", &value, 0);
  EXPECT_EQ(value, 2u);
  RegCloseKey(key);
}

TEST_F(Registry, QueryFollowsTheWindowsBufferRules) {
  HKEY key = Create(HKEY_CURRENT_USER, kSettingsKey);
  std::vector<BYTE> eight{1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_EQ(RegSetValueExA(key, "ofsjoy", 0, REG_BINARY, eight.data(), 8), ERROR_SUCCESS);
  DWORD type = 0, size = 0;
  BYTE buffer[176];
  // The 0xEE filling shows which bytes a query really wrote.
  std::memset(buffer, 0xEE, sizeof buffer);

  // Missing value.
  size = sizeof buffer;
  EXPECT_EQ(RegQueryValueExA(key, "nothing", nullptr, &type, buffer, &size), ERROR_FILE_NOT_FOUND);
  // No data buffer: the size.
  size = 0;
  EXPECT_EQ(RegQueryValueExA(key, "ofsjoy", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 8u);
  EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
  // Too small: ERROR_MORE_DATA, the size needed, the buffer untouched.
  size = 4;
  EXPECT_EQ(RegQueryValueExA(key, "ofsjoy", nullptr, &type, buffer, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 8u);
  // 0xEE is still there, so the first four bytes were not copied as a partial answer.
  EXPECT_EQ(buffer[0], 0xEE);
  // A shorter value fills only the front.
  size = sizeof buffer;
  EXPECT_EQ(RegQueryValueExA(key, "ofsjoy", nullptr, &type, buffer, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 8u);
  // Eight bytes fill indexes 0 to 7, and index 8 must keep its filling.
  EXPECT_EQ(buffer[7], 8);
  EXPECT_EQ(buffer[8], 0xEE);
  // A buffer without its size.
  EXPECT_EQ(RegQueryValueExA(key, "ofsjoy", nullptr, &type, buffer, nullptr), ERROR_INVALID_PARAMETER);
  RegCloseKey(key);
}

TEST_F(Registry, NamesIgnoreAsciiCaseButNotTrailBytes) {
  HKEY key = Create(HKEY_CURRENT_USER, kSettingsKey);
  ASSERT_EQ(SetDword(key, "FrameSkip", 3), ERROR_SUCCESS);
  RegCloseKey(key);
  // The ASCII letters differ in case from the created key, while the Japanese part is the same
  // byte for byte.
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\quellmark\\ポルメラ 岬のロングショット！ 体験版", 0,
                          KEY_READ, &key),
            ERROR_SUCCESS);
  DWORD value = 0;
  DXUtil_ReadIntRegKey(key, "frameskip", &value, 0);
  EXPECT_EQ(value, 3u);
  RegCloseKey(key);
  // "ソ" ends in the byte of '\': still one key name, not a path of two.
  HKEY so = Create(HKEY_CURRENT_USER, "Software\\ソ");
  EXPECT_NE(ReadStore().find(reinterpret_cast<const char*>(u8"[Software\\ソ]")), std::string::npos);
  RegCloseKey(so);
}

TEST_F(Registry, CreateOpenAndDeleteKeys) {
  HKEY key;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  DWORD disposition = 0;
  // Names the deeper key alone; its parent is kSettingsKey, which the open just above has shown to
  // be absent.
  HKEY sub = Create(HKEY_CURRENT_USER, kToolSubKey, &disposition);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
  RegCloseKey(Create(HKEY_CURRENT_USER, kToolSubKey, &disposition));
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
  // The parents were created too.
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  // A key with subkeys cannot be deleted.
  EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, kSettingsKey), ERROR_ACCESS_DENIED);
  // Deleted by its name relative to the open parent, while sub is still open on it.
  EXPECT_EQ(RegDeleteKeyA(key, "環境設定"), ERROR_SUCCESS);
  // The handle outlives its key: a write through it is refused and does not bring the key back.
  EXPECT_EQ(SetDword(sub, "x", 1), ERROR_KEY_DELETED);
  EXPECT_EQ(RegDeleteKeyA(key, "環境設定"), ERROR_FILE_NOT_FOUND);
  RegCloseKey(sub);
  RegCloseKey(key);
  // The line above has already closed this handle, so a second close must report it and not
  // succeed again.
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
}

TEST_F(Registry, ReadAccessCannotWriteAndValuesCanBeDeleted) {
  HKEY key = Create(HKEY_CURRENT_USER, kSettingsKey);
  ASSERT_EQ(SetDword(key, "fog", 1), ERROR_SUCCESS);
  HKEY reader;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &reader), ERROR_SUCCESS);
  // The access asked for at opening belongs to the handle: reader is refused while key, open on
  // the same registry key, may write.
  EXPECT_EQ(SetDword(reader, "fog", 0), ERROR_ACCESS_DENIED);
  // Value names are matched without regard to ASCII case, so this removes "fog", and the next
  // delete finds nothing.
  EXPECT_EQ(RegDeleteValueA(key, "FOG"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValueA(key, "fog"), ERROR_FILE_NOT_FOUND);
  DWORD value = 0;
  // The deletion was made through the other handle and is seen here too, so the fallback 42 comes
  // back.
  DXUtil_ReadIntRegKey(reader, "fog", &value, 42);
  EXPECT_EQ(value, 42u);
  RegCloseKey(reader);
  RegCloseKey(key);
}

TEST_F(Registry, HivesAreSeparateFiles) {
  HKEY machine = Create(HKEY_LOCAL_MACHINE, kSettingsKey);
  // Four 32-bit numbers, 1 to 4, with the low byte first; the text form lists the bytes in this
  // same order.
  BYTE calibration[16] = {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0};
  ASSERT_EQ(RegSetValueExA(machine, "joystick.dat", 0, REG_BINARY, calibration, 16), ERROR_SUCCESS);
  RegCloseKey(machine);
  HKEY user;
  // The same path under the other root must stay absent.
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &user), ERROR_FILE_NOT_FOUND);
  EXPECT_NE(ReadStore("local_machine.reg").find("\"joystick.dat\"=hex:01,00,00,00,02"), std::string::npos);
}

TEST_F(Registry, EveryByteAndAwkwardNameSurviveTheFile) {
  HKEY key = Create(HKEY_CURRENT_USER, kSettingsKey);
  std::vector<BYTE> all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<BYTE>(i);
  // Quotes and backslashes also have a meaning in the file's own syntax, so the name comes back
  // whole only if writing and reading escape them alike.
  const char* name = "a \"quoted\" \\name\\ 体験";
  ASSERT_EQ(RegSetValueExA(key, name, 0, REG_BINARY, all.data(), 256), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(key, "", 0, REG_SZ, reinterpret_cast<const BYTE*>("x"), 2), ERROR_SUCCESS);
  RegCloseKey(key);
  win32::ReloadRegistryForTest();
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  // Larger than the 256 bytes stored, so the returned size shows the true length, and the vector
  // is cut to it before comparing.
  std::vector<BYTE> read(300);
  DWORD type = 0, size = 300;
  ASSERT_EQ(RegQueryValueExA(key, name, nullptr, &type, read.data(), &size), ERROR_SUCCESS);
  read.resize(size);
  EXPECT_EQ(read, all);
  size = 300;
  // A null name asks for the key's default value. The size 2 counts the "x" and its terminator.
  ASSERT_EQ(RegQueryValueExA(key, nullptr, nullptr, &type, read.data(), &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(size, 2u);
  RegCloseKey(key);
}

TEST_F(Registry, DamagedLinesAreSkippedAndEveryValidSettingSurvivesTheNextWrite) {
  const char* damaged[] = {
      "garbage",
      "\"a\"=dword:0000001",  // seven digits
      "\"a\"=hex:0g",
      "\"a\"=hex:01,",
      "\"unterminated=dword:00000001",
      "\"\xff\"=dword:00000001",  // not UTF-8
  };
  // Each round puts one bad line between two good ones, so a reader that stops at the damage loses
  // "after", and one that drops the whole key loses "before" too.
  for (const char* line : damaged) {
    SCOPED_TRACE(line);
    ASSERT_TRUE(fixtures::RegistryStore()
                    .Line("[Software\\Kept]")
                    .Line("\"before\"=dword:00000001")
                    .Line(line)
                    .Line("\"after\"=dword:00000002")
                    .Line("[Software\\\\Twice]")  // an empty key name: its values go with it
                    .Line("\"lost\"=dword:00000003")
                    .WriteTo(StoreFile()));
    win32::ReloadRegistryForTest();
    // Capturing starts after the reload and covers the open, so the message must come from the
    // open that reads the file.
    testing::internal::CaptureStderr();
    HKEY key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Kept", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("damaged (line 4"), std::string::npos) << log;
    // The file has two faults, the bad line and the empty key name, but the user must get a single
    // line of text.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    DWORD value = 0, size = sizeof value;
    EXPECT_EQ(RegQueryValueExA(key, "before", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(value, 1u);
    EXPECT_EQ(RegQueryValueExA(key, "after", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(value, 2u);
    // The next write keeps both and the new value; the damaged file is kept beside the store.
    const std::string before = ReadStore();
    // The first write after the damage: it rewrites the store without the bad parts, so the old
    // text has to be saved aside by then.
    ASSERT_EQ(SetDword(key, "new", 5), ERROR_SUCCESS);
    RegCloseKey(key);
    const std::string store = ReadStore();
    EXPECT_NE(store.find("\"before\"=dword:00000001"), std::string::npos) << store;
    EXPECT_NE(store.find("\"after\"=dword:00000002"), std::string::npos) << store;
    EXPECT_NE(store.find("\"new\"=dword:00000005"), std::string::npos) << store;
    // The copy must match the damaged file byte for byte, so that nothing the reader skipped is
    // lost to the user.
    EXPECT_EQ(ReadStore("current_user.reg.damaged"), before);
    // Removed so that the next round compares its own copy and not this one.
    std::remove(StoreFile("current_user.reg.damaged").c_str());
  }
}

TEST_F(Registry, WriteLeavesNoTemporaryFileBehind) {
  HKEY key = Create(HKEY_CURRENT_USER, kSettingsKey);
  // Twenty writes in a row, so that a temporary file left by a single write would show in the
  // listing below.
  for (DWORD i = 0; i < 20; ++i) ASSERT_EQ(SetDword(key, "rendpow", i), ERROR_SUCCESS);
  RegCloseKey(key);
  int files = 0;
  DIR* dir = opendir((home_.Path().string() + "/pelmo21t").c_str());
  ASSERT_NE(dir, nullptr);
  while (dirent* e = readdir(dir))
    if (e->d_name[0] != '.') {
      ++files;
      EXPECT_TRUE(std::string(e->d_name) == "current_user.reg" ||
                  std::string(e->d_name) == "current_user.reg.lock")
          << e->d_name;
    }
  closedir(dir);
  // The store and its lock file. The lock file is expected to stay after the writes.
  EXPECT_EQ(files, 2);
}

TEST_F(Registry, FailedWriteChangesNothing) {
  // A file where the store's folder should be: no write can succeed (also for root).
  std::ofstream(home_.Path().string() + "/pelmo21t") << "x";
  HKEY key = nullptr;
  EXPECT_NE(RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // The key that could not be saved must not linger in memory either: opening it has to fail as if
  // it had never been asked for.
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

// A pipe or a folder in place of the store: nothing blocks, one line says so, the keys read as
// missing, and no write replaces what stands there.
TEST_F(Registry, PipeOrFolderInPlaceOfTheStoreIsRefusedWithOneLine) {
  // The outer folder stays between rounds, so the second mkdir of it fails and is not checked. Of
  // unlink and rmdir at the bottom, one fits the pipe and the other the folder.
  for (const bool pipe : {true, false}) {
    SCOPED_TRACE(pipe ? "pipe" : "folder");
    ::mkdir((home_.Path().string() + "/pelmo21t").c_str(), 0700);
    const std::string store = StoreFile();
    ASSERT_EQ(pipe ? ::mkfifo(store.c_str(), 0600) : ::mkdir(store.c_str(), 0700), 0);
    win32::ReloadRegistryForTest();
    // Opening a pipe for reading normally waits until someone opens it for writing, which never
    // happens here, so the calls run under a time limit.
    RunWithin(kWatchdogMs, [&] {
      testing::internal::CaptureStderr();
      HKEY key = nullptr;
      EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
      EXPECT_NE(RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                KEY_ALL_ACCESS, nullptr, &key, nullptr),
                ERROR_SUCCESS);
      // A flush with nothing to save is not an error, even though the store cannot be written.
      EXPECT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
      const std::string said = testing::internal::GetCapturedStderr();
      // One line for the open, the create and the flush together, not one for each call.
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
      EXPECT_NE(said.find("not a regular file"), std::string::npos) << said;
    });
    struct stat st {};
    ASSERT_EQ(::stat(store.c_str(), &st), 0);
    // What stood there must have kept its kind; a write that renames a new file over the pipe
    // would leave a regular file.
    EXPECT_EQ(pipe ? S_ISFIFO(st.st_mode) : S_ISDIR(st.st_mode), true);
    ::unlink(store.c_str());
    ::rmdir(store.c_str());
  }
}

TEST_F(Registry, DXUtilReadersFallBackOnMissingOrMistypedValues) {
  HKEY key = Create(HKEY_CURRENT_USER, kSettingsKey);
  BYTE three[3] = {1, 2, 3};
  // Three bytes are too few for a GUID, which takes sixteen. The next value has the wrong type for
  // a number as well as the wrong length.
  RegSetValueExA(key, "shortGuid", 0, REG_BINARY, three, 3);
  RegSetValueExA(key, "binaryInt", 0, REG_BINARY, three, 3);
  DWORD value = 0;
  DXUtil_ReadIntRegKey(key, "missing", &value, 6);
  EXPECT_EQ(value, 6u);
  // The fallback changes from 6 to 7, so a value left over from the call before cannot pass.
  DXUtil_ReadIntRegKey(key, "binaryInt", &value, 7);
  EXPECT_EQ(value, 7u);
  GUID fallback{1, 2, 3, {4}};
  GUID guid{};
  DXUtil_ReadGuidRegKey(key, "shortGuid", &guid, fallback);
  EXPECT_TRUE(guid == fallback);
  ASSERT_EQ(DXUtil_WriteIntRegKey(key, "int", 77), S_OK);
  DXUtil_ReadIntRegKey(key, "int", &value, 0);
  EXPECT_EQ(value, 77u);
  RegCloseKey(key);
}
