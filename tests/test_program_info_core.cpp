// SPDX-License-Identifier: GPL-3.0-or-later
// --help and --version answer on the terminal; every other argument leaves the game to start.
#include "core/ProgramInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks which argument lists make core::programInfoRequest return a text, which text it is, and
// what the two texts hold. The table test goes through answerTo, which reduces a result to one
// Answer, so its cases compare kinds and not wording. The other tests pass their own argument
// arrays, and the last one reads the texts themselves.
enum class Answer { None, Help, Version };

Answer answerTo(std::vector<const char*> args) {
    // The vector is a by-value copy, so the caller's case stays as written. The name fills index
    // 0: {"--help"} is passed with a count of 2, and no null pointer follows the last argument.
    args.insert(args.begin(), "TeskraEarth");
    const auto text = core::programInfoRequest(static_cast<int>(args.size()), args.data());
    if (!text) {
        return Answer::None;
    }
    // Any text without the "Usage:" start counts as Version here; its wording is checked in the
    // last test.
    return text->starts_with("Usage:") ? Answer::Help : Answer::Version;
}

TEST(ProgramInfo, OnlyTheWholeArgumentsHelpAndVersionAnswerAndTheFirstOfThemWins) {
    struct Case {
        std::vector<const char*> args;
        Answer answer;
    };
    const std::vector<Case> cases = {
        {{}, Answer::None},
        {{"--help"}, Answer::Help},
        {{"--version"}, Answer::Version},
        {{"--scale=2", "--help"}, Answer::Help},
        {{"-platform", "offscreen", "--version"}, Answer::Version},
        {{"--version", "--help"}, Answer::Version},
        {{"--help", "--version"}, Answer::Help},
        // What the game or Qt reads, or what only looks like the two, starts the game as before.
        {{"--scale=2"}, Answer::None},
        {{"--message=--help"}, Answer::None},
        {{"--help=1"}, Answer::None},
        {{"-help"}, Answer::None},
        {{"-h"}, Answer::None},
        {{"-v"}, Answer::None},
        {{"--HELP"}, Answer::None},
        {{"--versions"}, Answer::None},
        {{""}, Answer::None},
        {{nullptr}, Answer::None},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const char* arg : c.args) {
            // A std::string must not be built from a null pointer, so that case is spelled out: it
            // shows as [null], an empty argument as [].
            shown += std::string(" [") + (arg != nullptr ? arg : "null") + "]";
        }
        EXPECT_EQ(answerTo(c.args), c.answer) << "arguments:" << shown;
    }
}

TEST(ProgramInfo, ArgumentZeroIsTheProgramNotAnOption) {
    const char* args[] = {"--help"};
    EXPECT_FALSE(core::programInfoRequest(1, args));
}

TEST(ProgramInfo, TheVersionLineAndTheHelpNameTheBuildsVersionEveryOptionAndTheFiles) {
    const std::string number = core::programVersion();
    // With an empty number the comparisons below would still match on the name alone, so the test
    // stops here.
    ASSERT_FALSE(number.empty());
    const char* versionArgs[] = {"TeskraEarth", "--version"};
    const std::string version = *core::programInfoRequest(2, versionArgs);
    EXPECT_EQ(version.substr(0, version.find('\n')), "Teskra Earth " + number);
    const char* helpArgs[] = {"TeskraEarth", "--help"};
    const std::string help = *core::programInfoRequest(2, helpArgs);
    const std::vector<std::string> words = {"--scale=F",
                                            "--help",
                                            "--version",
                                            "$XDG_DATA_HOME/teskra-earth",
                                            "snd.sdl",
                                            "teskra.qwe",
                                            "Teskra Earth " + number};
    for (const std::string& word : words) {
        EXPECT_NE(help.find(word), std::string::npos) << word;
    }
    for (const std::string& text : {version, help}) {
        // The loop below measures only text that a newline ends, so this check also ensures that
        // the last line is measured.
        EXPECT_TRUE(text.ends_with('\n'));
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
            // The length is in bytes without the newline: 80 passes, 81 fails.
            EXPECT_LE(end - start, 80u)
                << "a line wider than a terminal: " << text.substr(start, end - start);
        }
    }
}

} // namespace
