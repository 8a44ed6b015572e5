// The shared COM base: which ids an object answers and with which of its interfaces, and the one
// reference count behind all of them.
#include <gtest/gtest.h>

#include <string>

#include "win32/comobject.h"

namespace {

// The protected, non-virtual destructor stops callers from deleting through the interface; an
// object's life ends through Release.
struct IRed : IUnknown {
  virtual std::string Colour() = 0;

 protected:
  ~IRed() = default;
};
struct IGreen : IUnknown {
  virtual std::string Shade() = 0;

 protected:
  ~IGreen() = default;
};

// The four ids differ only in their first field, so a lookup that ignored it would confuse them.
const IID IID_IRed = {0x52454431, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
const IID IID_IRedAlias = {0x52454432, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
const IID IID_IGreen = {0x47524e31, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
const IID IID_IBlue = {0x424c5531, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
// The pointer only selects the overload by type and is never read. RedAndGreen passes its base
// IRed's id alone, yet has to answer IID_IGreen as well.
const IID& IidOf(IGreen*) { return IID_IGreen; }

// Counts destructor runs of the test classes. It is shared by the tests, so those that read it
// reset it first.
int g_destroyed = 0;

// Answers only IUnknown: handed out by its creator alone.
class Anonymous final : public win32::ComObject<IRed> {
 public:
  std::string Colour() override { return "anonymous red"; }

 private:
  // Private, so test code can neither delete the object nor put one on the stack; the last Release
  // has to destroy it.
  ~Anonymous() override { ++g_destroyed; }
};
class Red final : public win32::ComObject<IRed> {
 public:
  Red() : ComObject(&IID_IRed) {}
  std::string Colour() override { return "red"; }

 private:
  ~Red() override { ++g_destroyed; }
};
class AliasedRed final : public win32::ComObject<IRed> {
 public:
  // Two ids for one interface: both must be answered with the same IRed.
  AliasedRed() : ComObject({&IID_IRed, &IID_IRedAlias}) {}
  std::string Colour() override { return "aliased red"; }

 private:
  ~AliasedRed() override { ++g_destroyed; }
};
class RedAndGreen final : public win32::ComObject<IRed, IGreen> {
 public:
  RedAndGreen() : ComObject(&IID_IRed) {}
  std::string Colour() override { return "red of two"; }
  std::string Shade() override { return "green of two"; }

 private:
  ~RedAndGreen() override { ++g_destroyed; }
};

// What an answer is, read through the interface it should be.
std::string Read(const IID& iid, void* p) {
  // A void pointer must be cast back to exactly the interface that was stored in it, as IGreen
  // lies at another address than IRed inside RedAndGreen. IUnknown is answered through the first
  // interface, so it is read as IRed below.
  if (iid == IID_IGreen) return static_cast<IGreen*>(p)->Shade();
  return static_cast<IRed*>(p)->Colour();
}

// A new object with one reference, as its IUnknown (through its first interface).
template <class T>
IUnknown* Make() {
  // RedAndGreen contains two IUnknown bases, so a direct conversion would be ambiguous; going
  // through IRed picks one.
  return static_cast<IRed*>(new T);
}

TEST(ComObject, AnswersItsIdsWithTheRightInterfaceAndCountsOnlyAnswers) {
  struct Row {
    const char* object;
    IUnknown* (*make)();
    const IID* iid;
    HRESULT result;
    const char* answer;  // read through the returned interface
  } rows[] = {
      {"anonymous", &Make<Anonymous>, &IID_IUnknown, S_OK, "anonymous red"},
      {"anonymous", &Make<Anonymous>, &IID_IRed, E_NOINTERFACE, nullptr},
      {"red", &Make<Red>, &IID_IRed, S_OK, "red"},
      {"red", &Make<Red>, &IID_IRedAlias, E_NOINTERFACE, nullptr},
      {"red", &Make<Red>, &IID_IGreen, E_NOINTERFACE, nullptr},
      {"aliased", &Make<AliasedRed>, &IID_IRed, S_OK, "aliased red"},
      {"aliased", &Make<AliasedRed>, &IID_IRedAlias, S_OK, "aliased red"},
      {"aliased", &Make<AliasedRed>, &IID_IBlue, E_NOINTERFACE, nullptr},
      {"two", &Make<RedAndGreen>, &IID_IUnknown, S_OK, "red of two"},
      {"two", &Make<RedAndGreen>, &IID_IRed, S_OK, "red of two"},
      {"two", &Make<RedAndGreen>, &IID_IGreen, S_OK, "green of two"},
      {"two", &Make<RedAndGreen>, &IID_IBlue, E_NOINTERFACE, nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.object) + (row.answer ? " answering" : " refusing"));
    g_destroyed = 0;
    IUnknown* object = row.make();
    // A non-null start value shows that a refusal really writes null to the output.
    void* out = reinterpret_cast<void*>(1);
    ASSERT_EQ(object->QueryInterface(*row.iid, &out), row.result);
    if (row.answer) {
      ASSERT_NE(out, nullptr);
      EXPECT_EQ(Read(*row.iid, out), row.answer);
      // new gives one reference and the answer adds one, so this Release leaves 1 and the object
      // stays alive for the Release through out.
      EXPECT_EQ(object->Release(), 1u);  // the answer holds the second reference
      EXPECT_EQ(static_cast<IUnknown*>(out)->Release(), 0u);
    } else {
      EXPECT_EQ(out, nullptr);
      EXPECT_EQ(object->Release(), 0u);  // a refusal added none
    }
    // Whether answered or refused, the object is destroyed exactly once.
    EXPECT_EQ(g_destroyed, 1);
  }
}

// Follows the count through both interfaces: 1 from new, 2 after the query, 3 after AddRef, then
// 2, 1 and 0. Separate counts per interface would give other numbers.
TEST(ComObject, OneCountBehindEveryInterfaceUntilTheLastRelease) {
  g_destroyed = 0;
  auto* object = new RedAndGreen;
  IGreen* green = nullptr;
  ASSERT_EQ(object->QueryInterface(IID_IGreen, reinterpret_cast<void**>(&green)), S_OK);
  EXPECT_EQ(object->RefCount(), 2u);
  EXPECT_EQ(green->AddRef(), 3u);
  EXPECT_EQ(static_cast<IRed*>(object)->Release(), 2u);
  EXPECT_EQ(green->Release(), 1u);
  EXPECT_EQ(g_destroyed, 0);
  // The last reference goes through green although the object was created as a RedAndGreen;
  // neither pointer may be used afterwards.
  EXPECT_EQ(green->Release(), 0u);
  EXPECT_EQ(g_destroyed, 1);
}

TEST(ComObject, ANullOutIsRefused) {
  auto* object = new Red;
  EXPECT_EQ(object->QueryInterface(IID_IRed, nullptr), E_POINTER);
  // The failed call must not add a reference, or the single Release below would leak the object.
  EXPECT_EQ(object->RefCount(), 1u);
  object->Release();
}

}  // namespace
