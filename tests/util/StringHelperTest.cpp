// MD5, AES-128-CBC and Base64 against vectors made with the openssl command line, e.g.
//   printf 'hello' | openssl enc -aes-128-cbc -K $(printf 0123456789abcdef | xxd -p)
//     -iv $(printf 1234567890123456 | xxd -p) -nosalt | base64 -w0   (one line)
//   printf 'hello' | openssl md5 -r
#include "util/StringHelper.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace cw {
namespace {

constexpr const char* kKey = "0123456789abcdef";
constexpr const char* kIv = "1234567890123456";

TEST(StringHelperTest, Md5MatchesOpensslAndIsAlways32LowerHexDigits) {
  const struct {
    const char* input;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"hello", "5d41402abc4b2a76b9719d911017c592"},
      {"Привет 你好", "a32f4cdcf23a9c3c18ff9cdc58612c6d"},
      {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
  };
  for (const auto& c : cases) {
    std::string got = StringHelper::getMd5Hash(c.input);
    EXPECT_EQ(got, c.digest) << c.input;
    ASSERT_EQ(got.size(), 32u);
    EXPECT_EQ(got.find_first_not_of("0123456789abcdef"), std::string::npos);
  }
}

TEST(StringHelperTest, EncodeAesMatchesOpenssl) {
  const struct {
    std::string text;
    const char* expected;
  } cases[] = {
      {"", "hoHgFy59aL5zkjOyLbGWhA=="},  // a whole block of padding
      {"hello", "s+UMbEB5RyDhN0rhsg83Ew=="},
      {"exactly16bytes!!", "mLJbbjFvHe1VSuZcACK1NgLHoGmwiqZ06FHrau1D8yE="},
      {R"({"appid":"a","channel":"IOSx"})", "AZ6VnLgtT2UFAm0DDJTrmbUbyJF/in94WtxZ1SMqkfA="},
      {"Привет 你好", "5BqiZW5uhKRcV23DhSMu7M4+S2vKtn4idc0JrrQV+VA="},
      // Long enough that a line-breaking Base64 writer would wrap it.
      {std::string(70, 'x'),
       "jawliTNxNavGZ8SyMqW1dC6sxf2PqGi3vEyNH7ztcibV9P6TKLdEo0YcxBrZFThshymJBQCeRrCE3muYJHwpms9+YEs7lwvO9eUw5I6TEGE="},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StringHelper::EncodeAES(c.text, kKey, kIv), c.expected) << c.text;
    EXPECT_EQ(StringHelper::DecodeAES(c.expected, kKey, kIv), c.text);
  }
}

TEST(StringHelperTest, KeyIsCutOrZeroPaddedTo16Bytes) {
  EXPECT_EQ(StringHelper::EncodeAES("hello", "0123456789abcdefWXYZ", kIv),
            StringHelper::EncodeAES("hello", kKey, kIv));
  // "abc" followed by 13 zero bytes, as computed by openssl with -K 616263000...
  EXPECT_EQ(StringHelper::EncodeAES("hello", "abc", kIv), "lZHXyQgFRTv2nCXa2ZPdxg==");
}

TEST(StringHelperTest, VectorOfWrongLengthFails) {
  EXPECT_THROW(StringHelper::EncodeAES("hello", kKey, "short"), std::invalid_argument);
  EXPECT_THROW(StringHelper::EncodeAES("hello", kKey, "12345678901234567"), std::invalid_argument);
  EXPECT_FALSE(StringHelper::DecodeAES("s+UMbEB5RyDhN0rhsg83Ew==", kKey, "short"));
}

TEST(StringHelperTest, DecodeRefusesGarbageAndWrongKey) {
  EXPECT_FALSE(StringHelper::DecodeAES("not base64!", kKey, kIv));
  EXPECT_FALSE(StringHelper::DecodeAES("aGVsbG8=", kKey, kIv));  // not whole blocks
  EXPECT_FALSE(StringHelper::DecodeAES("s+UMbEB5RyDhN0rhsg83Ew==", "another key 1234", kIv));
}

TEST(StringHelperTest, Base64RoundTripsWithPadding) {
  const struct {
    const char* bytes;
    const char* text;
  } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}};
  for (const auto& c : cases) {
    EXPECT_EQ(StringHelper::ToBase64(c.bytes), c.text);
    EXPECT_EQ(StringHelper::FromBase64(c.text), c.bytes);
  }
  EXPECT_FALSE(StringHelper::FromBase64("Zg="));
  // Bytes with the top bit set, and a NUL, both ways (the web and desktop builds share this code).
  const std::string high("\xff\x00\x80", 3);
  EXPECT_EQ(StringHelper::ToBase64(high), "/wCA");
  EXPECT_EQ(StringHelper::FromBase64("/wCA"), high);
}

}  // namespace
}  // namespace cw
