// FieldCodec: how field values are read from files and written back, and what a value of the
// wrong kind is refused with.
#include "platform/serialize/FieldCodec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/resources/TextAsset.h"

namespace engine {
namespace {

// Reads JSON text into typed values through FieldCodec, writes values back, and compares the exact
// error text when a value is refused. ReadError runs one read and returns the context's error,
// where an empty string means success; ReadOk builds on it and returns the value. The local types
// cover an enumeration without declared names, one with names, and a record that lists its own
// fields. An error starts with the file and the JSON path, which grows as the codec goes into
// lists and records.
enum class Mode { Walk = 0, Run = 2 };
// Members with declared names, some Chinese, with a gap in the numbers.
enum class Op : std::int32_t { 加 = 0, 减 = 1, Skip = 5 };

}  // namespace

// A specialisation has to sit in the namespace of its primary template, so the unnamed namespace
// is closed before it and opened again after it.
template <>
struct EnumNames<Op> {
  // This text appears in the refusal message, as in "a member of Op by name or number".
  static constexpr std::string_view type = "Op";
  static constexpr EnumMember<Op> members[] = {{Op::加, "加"}, {Op::减, "减"}, {Op::Skip, "Skip"}};
};

namespace {

struct Bin {
  std::string Name;
  int Count = 0;
  std::vector<float> Weights;
  // The names given here are the JSON keys, and their order is the order in which the fields are
  // written: Name, Count, Weights.
  static void Describe(FieldList<Bin>& list) {
    list.Add("Name", &Bin::Name).Add("Count", &Bin::Count).Add("Weights", &Bin::Weights);
  }
};

// out belongs to the caller, so a test can also check what a refused read left in it.
template <class V>
std::string ReadError(const std::string& json, V& out) {
  ReadContext ctx;
  ctx.file = "f.json";
  ctx.jsonPath = "/v";
  FieldCodec<V>::Read(out, Json::parse(json), ctx);
  return ctx.error;
}

template <class V>
V ReadOk(const std::string& json) {
  // The braces give numbers a zero start, so a read that did nothing would not return a leftover
  // value.
  V v{};
  const std::string error = ReadError(json, v);
  EXPECT_EQ(error, "") << json;
  return v;
}

TEST(FieldCodecTest, PlainValuesRead) {
  EXPECT_EQ(ReadOk<bool>("true"), true);
  EXPECT_EQ(ReadOk<int>("-12"), -12);
  // 9000000000 needs more than 32 bits, so it would come back changed if the value passed through
  // an int.
  EXPECT_EQ(ReadOk<std::int64_t>("9000000000"), 9000000000LL);
  EXPECT_EQ(ReadOk<std::uint8_t>("255"), 255);
  EXPECT_FLOAT_EQ(ReadOk<float>("0.25"), 0.25f);
  EXPECT_FLOAT_EQ(ReadOk<float>("3"), 3.0f);  // a whole number is a number too
  EXPECT_EQ(ReadOk<std::string>("\"hi\""), "hi");
  EXPECT_EQ(ReadOk<Mode>("2"), Mode::Run);
  EXPECT_EQ(ReadOk<Vector3>("[1, 2.5, -3]"), Vector3(1, 2.5f, -3));
  EXPECT_EQ(ReadOk<Vector2>("[1, 2]"), Vector2(1, 2));
  EXPECT_EQ(ReadOk<std::vector<int>>("[3, 1, 2]"), (std::vector<int>{3, 1, 2}));
  // Three numbers are read as angles in degrees: a quarter turn about y swings the forward
  // direction onto +x.
  const Quaternion q = ReadOk<Quaternion>("[0, 90, 0]");
  EXPECT_NEAR((q * math::kForward).x, 1.0f, 1e-5f);
}

TEST(FieldCodecTest, ValuesOfTheWrongKindAreRefusedWithWhatWasExpected) {
  struct Case {
    std::string json;
    std::string error;
  };
  bool b;
  for (const Case& c : {Case{"1", "f.json: /v: expected true or false, got 1"},
                        Case{"\"true\"", "f.json: /v: expected true or false, got \"true\""}})
    EXPECT_EQ(ReadError(c.json, b), c.error);
  int i;
  for (const Case& c : {Case{"1.5", "f.json: /v: expected an integer, got 1.5"},
                        Case{"\"3\"", "f.json: /v: expected an integer, got \"3\""},
                        Case{"null", "f.json: /v: expected an integer, got null"}})
    EXPECT_EQ(ReadError(c.json, i), c.error);
  float f;
  EXPECT_EQ(ReadError("\"fast\"", f), "f.json: /v: expected a number, got \"fast\"");
  std::string s;
  EXPECT_EQ(ReadError("5", s), "f.json: /v: expected a string, got 5");
  Vector3 v;
  // A vector is refused as a whole with the path /v, even though just its third number is wrong. A
  // list names the element instead, as in /v/2 below.
  EXPECT_EQ(ReadError("[1, 2, \"x\"]", v), "f.json: /v: expected an array of 3 numbers, got [1,2,\"x\"]");
  EXPECT_EQ(ReadError("{\"x\": 1}", v), "f.json: /v: expected an array of 3 numbers, got {\"x\":1}");
  std::vector<int> list;
  EXPECT_EQ(ReadError("[1, 2, true]", list), "f.json: /v/2: expected an integer, got true");
  // Long values are cut in the message.
  std::string longText = "\"" + std::string(100, 'a') + "\"";
  // The opening quote and 56 letters make 57 characters, and the three dots bring the shown value
  // to 60.
  EXPECT_EQ(ReadError(longText, i), "f.json: /v: expected an integer, got \"" + std::string(56, 'a') + "...");
}

TEST(FieldCodecTest, IntegersThatDoNotFitTheFieldAreRefused) {
  int i = 0;
  EXPECT_EQ(ReadError("3000000000", i), "f.json: /v: expected an integer from -2147483648 to 2147483647, got 3000000000");
  EXPECT_EQ(ReadError("-3000000000", i), "f.json: /v: expected an integer from -2147483648 to 2147483647, got -3000000000");
  unsigned u = 0;
  EXPECT_EQ(ReadError("-1", u), "f.json: /v: expected an integer from 0 to 4294967295, got -1");
  std::uint8_t small = 0;
  EXPECT_EQ(ReadError("256", small), "f.json: /v: expected an integer from 0 to 255, got 256");
  std::int64_t big = 0;
  // This is the largest unsigned 64-bit number. Converted to a signed one it would become -1 and
  // seem to fit, so the range has to be checked before the conversion.
  EXPECT_EQ(ReadError("18446744073709551615", big),
            "f.json: /v: expected an integer from -9223372036854775808 to 9223372036854775807, got 18446744073709551615");
  EXPECT_EQ(ReadOk<int>("2147483647"), 2147483647);
  EXPECT_EQ(ReadOk<std::uint64_t>("18446744073709551615"), 18446744073709551615ULL);
}

TEST(FieldCodecTest, RecordsReadTheirNamedFieldsAndRefuseUnknownOnes) {
  const auto bins = ReadOk<std::vector<Bin>>(R"([{"Name": "coin", "Count": 8, "Weights": [0.5, 1]}, {"Name": "gem"}])");
  ASSERT_EQ(bins.size(), 2u);
  EXPECT_EQ(bins[0].Name, "coin");
  EXPECT_EQ(bins[0].Count, 8);
  EXPECT_EQ(bins[0].Weights, (std::vector<float>{0.5f, 1}));
  EXPECT_EQ(bins[1].Count, 0);  // fields not given keep their defaults

  std::vector<Bin> out;
  // The path gives the index of the record and then the unknown key: the first record is fine, so
  // the error is at /v/1/Cnt.
  EXPECT_EQ(ReadError(R"([{"Name": "coin"}, {"Cnt": 1}])", out),
            "f.json: /v/1/Cnt: expected a field of a record (no field named \"Cnt\")");
  EXPECT_EQ(ReadError(R"([{"Weights": [1, "x"]}])", out), "f.json: /v/0/Weights/1: expected a number, got \"x\"");
  EXPECT_EQ(ReadError(R"([3])", out), "f.json: /v/0: expected an object of the fields of a record, got 3");
}

TEST(FieldCodecTest, WrittenValuesReadBackTheSame) {
  WriteContext w;
  Bin bin{"coin", 3, {0.25f, 2}};
  Json j = FieldCodec<Bin>::Write(bin, w);
  // 0.25 and 2 are exact as floats, so the text can be compared letter by letter. The 2 is written
  // as 2.0 because it is stored as a floating-point number.
  EXPECT_EQ(j.dump(), R"({"Name":"coin","Count":3,"Weights":[0.25,2.0]})");
  const Bin back = ReadOk<Bin>(j.dump());
  EXPECT_EQ(back.Name, "coin");
  EXPECT_EQ(back.Weights, bin.Weights);

  const Quaternion q = math::Euler({10, 200, 30});
  const Quaternion qBack = ReadOk<Quaternion>(FieldCodec<Quaternion>::Write(q, w).dump());
  // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1.
  // The absolute value accepts both.
  EXPECT_NEAR(std::abs(glm::dot(q, qBack)), 1.0f, 1e-6f);
  // Mode declares no names, so its number is all that can be written.
  EXPECT_EQ(FieldCodec<Mode>::Write(Mode::Run, w), Json(2));
  EXPECT_EQ(FieldCodec<ObjectRef<GameObject>>::Write(ObjectRef<GameObject>(), w), Json(nullptr));
}

TEST(FieldCodecTest, NamedEnumerationsReadByMemberNameOrNumberAndWriteByName) {
  EXPECT_EQ(ReadOk<Op>("\"减\""), Op::减);
  EXPECT_EQ(ReadOk<Op>("\"Skip\""), Op::Skip);
  EXPECT_EQ(ReadOk<Op>("0"), Op::加);
  EXPECT_EQ(ReadOk<Op>("5"), Op::Skip);
  WriteContext w;
  EXPECT_EQ(FieldCodec<Op>::Write(Op::减, w), Json("减"));
  EXPECT_EQ(ReadOk<Op>(FieldCodec<Op>::Write(Op::Skip, w).dump()), Op::Skip);
  // Set by code outside the members: written as its number, which a file may not hold.
  EXPECT_EQ(FieldCodec<Op>::Write(static_cast<Op>(9), w), Json(9));

  const std::string expected = "f.json: /v: expected a member of Op by name or number (加 0, 减 1, Skip 5), got ";
  // These are an unknown name, a name in the wrong case, a number in the gap, a negative one, one
  // that would turn into -1 if narrowed to 32 bits, a fraction type with a whole value, and two
  // wrong kinds.
  for (const std::string bad : {"\"乘\"", "\"skip\"", "2", "-1", "18446744073709551615", "1.0", "null", "[0]"}) {
    // Starts at a member other than zero, so a refused read that reset the field would be noticed.
    Op op = Op::Skip;
    EXPECT_EQ(ReadError(bad, op), expected + Json::parse(bad).dump()) << bad;
    EXPECT_EQ(op, Op::Skip) << "a refused value leaves the field as it was";
  }
  // An enumeration without declared names still takes any integer.
  EXPECT_EQ(ReadOk<Mode>("7"), static_cast<Mode>(7));
}

TEST(FieldCodecTest, ReferencesNeedTheirDocumentedShape) {
  ObjectRef<GameObject> ref;
  EXPECT_EQ(ReadError("null", ref), "");
  EXPECT_EQ(ReadError("\"A/B\"", ref), "f.json: /v: expected {\"ref\": \"Top/Child\"} or null, got \"A/B\"");
  // A correct ref does not excuse an additional key; the whole value is refused.
  EXPECT_EQ(ReadError(R"({"ref": "A", "extra": 1})", ref), R"(f.json: /v: expected {"ref": "Top/Child"} or null, got {"ref":"A","extra":1})");
  std::shared_ptr<TextAsset> asset;
  EXPECT_EQ(ReadError("null", asset), "");
  EXPECT_NE(ReadError("\"Texts/a\"", asset), "");
}

}  // namespace
}  // namespace engine
