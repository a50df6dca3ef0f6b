// Two instances of a host with the same preset widget open: each saves, replaces and deletes
// presets in one user file, in turn and free-running, and neither loses what the other wrote.
// The second instance is this test program run again (the same test, told by its
// environment to play the other side), so each side has a whole toolkit of its own; the two
// take turns over a pair of pipes. A lock that another instance holds stops a change with
// the error box and leaves the file as it was.

#include "preset_fixture.hpp"

#include <qelcore/string/Conversions.h>

#include <gmock/gmock.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace bridge_test {
namespace {

using ::testing::ElementsAre;
using brantel::any_regular_t;
using brantel::dictionary_t;
using brantel::name_t;
namespace testing_ = standin::testing;

// "<prefs folder>|<fd to read>|<fd to write>": set for the second instance only.
constexpr const char* kPeerVariable = "QMV_PRESET_SECOND_INSTANCE";
constexpr int kChildIn = 50, kChildOut = 51;
constexpr int kTurnTimeoutMs = 120000;

// One side's end of the two pipes between the instances.
struct Turns {
    int in = -1, out = -1;
    void Give(char step) const { ASSERT_EQ(::write(out, &step, 1), 1) << "the other instance is gone"; }
    // Waits for the other side's step; anything else (or nothing in time) fails the test.
    void Await(char step) const {
        pollfd ready{in, POLLIN, 0};
        ASSERT_EQ(::poll(&ready, 1, kTurnTimeoutMs), 1) << "no step '" << step << "' from the other instance";
        char got = 0;
        ASSERT_EQ(::read(in, &got, 1), 1) << "the other instance ended before step '" << step << "'";
        ASSERT_EQ(got, step);
    }
};

using stored_t = std::pair<std::string, double>;
stored_t P(const char* name, double a) { return {name, a}; }

// The name and the cell value a of each user preset in the file, in file order.
std::vector<stored_t> Stored(const brantel::array_t& set) {
    std::vector<stored_t> stored;
    if (set.empty()) return stored;
    const auto items = brantel::get_value(set[0].cast<dictionary_t>(), name_t("items")).cast<brantel::array_t>();
    for (const any_regular_t& item : items) {
        const dictionary_t& preset = item.cast<dictionary_t>();
        const dictionary_t values = brantel::get_value(preset, name_t("value")).cast<dictionary_t>();
        stored.emplace_back(brantel::get_value(preset, name_t("name")).cast<brantel::string_t>().to_std_string(),
                            brantel::get_value(values, name_t("a")).cast<double>());
    }
    return stored;
}

class PresetInstances : public PresetFixture {
protected:
    void TearDown() override {
        if (child > 0) { // a test that stopped early: its second instance goes too
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
        PresetFixture::TearDown();
    }

    // The second instance, when this process is one: the turns with the first; it works in
    // the first's preference folder.
    bool IsSecondInstance() {
        const char* peer = std::getenv(kPeerVariable);
        if (!peer) return false;
        const std::string text = peer;
        const auto bar = text.rfind('|', text.rfind('|') - 1);
        UsePrefs(text.substr(0, bar));
        turns = {kChildIn, kChildOut};
        return true;
    }

    // Runs this test again in a second process, which plays the other side.
    void StartSecondInstance() {
        int toChild[2], fromChild[2];
        ASSERT_EQ(::pipe2(toChild, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(fromChild, O_CLOEXEC), 0);
        char self[4096] = {};
        ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string filter = std::string("--gtest_filter=") + info->test_suite_name() + "." + info->name();
        log = TempDir() / "second-instance.log";
        const std::string logPath = log.string();

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], kChildIn);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], kChildOut);
        posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        std::vector<std::string> variables;
        for (char** variable = environ; *variable; ++variable)
            if (std::string(*variable).rfind(std::string(kPeerVariable) + "=", 0) != 0) variables.push_back(*variable);
        variables.push_back(std::string(kPeerVariable) + "=" + Prefs().string() + "|" + std::to_string(kChildIn) + "|" +
                            std::to_string(kChildOut));
        std::vector<char*> envp;
        for (std::string& variable : variables) envp.push_back(variable.data());
        envp.push_back(nullptr);
        char* argv[] = {self, filter.data(), nullptr};
        const int spawned = ::posix_spawn(&child, self, &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(toChild[0]);
        ::close(fromChild[1]);
        turns = {fromChild[0], toChild[1]};
        ASSERT_EQ(spawned, 0) << "cannot run " << self;
    }

