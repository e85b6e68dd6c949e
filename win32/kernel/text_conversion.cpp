// UTF-8 <-> UTF-16 conversion (MultiByteToWideChar, WideCharToMultiByte) for
// CP_UTF8. Ill-formed input is replaced by U+FFFD, one per maximal ill-formed
// subpart as Unicode recommends, unless the caller asks for failure.
#include "kernel/boundary.h"
#include <windows.h>

#include <cstdint>

using tarn::win32::boundary;

namespace {

// Both conversions run the same kind of loop: check the arguments, settle the input length, decode
// one code point per pass, re-encode it and hand the units to a sink. Ill-formed input becomes the
// replacement character, or ends the call when the caller set the matching flag. The sinks hold
// the buffer rule: a capacity of 0 only counts, while running out of room sets `overflow`, which
// stops the loop and is reported as ERROR_INSUFFICIENT_BUFFER. Failures return 0 with the last
// error set through `fail`.
constexpr char32_t replacement = 0xFFFD;

// Decodes one scalar value starting at `in[i]`; advances `i` past what it
// consumed (at least one unit). Returns false for an ill-formed subpart, in
// which case `cp` is U+FFFD.
bool decode_utf8(const unsigned char* in, size_t n, size_t& i, char32_t& cp) {
    const unsigned char b0 = in[i];
    if (b0 < 0x80) {
        cp = b0;
        ++i;
        return true;
    }
    int extra;
    unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
    // C0 and C1 could only start overlong forms, so they join stray continuation bytes and F5 to
    // FF in the final else, which consumes one byte. C0 80 therefore yields two replacements.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        extra = 2;
        cp = b0 & 0x0F;
        if (b0 == 0xE0) {
            lo = 0xA0; // no overlong forms
        } else if (b0 == 0xED) {
            hi = 0x9F; // no surrogates
        }
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        extra = 3;
        cp = b0 & 0x07;
        if (b0 == 0xF0) {
            // A second byte below 0x90 would encode a value under U+10000, which is an overlong
            // form.
            lo = 0x90;
        } else if (b0 == 0xF4) {
            hi = 0x8F; // nothing above U+10FFFF
        }
    } else {
        ++i;
        cp = replacement;
        return false;
    }
    ++i;
    for (int k = 0; k < extra; ++k) {
        // Only the second byte has a narrowed range. For ED A0 80 the A0 is refused, so ED is one
        // subpart and A0 and 80 are one each: three U+FFFD in all.
        const unsigned char lo_k = k == 0 ? lo : 0x80;
        const unsigned char hi_k = k == 0 ? hi : 0xBF;
        // The refused byte is not consumed, so the next call starts at it: E2 82 41 gives one
        // U+FFFD and then 'A'. Testing `i` first keeps a truncated sequence from reading past the
        // input.
        if (i >= n || in[i] < lo_k || in[i] > hi_k) {
            cp = replacement; // the bytes consumed so far form one maximal subpart
            return false;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (in[i] & 0x3F);
        ++i;
    }
    return true;
}

// Writes `units` UTF-16 units when there is room; counts them either way.
struct WideSink {
    LPWSTR out;
    int capacity; // 0: count only
    int count = 0;
    bool overflow = false;

    void put(char16_t u) {
        if (capacity) {
            // `count` does not move on a refusal, so later calls are refused too. A surrogate pair
            // takes two calls, so a buffer with one unit left receives the high half before
            // `overflow` is set.
            if (count >= capacity) {
                overflow = true;
                return;
            }
            out[count] = u;
        }
        ++count;
    }
};

struct ByteSink {
    LPSTR out;
    int capacity;
    int count = 0;
    bool overflow = false;

    void put(const unsigned char* bytes, int n) {
        // A character is stored whole or not at all: with a capacity of 4 and 3 bytes used, a
        // 3-byte character sets `overflow` and leaves the last byte untouched.
        if (capacity && count + n > capacity) {
            overflow = true;
            return;
        }
        for (int k = 0; k < n; ++k) {
            if (capacity) {
                out[count] = static_cast<char>(bytes[k]);
            }
            ++count;
        }
    }
};

// Returns the number of bytes stored in `b`, which needs room for 4. Surrogates must be replaced
// beforehand, because here they would simply take the three-byte branch.
int encode_utf8(char32_t cp, unsigned char* b) {
    if (cp < 0x80) {
        b[0] = static_cast<unsigned char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        b[0] = static_cast<unsigned char>(0xC0 | (cp >> 6));
        b[1] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        b[0] = static_cast<unsigned char>(0xE0 | (cp >> 12));
        b[1] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
        b[2] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
        return 3;
    }
    b[0] = static_cast<unsigned char>(0xF0 | (cp >> 18));
    b[1] = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
    b[2] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
    b[3] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    return 4;
}

int fail(DWORD error) {
    SetLastError(error);
    return 0;
}

// The terminator is part of the length, so it is converted like any other character: with a length
// of -1 the output ends in a null and the returned count includes it. With an explicit length no
// terminator is added.
template <class Unit>
size_t length_with_terminator(const Unit* s) {
    size_t n = 0;
    while (s[n] != 0) {
        ++n;
    }
    return n + 1;
}

} // namespace

