// SPDX-License-Identifier: GPL-3.0-or-later
// The high-score reader on any bytes: what it takes from a source, the parse with its integer
// conversion, and the round trip of a parsed list through the file format.
#include "core/Error.h"
#include "core/HighScores.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "fuzz_high_scores: %s\n", what);
    std::abort();
}

void check(bool ok, const char* what) {
    if (!ok) {
        fail(what);
    }
}

// What toInteger must give for plain decimal text (spaces, a sign, digits), or nothing when
// the text is out of range or not of that form.
std::optional<std::int32_t> decimalValue(std::string_view text) {
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos) {
        return std::nullopt;
    }
    const bool negative = text[i] == '-';
    if (text[i] == '+' || text[i] == '-') {
        ++i;
    }
    if (i == text.size()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        value = value * 10 + (text[i] - '0');
        if (value > (std::int64_t{1} << 31)) {
            return std::nullopt;
        }
    }
    value = negative ? -value : value;
    if (value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

void checkConversion(std::string_view text) {
    std::optional<std::int32_t> got;
    try {
        got = core::toInteger(text);
    } catch (const core::Error& error) {
        const std::string_view message = error.what();
        // The message is a C string: a NUL byte in the quoted text ends it there.
        const bool nul = text.substr(0, core::BadLineQuoteLength).find('\0') != std::string_view::npos;
        check(message.starts_with("'") && (nul || message.ends_with("' is not a valid integer value")),
              "message form");
        // The quote is a short prefix: at most 40 bytes, each up to 3 UTF-8 bytes, and "…".
        check(message.size() <= 3 * core::BadLineQuoteLength + 3 + 32, "long message");
    }
    if (text.find('$') == std::string_view::npos) {
        const std::optional<std::int32_t> expected = decimalValue(text);
        check(got == expected, "decimal conversion differs");
    }
    if (got) {
        check(core::toInteger(std::to_string(*got)) == *got, "integer round trip");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);

    // The reader, fed in uneven pieces, with a small bound so that the bound is reached too.
    const std::size_t limit = 1 + (size > 0 ? bytes[0] : 0) * 8;
    std::size_t at = 0;
    std::size_t piece = 1;
    const std::string taken = core::readHighScoreData(
        [&](char* buffer, std::size_t want) {
            const std::size_t n = std::min({want, size - at, piece});
            std::memcpy(buffer, input.data() + at, n);
            at += n;
            piece = piece * 3 % 17 + 1;
            return n;
        },
        limit);
    check(taken.size() <= limit && input.starts_with(taken), "reader took more than given");
    check(taken.find('\x1A') == std::string::npos, "reader kept a byte 26");

    const std::string_view firstLine = input.substr(0, std::min(input.find('\r'), input.size()));
    checkConversion(firstLine);

    core::HighScoreList list;
    try {
        list = core::parseHighScoreFile(input);
    } catch (const core::Error&) {
        return 0;
    }
    const std::string file = core::formatHighScoreFile(list);
    const core::HighScoreList again = core::parseHighScoreFile(file);
    check(again == list, "format then parse changed the list");
    check(core::formatHighScoreFile(again) == file, "format not stable");
    // What the reader takes of a saved file parses to the same list.
    std::size_t fileAt = 0;
    const std::string fromFile = core::readHighScoreData([&](char* buffer, std::size_t want) {
        const std::size_t n = std::min(want, file.size() - fileAt);
        std::memcpy(buffer, file.data() + fileAt, n);
        fileAt += n;
        return n;
    });
    check(core::parseHighScoreFile(fromFile) == list, "reader cut a saved file");
    return 0;
}
