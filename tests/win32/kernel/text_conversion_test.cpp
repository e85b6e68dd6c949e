/*
 * Checks conversion between UTF-8 and UTF-16 in both directions: valid text, ill-formed input,
 * buffer sizes and rejected arguments. Two helpers ask for the needed length first and convert
 * second, and the table-driven and round-trip tests compare their results with exact units or
 * bytes. The remaining tests call the API directly where the return value, the terminator or the
 * last error is the point.
 */
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <windows.h>

namespace {

// A result of 0 from the length query, for empty or rejected input, gives an empty string and
// skips the second call. Otherwise that call must report the same count as the query, or the test
// fails.
std::u16string to_utf16(const std::string& bytes, DWORD flags = 0) {
    const int n = MultiByteToWideChar(CP_UTF8, flags, bytes.data(), static_cast<int>(bytes.size()),
                                      nullptr, 0);
    std::u16string out(static_cast<size_t>(n), u'\0');
    if (n > 0) {
        EXPECT_EQ(MultiByteToWideChar(CP_UTF8, flags, bytes.data(), static_cast<int>(bytes.size()),
                                      out.data(), n),
                  n);
    }
    return out;
}

// Mirrors to_utf16. Explicit lengths in both helpers carry embedded NULs through and add no
// terminator to the result.
std::string to_utf8(const std::u16string& units, DWORD flags = 0) {
    const int n = WideCharToMultiByte(CP_UTF8, flags, units.data(), static_cast<int>(units.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    if (n > 0) {
        EXPECT_EQ(WideCharToMultiByte(CP_UTF8, flags, units.data(), static_cast<int>(units.size()),
                                      out.data(), n, nullptr, nullptr),
                  n);
    }
    return out;
}

struct DecodeCase {
    // Becomes part of the generated test's name, so it must be unique and made of letters, digits
    // and underscores.
    const char* name;
    // A string with its own length, not a plain pointer, so that the case with an embedded NUL
    // keeps all three bytes.
    std::string utf8;
    std::u16string utf16;
};

class Utf8Decoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decoding, GivesTheExpectedUnits) {
    // For example, E2 82 before z is one cut-off sequence and gives one U+FFFD, while C0 AF gives
    // two because neither byte can begin or continue a valid one.
    EXPECT_EQ(to_utf16(GetParam().utf8), GetParam().utf16);
}

// Each maximal ill-formed subpart becomes one U+FFFD.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf8Decoding,
    testing::Values(DecodeCase{"ascii", "Orrery", u"Orrery"},
                    DecodeCase{"two_and_three_bytes", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC",
                               u"\u00E9t\u00E9 \u20AC"},
                    DecodeCase{"outside_basic_plane", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
                    DecodeCase{"highest_scalar", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
                    DecodeCase{"lone_continuation", "a\x80z", u"a\uFFFDz"},
                    DecodeCase{"truncated_sequence_then_ascii", "\xE2\x82z", u"\uFFFDz"},
                    DecodeCase{"truncated_at_end", "ab\xF0\x9F\x98", u"ab\uFFFD"},
                    DecodeCase{"overlong_two_bytes", "\xC0\xAF", u"\uFFFD\uFFFD"},
                    DecodeCase{"overlong_three_bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
                    DecodeCase{"encoded_surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
                    DecodeCase{"above_unicode", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
                    DecodeCase{"invalid_lead_bytes", "\xFF\xFE", u"\uFFFD\uFFFD"},
                    DecodeCase{"embedded_nul_kept", std::string("a\0b", 3),
                               std::u16string(u"a\0b", 3)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8Conversion, RoundTripsEveryPlane) {
    // Covers each encoded length: eight units become 1 + 2 + 3 + 4 + 4 + 1 = 15 bytes, with each
    // surrogate pair forming one four-byte sequence.
    const std::u16string text = u"A\u00E9\u4E2D\xD83D\xDE00\xDBFF\xDFFFz";
    const std::string utf8 = to_utf8(text);
    EXPECT_EQ(utf8, "A\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\xF4\x8F\xBF\xBFz");
    EXPECT_EQ(to_utf16(utf8), text);
}

TEST(Utf8Conversion, LoneSurrogatesBecomeReplacementCharacters) {
    // The literals are split before the b because it is a hexadecimal digit and would be read as
    // part of the escape.
    EXPECT_EQ(to_utf8(std::u16string(u"a\xD800") + u"b"), "a\xEF\xBF\xBD"
                                                          "b");
    EXPECT_EQ(to_utf8(std::u16string(1, u'\xDC00')), "\xEF\xBF\xBD");
    // A high surrogate at the very end has no partner.
    EXPECT_EQ(to_utf8(std::u16string(u"x\xDBFF")), "x\xEF\xBF\xBD");
}

TEST(Utf8Conversion, MinusOneIncludesTheTerminator) {
    // With -1 the input runs up to and including its NUL: h, the accented letter and the
    // terminator make 3 units. In UTF-8 that letter takes two bytes, so the other direction needs
    // 4.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "h\xC3\xA9", -1, nullptr, 0), 3);
    // Filled with nonzero values, so a terminator that was not written would show in the
    // comparison.
    WCHAR wide[3] = {1, 1, 1};
    ASSERT_EQ(MultiByteToWideChar(CP_UTF8, 0, "h\xC3\xA9", -1, wide, 3), 3);
    EXPECT_EQ(std::u16string(wide, 3), std::u16string(u"h\u00E9\0", 3));

    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"h\u00E9", -1, nullptr, 0, nullptr, nullptr), 4);
    char bytes[4] = {1, 1, 1, 1};
    ASSERT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"h\u00E9", -1, bytes, 4, nullptr, nullptr), 4);
    EXPECT_EQ(std::string(bytes, 4), std::string("h\xC3\xA9\0", 4));
}

TEST(Utf8Conversion, TooSmallABufferFails) {
    WCHAR wide[2];
    SetLastError(0);
    // Three units are needed and two are offered, so the call returns 0 and not the number that
    // would have fitted.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 3, wide, 2), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    // A surrogate pair does not fit in one unit.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xF0\x9F\x98\x80", 4, wide, 1), 0);

    // The euro sign takes three bytes in UTF-8, one more than there is room for.
    char bytes[2];
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u20AC", 1, bytes, 2, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST(Utf8Conversion, ErrorFlagsRejectInvalidInput) {
    SetLastError(0);
    // Invalid input is reported even when only the length is asked for, so a caller learns of it
    // before allocating.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "a\x80", 2, nullptr, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
    const WCHAR lone[] = {0xD800, 0};
    SetLastError(0);
    EXPECT_EQ(
        WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, lone, 1, nullptr, 0, nullptr, nullptr),
        0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
    // The flag changes nothing for valid text.
    EXPECT_EQ(to_utf16("ok", MB_ERR_INVALID_CHARS), u"ok");
}

TEST(Utf8Conversion, RejectsBadArguments) {
    WCHAR wide[4];
    char bytes[4];
    BOOL used = FALSE;
    struct Case {
        const char* name;
        // The calls are stored and run later in the loop, so each starts with a cleared last
        // error. They refer to the local buffers above, which must outlive them.
        std::function<int()> call;
        DWORD error;
    };
    const Case cases[] = {
        {"other code page", [&] { return MultiByteToWideChar(1252, 0, "a", 1, wide, 4); },
         ERROR_INVALID_PARAMETER},
        {"null input", [&] { return MultiByteToWideChar(CP_UTF8, 0, nullptr, 1, wide, 4); },
         ERROR_INVALID_PARAMETER},
        {"empty input", [&] { return MultiByteToWideChar(CP_UTF8, 0, "a", 0, wide, 4); },
         ERROR_INVALID_PARAMETER},
        {"negative length", [&] { return MultiByteToWideChar(CP_UTF8, 0, "a", -2, wide, 4); },
         ERROR_INVALID_PARAMETER},
        {"null output", [&] { return MultiByteToWideChar(CP_UTF8, 0, "a", 1, nullptr, 4); },
         ERROR_INVALID_PARAMETER},
        {"unknown flag", [&] { return MultiByteToWideChar(CP_UTF8, 0x1, "a", 1, wide, 4); },
         ERROR_INVALID_FLAGS},
        {"default char",
         [&] { return WideCharToMultiByte(CP_UTF8, 0, u"a", 1, bytes, 4, "?", nullptr); },
         ERROR_INVALID_PARAMETER},
        {"used default",
         [&] { return WideCharToMultiByte(CP_UTF8, 0, u"a", 1, bytes, 4, nullptr, &used); },
         ERROR_INVALID_PARAMETER},
        {"wide unknown flag",
         [&] { return WideCharToMultiByte(CP_UTF8, 0x400, u"a", 1, bytes, 4, nullptr, nullptr); },
         ERROR_INVALID_FLAGS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetLastError(0);
        // 0 is the failure result of both functions, so the last error is what tells a bad
        // parameter from an unknown flag.
        EXPECT_EQ(c.call(), 0);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

} // namespace
