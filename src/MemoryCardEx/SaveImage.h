#pragma once
// The two save files as byte images: the system data (the save block itself) and the course-edit
// data (header and the two edit courses), each guarded by CRC-32 check values.
#include <cstddef>
#include <cstdint>

// CRC-32 of a byte range in the low 32 bits, 0 in the high 32 bits; stored little-endian.
using SaveCheckValue = std::uint64_t;

constexpr std::uint32_t SYSTEM_SAVE_SIZE = 197944;
constexpr std::uint32_t SYSTEM_READ_BUFFER_SIZE = 198656;
constexpr std::uint32_t COURSE_EDIT_SAVE_SIZE = 894976;
constexpr std::uint32_t COURSE_EDIT_HEADER_SIZE = 1024;
constexpr std::uint32_t COURSE_EDIT_HEADER_BYTES = 144;  // the saved header of EditCourseSet
constexpr std::uint32_t COURSE_EDIT_HEADER_AT = 8;
constexpr std::uint32_t COURSE_EDIT_BODY_CHECK_AT = 1024;
constexpr std::uint32_t COURSE_EDIT_BODY_AT = 1032;
constexpr std::uint32_t COURSE_EDIT_COURSE_SIZE = 446480;
constexpr std::uint32_t COURSE_EDIT_COURSE_B_AT = COURSE_EDIT_BODY_AT + COURSE_EDIT_COURSE_SIZE;
constexpr std::uint32_t COURSE_EDIT_BODY_SIZE = 2 * COURSE_EDIT_COURSE_SIZE;  // 892,960
constexpr std::uint8_t SAVE_READ_FILL = 0xDD;
// Free space the "not enough space" messages ask for.
constexpr std::uint32_t SYSTEM_SAVE_SPACE = 245760;
constexpr std::uint32_t COURSE_EDIT_SAVE_SPACE = 942080;

extern const char kSystemSaveDir[];      // "/DOZIDI-61094"
extern const char kSystemSaveName[];     // "DOZIDI-61094"
extern const char kCourseEditSaveDir[];  // "/DOZIDI-61094ce"
extern const char kCourseEditSaveName[];

SaveCheckValue ComputeSaveCheckValue(const void* bytes, std::uint32_t length);
void StoreSaveCheckValue(void* at, SaveCheckValue value);
SaveCheckValue ReadSaveCheckValue(const void* at);

// The save block of the game state with its check value stored; size := 197,944.
void BuildSystemSaveImage(std::uint32_t* size, std::uint8_t** data);
// A new zero-filled 894,976-byte buffer (the caller frees it with MemFree) with the header, both
// courses and both check values.
void BuildCourseEditImage(std::uint32_t* size, std::uint8_t** buffer, std::uint8_t** data);

// The check value of bytes 8 ... end matches and the size field reads 197,944.
bool IsSystemImageIntact(const std::uint8_t* image);
bool IsCourseEditHeaderIntact(const std::uint8_t* image);
bool IsCourseEditBodyIntact(const std::uint8_t* image);