    // Waits for the second instance to end; it must have passed.
    void ExpectSecondInstancePassed() {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        child = -1;
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the second instance failed:\n" << FileBytes(log);
    }

    void SaveValue(const std::string& name, double a) {
        Set("a", any_regular_t(a));
        Save(name);
    }
    void Replace(const std::string& name, double a) {
        testing_::Answers::Confirmation(true);
        SaveValue(name, a);
    }
    void DeleteShown(const std::string& name) {
        const int index = IndexOf(qelcore::string::UTF8to16(name));
        ASSERT_GT(index, 0) << name << " is not shown";
        Choose(index);
        ChooseCommand(2);
    }

    Turns turns;
    pid_t child = -1;
    std::filesystem::path log;
};

// Two instances hold the popup built from a file with "Earlier"; each saves, replaces or deletes
// with a popup that lacks the other's latest change.
TEST_F(PresetInstances, SavesInTurnKeepEveryPresetAndNoDeletedOne) {
    if (IsSecondInstance()) {
        BuildPresets();
        turns.Give('r');
        turns.Await('1');
        SaveValue("FromSecond", 3); // this popup has not seen FromFirst
        EXPECT_THAT(Items(), ::testing::IsSupersetOf({L"Earlier", L"FromFirst", L"FromSecond"}))
            << "the popup shows the file as written";
        turns.Give('2');
        turns.Await('3');
        Replace("FromSecond", 4); // this popup still shows Earlier, which the first deleted
        SaveValue("Shared", 5);
        EXPECT_EQ(IndexOf(L"Earlier"), -1);
        turns.Give('4');
        turns.Await('5');
        Replace("Shared", 6);
        turns.Give('6');
        turns.Await('7');
        EXPECT_TRUE(ErrorBoxes().empty());
        return;
    }
    WriteUserFile({CategoryEntry("User Presets", {PresetEntry("Earlier", Values({{"a", 1}}))}, true)});
    BuildPresets();
    StartSecondInstance();
    turns.Await('r');
    SaveValue("FromFirst", 2);
    turns.Give('1');
    turns.Await('2');
    EXPECT_THAT(Stored(ReadUserFile()),
                ElementsAre(P("Earlier", 1.0), P("FromFirst", 2.0), P("FromSecond", 3.0)));
    DeleteShown("Earlier"); // this popup has not seen FromSecond
    EXPECT_NE(IndexOf(L"FromSecond"), -1);
    EXPECT_THAT(Stored(ReadUserFile()), ElementsAre(P("FromFirst", 2.0), P("FromSecond", 3.0)));
    turns.Give('3');
    turns.Await('4');
    // This popup has not seen the other's Shared: its own goes beside it.
    SaveValue("Shared", 7);
    turns.Give('5');
    turns.Await('6');
    // Nor has it seen the other replace Shared: deleting the Shared it shows leaves the
    // other's newer one. Its replacement of its own FromFirst keeps the other's changes.
    DeleteShown("Shared");
    Replace("FromFirst", 8);
    turns.Give('7');
    ExpectSecondInstancePassed();
    EXPECT_THAT(Stored(ReadUserFile()), ElementsAre(P("FromFirst", 8.0), P("FromSecond", 4.0),
                                                    P("Shared", 6.0), P("Shared 1", 7.0)));
    EXPECT_THAT(Items(), ElementsAre(L"Custom", L"", L"FromFirst", L"FromSecond", L"Shared", L"Shared 1", L"",
                                     L"Save Preset...", L"Append Presets...", L"Delete Current Preset",
                                     L"Export Preset..."));
    EXPECT_TRUE(ErrorBoxes().empty());
}

