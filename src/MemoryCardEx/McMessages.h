#pragma once
// The 48 messages of the memory-card screen (Shift-JIS in the built program) and how a message id
// is shown for a data mask: the course-edit forms, the load and save forms of the questions, and
// the required size in KB put into the text.
#include <cstddef>
#include <cstdint>

constexpr std::int32_t MC_MESSAGE_COUNT = 48;

// The table entry of an id ("" outside the table).
const char* McMessageText(std::int32_t id);
// The id shown for a message asked for under a mask; forgetSlot tells the ids (18, 42) that
// forget the chosen card slot.
std::int32_t McShownMessage(std::int32_t id, std::int32_t mask, bool* forgetSlot = nullptr);
// Free space the data of a mask needs: 942,080 bytes for course-edit data, else 245,760.
std::uint32_t McRequiredBytes(std::int32_t mask);
// The drawn text of a shown id: its entry with the required size in KB.
void McFormatMessage(char* out, std::size_t size, std::int32_t id, std::int32_t mask);