int WINAPI MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                               LPWSTR lpWideCharStr, int cchWideChar) noexcept {
    return boundary(0, [&]() -> int {
        if (CodePage != CP_UTF8 || !lpMultiByteStr || cbMultiByte == 0 || cbMultiByte < -1 ||
            cchWideChar < 0 || (cchWideChar > 0 && !lpWideCharStr)) {
            return fail(ERROR_INVALID_PARAMETER);
        }
        if (dwFlags & ~static_cast<DWORD>(MB_ERR_INVALID_CHARS)) {
            return fail(ERROR_INVALID_FLAGS);
        }
        const auto* in = reinterpret_cast<const unsigned char*>(lpMultiByteStr);
        const size_t n = cbMultiByte == -1 ? length_with_terminator(lpMultiByteStr)
                                           : static_cast<size_t>(cbMultiByte);
        WideSink sink{lpWideCharStr, cchWideChar};
        for (size_t i = 0; i < n && !sink.overflow;) {
            char32_t cp;
            // The decoder has to be the left operand, since it sets `cp` and advances `i` whether
            // or not the flag is set.
            if (!decode_utf8(in, n, i, cp) && (dwFlags & MB_ERR_INVALID_CHARS)) {
                return fail(ERROR_NO_UNICODE_TRANSLATION);
            }
            // U+1F600 leaves 0xF600 after the subtraction; its top bits 0x3D give D83D and its low
            // ten bits 0x200 give DE00.
            if (cp >= 0x10000) {
                cp -= 0x10000;
                sink.put(static_cast<char16_t>(0xD800 | (cp >> 10)));
                sink.put(static_cast<char16_t>(0xDC00 | (cp & 0x3FF)));
            } else {
                sink.put(static_cast<char16_t>(cp));
            }
        }
        if (sink.overflow) {
            return fail(ERROR_INSUFFICIENT_BUFFER);
        }
        return sink.count;
    });
}

int WINAPI WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                               LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                               LPBOOL lpUsedDefaultChar) noexcept {
    return boundary(0, [&]() -> int {
        // For UTF-8 there is no default character: both pointers must be null.
        if (CodePage != CP_UTF8 || !lpWideCharStr || cchWideChar == 0 || cchWideChar < -1 ||
            cbMultiByte < 0 || (cbMultiByte > 0 && !lpMultiByteStr) || lpDefaultChar ||
            lpUsedDefaultChar) {
            return fail(ERROR_INVALID_PARAMETER);
        }
        if (dwFlags & ~static_cast<DWORD>(WC_ERR_INVALID_CHARS)) {
            return fail(ERROR_INVALID_FLAGS);
        }
        const size_t n = cchWideChar == -1 ? length_with_terminator(lpWideCharStr)
                                           : static_cast<size_t>(cchWideChar);
        ByteSink sink{lpMultiByteStr, cbMultiByte};
        for (size_t i = 0; i < n && !sink.overflow;) {
            char32_t cp = lpWideCharStr[i++];
            // `i` is already past the first unit, so `i < n` guards the look at the second. D83D
            // DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. A high surrogate at the end of the
            // input falls through to the lone case.
            if (cp >= 0xD800 && cp <= 0xDBFF && i < n && lpWideCharStr[i] >= 0xDC00 &&
                lpWideCharStr[i] <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (lpWideCharStr[i++] - 0xDC00);
            } else if (cp >= 0xD800 && cp <= 0xDFFF) {
                if (dwFlags & WC_ERR_INVALID_CHARS) {
                    return fail(ERROR_NO_UNICODE_TRANSLATION);
                }
                cp = replacement; // a lone surrogate
            }
            unsigned char bytes[4];
            sink.put(bytes, encode_utf8(cp, bytes));
        }
        if (sink.overflow) {
            return fail(ERROR_INSUFFICIENT_BUFFER);
        }
        return sink.count;
    });
}