// Each side's sequence: a save a step, a replace of the one before every fourth step, a
// delete of the one two before every fifth. What the file must hold of it at the end: each
// name it saved and did not delete, with the value it saved last.
std::map<std::string, double> RunSequence(int side, const std::function<void(const std::string&, double)>& save,
                                          const std::function<void(const std::string&, double)>& replace,
                                          const std::function<void(const std::string&)>& remove) {
    auto name = [side](int i) { return "side" + std::to_string(side) + " " + std::to_string(i); };
    std::map<std::string, double> expected;
    for (int i = 0; i != 24; ++i) {
        const double value = side * 1000 + i;
        save(name(i), value);
        expected[name(i)] = value;
        if (i % 4 == 3) {
            replace(name(i - 1), value + 500);
            expected[name(i - 1)] = value + 500;
        }
        if (i % 5 == 4) {
            remove(name(i - 2));
            expected.erase(name(i - 2));
        }
    }
    return expected;
}

TEST_F(PresetInstances, FreeRunningInstancesLoseNothing) {
    // Losing nothing is the point here, not the wait: a loaded machine may keep a write
    // past the default wait.
    const auto wait = qelmorrinvesp::PresetLockWait();
    qelmorrinvesp::SetPresetLockWait(std::chrono::seconds(30));
    const bool second = IsSecondInstance();
    if (!second) {
        WriteUserFile({CategoryEntry("User Presets", {PresetEntry("Earlier", Values({{"a", 1}}))}, true)});
        StartSecondInstance();
    }
    BuildPresets();
    auto save = [this](const std::string& name, double a) { SaveValue(name, a); };
    auto replace = [this](const std::string& name, double a) { Replace(name, a); };
    auto remove = [this](const std::string& name) { DeleteShown(name); };
    if (second) {
        turns.Give('r');
        turns.Await('g');
        RunSequence(2, save, replace, remove);
        EXPECT_TRUE(ErrorBoxes().empty());
        qelmorrinvesp::SetPresetLockWait(wait);
        return;
    }
    turns.Await('r');
    turns.Give('g');
    std::map<std::string, double> expected = RunSequence(1, save, replace, remove);
    ExpectSecondInstancePassed();
    qelmorrinvesp::SetPresetLockWait(wait);
    const auto nothing = [](const std::string&, double) {};
    expected.merge(RunSequence(2, nothing, nothing, [](const std::string&) {}));
    expected["Earlier"] = 1;
    const auto stored = Stored(ReadUserFile());
    const std::map<std::string, double> byName(stored.begin(), stored.end());
    EXPECT_EQ(byName, expected);
    EXPECT_EQ(stored.size(), expected.size()) << "no name twice";
    EXPECT_TRUE(ErrorBoxes().empty());
}

TEST_F(PresetInstances, AHeldLockStopsEachChangeWithTheErrorBoxAndLeavesTheFile) {
    const auto wait = qelmorrinvesp::PresetLockWait();
    qelmorrinvesp::SetPresetLockWait(std::chrono::milliseconds(50));
    WriteUserFile({CategoryEntry("User Presets", {PresetEntry("Keep", Values({{"a", 1}}))}, true)});
    BuildPresets();
    const std::string before = FileBytes(UserFile());
    {
        const qelmorrinvesp::preset_file_lock_t other(UserFile(), std::chrono::milliseconds(0));
        ASSERT_TRUE(other.held());
        EXPECT_FALSE(qelmorrinvesp::preset_file_lock_t(UserFile(), std::chrono::milliseconds(0)).held());
        SaveValue("Blocked", 2);
        DeleteShown("Keep");
        const auto boxes = ErrorBoxes();
        ASSERT_EQ(boxes.size(), 2u) << "one for the save, one for the delete";
        for (const auto& box : boxes) {
            EXPECT_EQ(box.title, L"Error saving the preset");
            EXPECT_EQ(box.message, L"Unable to write the preset file");
        }
        EXPECT_EQ(FileBytes(UserFile()), before);
        EXPECT_EQ(IndexOf(L"Blocked"), -1);
        EXPECT_EQ(Popup().GetValueString(), L"Keep") << "the preset is still there, and shown";
    }
    qelmorrinvesp::SetPresetLockWait(wait);
    SaveValue("Free", 3);
    EXPECT_TRUE(ErrorBoxes().empty());
    EXPECT_THAT(Stored(ReadUserFile()), ElementsAre(P("Keep", 1.0), P("Free", 3.0)));
}

} // namespace
} // namespace bridge_test
